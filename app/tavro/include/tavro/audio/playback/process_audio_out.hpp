#pragma once

#include "tavro/audio/playback/audio_out.hpp"

#include <tavro/services/child_process.hpp>
#include <tavro_platform/async/clock.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The fallback output when the audio library cannot be opened: each play
// writes a WAV file into a private folder and runs the first desktop
// player found of "pw-play", "paplay" and "aplay".
namespace tavro::audio {

// A player program that is missing or failed; the message is for the author.
class AudioPlayerError : public std::runtime_error {
 public:
  AudioPlayerError(std::string executable, const std::string& message, int code)
      : std::runtime_error(message), executable_(std::move(executable)), code_(code) {}
  const std::string& executable() const { return executable_; }
  int code() const { return code_; }

 private:
  std::string executable_;
  int code_;
};

// The folder only this user can enter, for the files handed to players:
// "$XDG_RUNTIME_DIR/tavro" (made 0700) when that can be used, else a new
// folder from mkdtemp in the system's temporary folder.
std::filesystem::path privateAudioFolder();

class ProcessAudioOut : public AudioOut {
 public:
  static constexpr platform::Duration kProgressInterval = std::chrono::milliseconds(100);

  ProcessAudioOut(std::filesystem::path tempDir, platform::Clock& clock);

  platform::Task<void> play(std::vector<std::uint8_t> wav) override;
  platform::Task<void> playAudio(voices::VoiceAudio audio, Micros from, PlayProgress onProgress, double speed) override;
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio> parts, double speed) override;
  platform::Task<void> stop() override;

  // The file the next play writes: "tavro-voice-<0..3>.wav".
  std::filesystem::path nextFile() const;

 private:
  struct Running {
    std::shared_ptr<services::ChildProcess> process;
    bool stopped = false;
  };

  platform::Task<std::string> playerProgram();

  std::filesystem::path tempDir_;
  platform::Clock& clock_;
  std::shared_ptr<Running> current_;
  std::uint64_t counter_ = 0;
  std::optional<std::string> playerProgram_;
};

}  // namespace tavro::audio
