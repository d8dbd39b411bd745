#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

// Setting a label's text lays its window out again even when the text is
// the same; views that redraw from every state (one per key typed) set only
// what changed.
namespace tavro::ui {

inline void setChangedText(Gtk::Label& label, const std::string& text) {
  if (label.get_text() != text) label.set_text(text);
}

inline void setChangedLabel(Gtk::Button& button, const std::string& text) {
  if (button.get_label() != text) button.set_label(text);
}

}  // namespace tavro::ui
