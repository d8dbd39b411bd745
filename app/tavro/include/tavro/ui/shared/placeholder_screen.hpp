#pragma once

#include <string>

namespace Gtk {
class Widget;
}

// The page of a screen whose part of the application has not arrived yet:
// its title and a sentence that says so (key "placeholder.page").
namespace tavro::ui {

Gtk::Widget* makePlaceholderScreen(const std::string& title);

}  // namespace tavro::ui
