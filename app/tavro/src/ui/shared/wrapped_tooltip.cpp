#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_platform/ui/line_wrap.hpp>

#include <gtkmm/label.h>
#include <gtkmm/tooltip.h>

namespace tavro::ui {

namespace {

// As wide as GTK's own tooltip lines.
constexpr int kTooltipWidthChars = 70;
constexpr const char* kConnectedKey = "tavro-wrapped-tooltip";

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

void setWrappedTooltip(Gtk::Widget& widget, const Glib::ustring& text) {
  // The text stays the widget's own, for what reads it (a screen reader's
  // description); the label shows it.
  widget.set_tooltip_text(text);
  if (widget.get_data(kConnectedKey)) return;
  widget.set_data(kConnectedKey, &widget);
  widget.signal_query_tooltip().connect(
      [&widget](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        const Glib::ustring shown = widget.get_tooltip_text();
        if (shown.empty()) return false;
        Gtk::Label* label = wrappedTooltipLabel(shown);
        label->show();
        tooltip->set_custom(*label);
        return true;
      },
      false);
}

}  // namespace tavro::ui
