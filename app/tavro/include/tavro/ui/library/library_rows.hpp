#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Button;
class Label;
class Widget;
}  // namespace Gtk

// The pieces the library screens are made of: tappable rows with a title
// and a subtitle, section headers and the initial-letter badge of a project.
namespace tavro::ui::library {

// A flat button the width of the list: icon, title and, when not empty,
// subtitle. Enter and Space run the action as a click does.
Gtk::Button* actionRow(const std::string& key, const std::string& iconName, const std::string& title,
                       const std::string& subtitle, std::function<void()> action);

// Small, semi-bold, letter-spaced capitals in the muted ink.
Gtk::Label* sectionHeader(const std::string& text);

// The title's first character in upper case ("?" for none) on the blue accent.
Gtk::Widget* initialBadge(const std::string& title, bool round);
std::string initialOf(const std::string& title);

// A left-aligned, wrapping label, with a style class when one is given.
Gtk::Label* textLabel(const std::string& text, const std::string& styleClass = "");
// A project's title on one line, cut short with its whole text as the
// tooltip: a title may have no place to break, and would widen the window
// past the screen. A character too long to lay out in time is shown cut.
Gtk::Label* titleLabel(const std::string& title, const std::string& styleClass = "");

}  // namespace tavro::ui::library
