#pragma once

#include <tavro/bloc/audio/prerendered_audio.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <functional>
#include <optional>
#include <string>

// What reading aloud asks of the stored audio and of the background
// renderer: audio already made for a text, playing it, and telling the
// renderer where reading is and when it speaks live.
namespace tavro::bloc {

class ReadAloudPlayback {
 public:
  virtual ~ReadAloudPlayback() = default;
  // The stored audio of the text in the voice (none: the narrator's).
  virtual platform::Task<std::optional<voices::VoiceAudio>> find(std::string text,
                                                                 std::optional<std::string> voice) = 0;
  // The audio of the text when it is being made right now (a short wait).
  virtual platform::Task<std::optional<voices::VoiceAudio>> rendering(std::string text,
                                                                      std::optional<std::string> voice) = 0;
  virtual platform::Task<void> play(voices::VoiceAudio audio, double speed) = 0;
  virtual platform::Task<void> stop() = 0;
  virtual void readingAt(const std::string& documentId, const std::string& paragraphId) = 0;
  // Live speech takes the engine: the renderer's job in progress yields.
  virtual void liveStarting() = 0;
  virtual void liveEnded() = 0;
  virtual void readingStopped() = 0;
};

// The application's background renderer; without it (no speech services)
// nothing is stored and nothing plays.
class RendererPlayback final : public ReadAloudPlayback {
 public:
  explicit RendererPlayback(std::function<AudioPrerenderer*()> prerenderer);

  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override;
  platform::Task<std::optional<voices::VoiceAudio>> rendering(std::string text,
                                                              std::optional<std::string> voice) override;
  platform::Task<void> play(voices::VoiceAudio audio, double speed) override;
  platform::Task<void> stop() override;
  void readingAt(const std::string& documentId, const std::string& paragraphId) override;
  void liveStarting() override;
  void liveEnded() override;
  void readingStopped() override;

 private:
  std::function<AudioPrerenderer*()> prerenderer_;
  PrerenderedPlayback playback_;
};

}  // namespace tavro::bloc
