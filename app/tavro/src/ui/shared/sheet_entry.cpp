/*
 * Builds one flat row button for a sheet: an icon, then a name that ends in an ellipsis when cut.
 */
#include "tavro/ui/shared/sheet_entry.hpp"

#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace tavro::ui {

Gtk::Button* sheetEntry(const std::string& iconName, const std::string& text, const std::string& key, int indent) {
  auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  row->pack_start(*image, Gtk::PACK_SHRINK);
  row->pack_start(*nameLabel(text), Gtk::PACK_EXPAND_WIDGET);
  // The indent moves the icon and the name inside the button; the button's own clickable area
  // still starts at its edge.
  row->set_margin_start(indent);
  button->add(*row);
  button->get_style_context()->add_class("flat");
  return button;
}

}  // namespace tavro::ui
