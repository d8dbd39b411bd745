#pragma once

#include <gtkmm/radiobutton.h>

#include <vector>

namespace tavro::ui {

// Radio buttons drawn as buttons (cards, chips) take the keyboard as radio
// buttons do, which GTK leaves to those drawn with a dot: Tab stops at the
// chosen one alone and then leaves the group; the arrows choose the next
// or the previous one, round the group, and take the keyboard with them.
// The buttons are one group, in the order given.
void keyAsRadioGroup(const std::vector<Gtk::RadioButton*>& buttons);

}  // namespace tavro::ui
