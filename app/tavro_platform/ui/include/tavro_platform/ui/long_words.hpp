#pragma once

#include <gtkmm/label.h>

namespace tavro::platform::ui {

// A wrapping text that may quote a name with no place to break (a title of
// 250 letters) breaks such a word between letters, rather than widen its
// window past the screen. It is laid out no narrower than `narrowest`
// characters: a window is as tall as its texts are at their narrowest, and
// a text that could be one letter wide would make it as tall as its letters.
void breakLongWords(Gtk::Label& label, int narrowest = 30);

}  // namespace tavro::platform::ui
