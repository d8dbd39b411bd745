/*
 * Writes a widget and its descendants as text, a line for each, parents before children and one
 * space deeper per level. Each line gives type and key, then text, icon, style classes and state
 * where present.
 */
#include "tavro_platform/ui/look.hpp"

#include "tavro_platform/ui/keyed.hpp"

#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

namespace tavro::platform::ui {
namespace {

void describe(Gtk::Widget& widget, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth), ' ');
  out += G_OBJECT_TYPE_NAME(widget.gobj());
  out += " [" + keyOf(widget) + "]";
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) out += " '" + label->get_label() + "'";
  if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) out += " '" + button->get_label() + "'";
  if (auto* image = dynamic_cast<Gtk::Image*>(&widget)) out += " icon " + image->get_icon_name();
  for (const Glib::ustring& name : widget.get_style_context()->list_classes()) out += " ." + name;
  // This and the sensitive flag are the widget's own: a child of a hidden parent is not marked
  // hidden itself.
  if (!widget.get_visible()) out += " hidden";
  if (!widget.get_sensitive()) out += " insensitive";
  out += '\n';
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) describe(*child, depth + 1, out);
  }
}

}  // namespace

std::string lookOf(Gtk::Widget& widget) {
  std::string look;
  describe(widget, 0, look);
  return look;
}

}  // namespace tavro::platform::ui
