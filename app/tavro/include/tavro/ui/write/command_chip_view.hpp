#pragma once

#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>

// The chip that says what the last voice command did, with the follow-ups
// it offers (undo, type the words instead, the command list, do the command
// that was nearly said, add what was offered). Nothing while there is no chip.
namespace tavro::ui::write {

class CommandChipView : public Gtk::Box {
 public:
  CommandChipView(bloc::DictationHolder& dictation, std::function<void()> openCheatSheet);

 private:
  void onState(const bloc::DictationState& state);

  bloc::DictationHolder& dictation_;
  std::function<void()> openCheatSheet_;
  std::optional<bloc::CommandChip> shown_;
  Gtk::Box chip_;
  platform::Subscription states_;
};

}  // namespace tavro::ui::write
