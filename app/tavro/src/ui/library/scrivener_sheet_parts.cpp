#include "scrivener_sheet_parts.hpp"

#include <tavro_platform/ui/long_words.hpp>

namespace tavro::ui::library {

Gtk::Label* sheetText(const std::string& text, const std::string& styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  platform::ui::breakLongWords(*label);  // an imported project's title may have no place to break
  label->set_xalign(0);
  label->set_max_width_chars(60);
  if (!styleClass.empty()) label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Box* bulletLine(const std::string& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* dot = sheetText("·  ");
  dot->set_valign(Gtk::ALIGN_START);
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*sheetText(text), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Box* sheetColumn() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(8);
  column->set_margin_bottom(20);
  return column;
}

}  // namespace tavro::ui::library
