#pragma once

#include <tavro/ui/contents/row_icon_button.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <string>
#include <vector>

// What a widget and everything it shows say to the eye and to assistive
// tools, one line per shown widget: its type, key, text, icon, tooltip,
// accessible name, state, style classes and indent. Two rows that read the
// same look the same; hidden widgets are left out, and only their keys are
// listed apart, since a hidden control may still be found by its key.
namespace tavro::ui::testing {

struct WidgetDescription {
  std::string shown;
  std::string hiddenKeys;
};

inline void describeInto(Gtk::Widget& widget, int depth, WidgetDescription& out) {
  if (!widget.get_visible()) {
    const std::string key = platform::ui::keyOf(widget);
    if (!key.empty()) out.hiddenKeys += key + "\n";
    return;
  }
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += G_OBJECT_TYPE_NAME(widget.gobj());
  line += " key=" + platform::ui::keyOf(widget);
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) line += " text=" + label->get_text();
  if (auto* image = dynamic_cast<Gtk::Image*>(&widget)) line += " icon=" + image->property_icon_name().get_value();
  if (auto* button = dynamic_cast<contents::RowIconButton*>(&widget)) line += " icon=" + button->iconName();
  if (auto* toggle = dynamic_cast<Gtk::ToggleButton*>(&widget)) line += toggle->get_active() ? " on" : " off";
  line += " tooltip=" + widget.get_tooltip_text();
  line += " name=" + std::string(atk_object_get_name(gtk_widget_get_accessible(widget.gobj())) ?: "");
  line += " indent=" + std::to_string(widget.get_margin_start());
  std::vector<Glib::ustring> classes = widget.get_style_context()->list_classes();
  std::sort(classes.begin(), classes.end());  // the order they were added in shows nowhere
  for (const Glib::ustring& style : classes) line += " ." + style;
  out.shown += line + "\n";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) describeInto(*child, depth + 1, out);
  }
}

inline WidgetDescription describe(Gtk::Widget& widget) {
  WidgetDescription out;
  describeInto(widget, 0, out);
  return out;
}

}  // namespace tavro::ui::testing
