#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_platform/text/paragraph_length.hpp>

#include <gtkmm/tooltip.h>

#include <functional>

namespace tavro::ui {

namespace {

// As wide as GTK's own tooltip lines.
constexpr int kTooltipWidthChars = 70;
// Some fifteen such lines: a tooltip stays within the smallest screen.
constexpr std::size_t kLongestTooltip = 1'000;
constexpr const char* kConnectedKey = "tavro-wrapped-tooltip";

void showTooltip(Gtk::Widget& widget, const Glib::ustring& text, std::function<bool()> shows) {
  // The text stays the widget's own, for what reads it (a screen reader's
  // description); the label shows it.
  widget.set_tooltip_text(platform::shownInSentence(text.raw(), kLongestTooltip));
  if (widget.get_data(kConnectedKey)) return;
  widget.set_data(kConnectedKey, &widget);
  widget.signal_query_tooltip().connect(
      [&widget, shows = std::move(shows)](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        const Glib::ustring shown = widget.get_tooltip_text();
        if (shown.empty() || !shows()) return false;
        auto* label = Gtk::make_managed<Gtk::Label>(shown);
        label->set_line_wrap(true);
        label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
        label->set_max_width_chars(kTooltipWidthChars);
        label->set_xalign(0);
        label->show();
        tooltip->set_custom(*label);
        return true;
      },
      false);
}

}  // namespace

void setWrappedTooltip(Gtk::Widget& widget, const Glib::ustring& text) {
  showTooltip(widget, text, [] { return true; });
}

void setTooltipWhereCut(Gtk::Label& label, const Glib::ustring& whole) {
  showTooltip(label, whole,
              [&label] { return label.get_text() != label.get_tooltip_text() || label.get_layout()->is_ellipsized(); });
}

}  // namespace tavro::ui
