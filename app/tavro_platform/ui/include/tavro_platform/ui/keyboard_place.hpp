#pragma once

#include <functional>

namespace Gtk {
class Widget;
}

// A page's place of work: where the keyboard goes whenever the page shows
// (the text of a writing page). The region marked so says how it takes the
// keyboard; the router gives it the keyboard each time it shows the page.
namespace tavro::platform::ui {

void setKeyboardPlace(Gtk::Widget& region, std::function<void()> takeKeyboard);

// Gives the keyboard to the place of work shown at or below widget; false
// when none shows there.
bool giveKeyboardToPlace(Gtk::Widget& widget);

// Whether the widget is a place of work or lies inside one.
bool inKeyboardPlace(Gtk::Widget& widget);

}  // namespace tavro::platform::ui
