#include "tavro_platform/ui/line_wrap.hpp"

#include <gtkmm/label.h>

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::platform::ui {

void wrapParagraphLabel(Gtk::Label& label, std::string_view shown) {
  label.set_line_wrap(true);
  label.set_line_wrap_mode(holdsRunTooLongToWrapAtWords(shown) ? Pango::WRAP_CHAR : Pango::WRAP_WORD_CHAR);
  label.set_width_chars(kNarrowestParagraphLabel);
  // A word broken between lines keeps its letters as the text holds them:
  // no hyphen is drawn at the break that the paragraph does not hold. The
  // label's own attributes stay under any markup it is given later.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  gtk_label_set_attributes(label.gobj(), attributes);
  pango_attr_list_unref(attributes);
}

}  // namespace tavro::platform::ui
