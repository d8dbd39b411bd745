#include "tavro_platform/ui/line_wrap.hpp"

#include <gtkmm/label.h>

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::platform::ui {

void drawNoHyphens(Gtk::Label& label) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  gtk_label_set_attributes(label.gobj(), attributes);
  pango_attr_list_unref(attributes);
}

void wrapParagraphLabel(Gtk::Label& label, std::string_view shown) {
  label.set_line_wrap(true);
  label.set_line_wrap_mode(holdsRunTooLongToWrapAtWords(shown) ? Pango::WRAP_CHAR : Pango::WRAP_WORD_CHAR);
  label.set_width_chars(kNarrowestParagraphLabel);
  drawNoHyphens(label);
}

}  // namespace tavro::platform::ui
