#pragma once

#include <gtkmm/button.h>

#include <string>

namespace tavro::ui {

// One choice of a sheet's list: an icon and a title that ellipsizes, as a
// flat button carrying its view key; indent moves it under its heading.
Gtk::Button* sheetEntry(const std::string& iconName, const std::string& text, const std::string& key, int indent = 16);

}  // namespace tavro::ui
