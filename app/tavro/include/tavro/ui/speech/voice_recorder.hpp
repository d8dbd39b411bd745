#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/ui/shared/level_meter.hpp>
#include <tavro_dictation/audio_level.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_dictation/periodic_timer.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The record button of a voice's recording: a short clip from the chosen
// microphone at the engines' rate, with the elapsed time against the
// longest clip and a live level. It stops by itself at the longest clip,
// applies the microphone's gain, refuses a silent recording with a message
// and hands a finished clip to its owner. It never records while dictation
// holds the microphone.
namespace tavro::ui::speech {

struct VoiceRecorderLinks {
  dictation::AudioInput& input;
  bloc::SettingsCubit& settings;
  // Null where dictation is not provided.
  bloc::DictationHolder* dictation = nullptr;
  platform::Clock& clock = platform::systemClock();
  platform::Duration maximum = std::chrono::seconds(20);
  // Receives each finished clip, mono at 24 kHz.
  std::function<void(voices::VoiceAudio)> onRecorded;
  // Awaited before the microphone opens (the owner stops what it plays).
  std::function<platform::Task<void>()> beforeStart;
};

class VoiceRecorder final : public Gtk::Box {
 public:
  static constexpr int kSampleRate = 24000;
  static constexpr platform::Duration kTick = std::chrono::milliseconds(100);

  static constexpr const char* kRefused =
      "Tavro isn\u2019t allowed to use the microphone. Allow it in your device\u2019s settings for Tavro.";
  static constexpr const char* kCannotOpen = "The microphone could not be opened. Check it in Settings \u25B8 Speech.";
  static constexpr const char* kSilent =
      "Nothing was heard: the microphone is muted or not delivering sound. Check it in Settings \u25B8 Speech.";
  static constexpr const char* kDictating = "Stop dictating to record a voice.";

  explicit VoiceRecorder(VoiceRecorderLinks links, bool hasClip = false);
  ~VoiceRecorder() override;

  // The owner holds a clip: the button offers to record again.
  void setHasClip(bool hasClip);
  bool recording() const { return source_ != nullptr; }
  // Samples kept so far in this recording.
  std::size_t samples() const { return count_; }
  const std::optional<std::string>& message() const { return message_; }

  platform::Task<void> start();
  void stop();

 private:
  void tick();
  // The block read now, after the gain.
  std::vector<float> readBlock(double gain);
  bool dictationListens() const;
  void render();

  VoiceRecorderLinks links_;
  bool hasClip_;
  bool starting_ = false;
  std::unique_ptr<dictation::PcmSource> source_;
  std::unique_ptr<dictation::PeriodicTimer> timer_;
  std::optional<services::AppSettings> startSettings_;
  std::vector<std::vector<float>> chunks_;
  std::size_t count_ = 0;
  dictation::AudioLevel level_;
  std::optional<std::string> message_;
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(true);

  Gtk::Button record_;
  Gtk::Label recordText_;
  Gtk::Button stop_;
  Gtk::Label elapsed_;
  LevelMeter meter_;
  Gtk::Label messageText_;
};

}  // namespace tavro::ui::speech
