#include "tavro/ui/shared/radio_keys.hpp"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <memory>

namespace tavro::ui {

namespace {

using Group = std::vector<Gtk::RadioButton*>;

// Only the chosen button is a Tab stop; with none chosen, the first.
void markTabStop(const Group& group) {
  const bool anyChosen = std::any_of(group.begin(), group.end(), [](auto* button) { return button->get_active(); });
  for (Gtk::RadioButton* button : group) button->set_can_focus(anyChosen ? button->get_active() : button == group[0]);
}

int stepOf(guint key) {
  switch (key) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return -1;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return 1;
    default: return 0;
  }
}

}  // namespace

void keyAsRadioGroup(const Group& buttons) {
  if (buttons.empty()) return;
  // Every button holds the group; the buttons go together with their page.
  auto group = std::make_shared<const Group>(buttons);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Gtk::RadioButton* button = buttons[i];
    button->signal_toggled().connect([group, button] {
      const bool keyboardHere =
          std::any_of(group->begin(), group->end(), [](auto* other) { return other->is_focus(); });
      markTabStop(*group);
      // A choice made by a click or the state moves the keyboard along
      // when it was in the group.
      if (button->get_active() && keyboardHere) button->grab_focus();
    });
    button->signal_key_press_event().connect(
        [group, i](GdkEventKey* event) {
          const int step = stepOf(event->keyval);
          if (step == 0 || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK))) return false;
          const std::size_t count = group->size();
          Gtk::RadioButton* next = (*group)[step > 0 ? (i + 1) % count : (i + count - 1) % count];
          next->set_active(true);
          next->set_can_focus(true);
          next->grab_focus();
          return true;
        },
        false);
  }
  markTabStop(buttons);
}

}  // namespace tavro::ui
