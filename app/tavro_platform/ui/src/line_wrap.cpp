#include "tavro_platform/ui/line_wrap.hpp"

#include <gtkmm/label.h>

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::platform::ui {

void wrapParagraphLabel(Gtk::Label& label, std::string_view shown) {
  label.set_line_wrap(true);
  label.set_line_wrap_mode(holdsRunTooLongToWrapAtWords(shown) ? Pango::WRAP_CHAR : Pango::WRAP_WORD_CHAR);
  label.set_width_chars(kNarrowestParagraphLabel);
}

}  // namespace tavro::platform::ui
