#include "tavro/ui/quiet_switcher.hpp"

#include "tavro_platform/ui/motion.hpp"

namespace tavro::ui {

using namespace std::chrono_literals;

QuietSwitcher::QuietSwitcher() {
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  property_transition_running().signal_changed().connect([this] {
    if (!get_transition_running()) dropHidden();
  });
}

void QuietSwitcher::show(Gtk::Widget* child, const std::string& identity) {
  if (current_ && identity == identity_) {
    delete child;  // never added anywhere, so still ours to free
    return;
  }
  identity_ = identity;
  set_transition_duration(static_cast<guint>(platform::ui::Motion::of(*this, 160ms).count()));
  add(*child);
  // A page is built hidden; it shows whole, every control in it.
  child->show_all();
  set_visible_child(*child);
  current_ = child;
  if (!get_transition_running()) dropHidden();
}

void QuietSwitcher::dropHidden() {
  for (Gtk::Widget* child : get_children()) {
    if (child != current_) remove(*child);
  }
}

}  // namespace tavro::ui
