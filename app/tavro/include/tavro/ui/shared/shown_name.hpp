#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string_view>

// A name that comes from a file (a label, a status, a keyword, a
// character's name or alias, a title, a file's name) shown on one line
// within its column: it asks for no more width than `widestChars`
// characters, is cut with an ellipsis where its column is narrower, and
// shows whole, wrapped, in its tooltip where it is cut. However long the
// name, the label lays out no more than a few hundred of its characters,
// so a row of hundreds of names of 40,000 letters lays out quickly and
// passes no name's width up to its window.
namespace tavro::ui {

inline constexpr int kNameWidthChars = 40;

void showName(Gtk::Label& label, std::string_view name, int widestChars = kNameWidthChars);

Gtk::Label* nameLabel(std::string_view name, int widestChars = kNameWidthChars);

// The button's own label (a check box's, a radio button's, the one beside
// a button's image) shows its text so; the button's label stays the whole
// text, and the name a screen reader says is the one shown.
void showButtonLabelAsName(Gtk::Button& button, int widestChars = kNameWidthChars);

}  // namespace tavro::ui
