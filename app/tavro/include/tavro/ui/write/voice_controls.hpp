#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/ui/shared/press_or_hold.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <string>

// The controls of writing by voice: the round microphone button, and the
// panel at the bottom of the write screen while the author dictates, with
// its strip of spoken shortcuts, read-back, microphone and keyboard buttons
// and a hint line. They drive the dictation state holder and keep no state
// of their own.
namespace tavro::ui::write {

struct VoiceLinks {
  bloc::DictationHolder& dictation;
  bloc::SettingsCubit& settings;
  // Opens a page above the write screen (the speech settings), which its
  // back arrow, Escape and Alt+Left close again.
  std::function<void(const std::string& location)> openAbove;
  std::function<void()> openCheatSheet;
};

// A click toggles dictation; a long press opens the dictation settings.
class MicButton : public Gtk::Button {
 public:
  // The big one is the voice panel's, the small one the keyboard row's.
  MicButton(VoiceLinks links, int size, bool big);

 private:
  void onState(const bloc::DictationState& state);
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

  VoiceLinks links_;
  int size_;
  bool big_;
  bool active_ = false;
  Gtk::Overlay overlay_;
  Gtk::DrawingArea face_;
  Gtk::Label quoteBadge_;
  std::unique_ptr<PressOrHold> pressOrHold_;
  platform::Subscription states_;
};

class VoiceControls : public Gtk::Box {
 public:
  VoiceControls(VoiceLinks links, std::function<void()> readBack, std::function<void()> typeInstead);

 private:
  void buildStrip();
  void onState(const bloc::DictationState& state);

  VoiceLinks links_;
  Gtk::Box strip_;
  Gtk::Label hint_;
  std::unique_ptr<PressOrHold> readBackPress_;
  bool stripQuoteOpen_ = false;
  platform::Subscription states_;
  platform::Subscription settingsStates_;
};

}  // namespace tavro::ui::write
