/*
 * Lets a label break inside words too long for a line, raising its width request to narrowest,
 * never lowering it.
 */
#include "tavro_platform/ui/long_words.hpp"

namespace tavro::platform::ui {

void breakLongWords(Gtk::Label& label, int narrowest) {
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  if (label.get_width_chars() < narrowest) label.set_width_chars(narrowest);
}

}  // namespace tavro::platform::ui
