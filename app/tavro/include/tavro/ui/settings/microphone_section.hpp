#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/ui/shared/level_meter.hpp>
#include <tavro_dictation/audio_level.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_dictation/periodic_timer.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The microphone part of the speech settings: which microphone dictation
// uses, its input gain, and a test with a live level bar that warns about a
// muted input and about clipping. Dictation itself reads the same settings
// when it next starts. The list follows a sound server that starts or ends
// while it is shown.
namespace tavro::ui::settings {

class SoundServerWatch;

struct MicrophoneLinks {
  dictation::AudioInput& input;
  bloc::SettingsCubit& settings;
  // Null where dictation is not provided.
  bloc::DictationHolder* dictation = nullptr;
  platform::Clock& clock = platform::systemClock();
};

class MicrophoneSection final : public Gtk::Box {
 public:
  static constexpr platform::Duration kTick = std::chrono::milliseconds(100);
  // More silent readings than this in a row: about a second of pure zeros.
  static constexpr int kMutedAfter = 9;
  static constexpr double kClipping = 0.99;

  explicit MicrophoneSection(MicrophoneLinks links);
  ~MicrophoneSection() override;

  bool testing() const { return source_ != nullptr; }
  // The level bar is drawn in the alarm colour: the test hears clipping.
  bool clipping() const { return testing() && lastLevel_.peak >= kClipping; }

 private:
  void listDevices();
  void fillDevices();
  void onDeviceChosen();
  void onGainMoved();
  platform::Task<void> startTest();
  void stopTest();
  void tick();
  void render();
  bool dictationRuns() const;

  MicrophoneLinks links_;
  std::vector<std::string> devices_;
  std::unique_ptr<dictation::PcmSource> source_;
  std::unique_ptr<dictation::PeriodicTimer> timer_;
  dictation::AudioLevel lastLevel_;
  int silentReads_ = 0;
  std::optional<std::string> error_;
  bool filling_ = false;
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(true);

  Gtk::ComboBoxText devicesMenu_;
  Gtk::Box missingRow_;
  Gtk::Label missingText_;
  Gtk::Label levelTitle_;
  LevelMeter meter_;
  Gtk::Button testButton_;
  Gtk::Box mutedRow_;
  Gtk::Box clippingRow_;
  Gtk::Box errorRow_;
  Gtk::Label errorText_;
  Gtk::Label gainTitle_;
  Gtk::Scale gain_;
  platform::Subscription settingsChanges_;
  platform::Subscription dictationChanges_;
  std::unique_ptr<SoundServerWatch> soundServer_;
};

}  // namespace tavro::ui::settings
