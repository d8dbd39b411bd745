#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/line_wrap.hpp>

#include <gtkmm/label.h>
#include <gtkmm/tooltip.h>
#include <gtkmm/window.h>

namespace tavro::ui {

namespace {

// As wide as GTK's own tooltip lines.
constexpr int kTooltipWidthChars = 70;
// Some fifteen such lines: a tooltip stays within the smallest screen.
constexpr std::size_t kLongestTooltip = 1'000;
constexpr const char* kConnectedKey = "tavro-wrapped-tooltip";
constexpr const char* kWholeTextKey = "tavro-tooltip-whole-text";

std::string bounded(const Glib::ustring& text) { return platform::shownInSentence(text.raw(), kLongestTooltip); }

// Connected once, however often the widget's text changes.
bool firstConnection(Gtk::Widget& widget) {
  if (widget.get_data(kConnectedKey)) return false;
  widget.set_data(kConnectedKey, &widget);
  return true;
}

}  // namespace

Gtk::Label* wrappedTooltipLabel(const Glib::ustring& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_max_width_chars(kTooltipWidthChars);
  label->set_xalign(0);
  platform::ui::drawNoHyphens(*label);
  return label;
}

namespace {

// GTK places a tooltip by the size its window had for the one shown before
// it: a wider one would then stand past the screen's edge. Given its own
// size first, it is placed within the screen.
void sizeTooltipWindowFor(Gtk::Widget& content) {
  auto* window = dynamic_cast<Gtk::Window*>(content.get_toplevel());
  if (!window || !window->get_realized()) return;
  Gtk::Requisition minimum;
  Gtk::Requisition natural;
  window->get_preferred_size(minimum, natural);
  window->get_window()->resize(natural.width, natural.height);
}

void showWrapped(const Glib::RefPtr<Gtk::Tooltip>& tooltip, const Glib::ustring& text) {
  Gtk::Label* label = wrappedTooltipLabel(text);
  label->show();
  tooltip->set_custom(*label);
  sizeTooltipWindowFor(*label);
}

}  // namespace

void setWrappedTooltip(Gtk::Widget& widget, const Glib::ustring& text) {
  // The text stays the widget's own, for what reads it (a screen reader's
  // description); the label shows it.
  widget.set_tooltip_text(bounded(text));
  if (!firstConnection(widget)) return;
  widget.signal_query_tooltip().connect(
      [&widget](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        const Glib::ustring shown = widget.get_tooltip_text();
        if (shown.empty()) return false;
        showWrapped(tooltip, shown);
        return true;
      },
      false);
}

void setTooltipWhereCut(Gtk::Label& label, const Glib::ustring& whole) {
  // Kept beside the label rather than as its tooltip text, which GTK would
  // show whenever this shows none.
  g_object_set_data_full(G_OBJECT(label.gobj()), kWholeTextKey, g_strdup(bounded(whole).c_str()), g_free);
  if (!firstConnection(label)) return;
  label.set_has_tooltip(true);
  label.signal_query_tooltip().connect(
      [&label](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        const char* text = static_cast<const char*>(g_object_get_data(G_OBJECT(label.gobj()), kWholeTextKey));
        if (!text || !*text) return false;
        if (label.get_text().raw() == text && !label.get_layout()->is_ellipsized()) return false;
        showWrapped(tooltip, text);
        return true;
      },
      false);
}

}  // namespace tavro::ui
