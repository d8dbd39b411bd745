#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tavro::platform::ui {

// What a widget and everything in it show, as text: each widget's type,
// key, label, icon, style classes and whether it is visible and
// sensitive. A page that builds its rows again from new state compares the
// looks and keeps its rows when they are alike, so that a row is not made
// anew under a click that is landing on it.
std::string lookOf(Gtk::Widget& widget);

}  // namespace tavro::platform::ui
