#pragma once

#include <gtkmm/range.h>

namespace tavro::ui {

// A slider on a page that scrolls lets the mouse wheel pass on to the page
// unless it has the keyboard focus: turning the wheel to scroll the page
// must not move every slider that passes under the pointer. Once the author
// takes the slider (a click or Tab), the wheel moves it.
void wheelPassesByUnlessFocused(Gtk::Range& slider);

}  // namespace tavro::ui
