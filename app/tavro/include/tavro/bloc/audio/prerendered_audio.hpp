#pragma once

#include "tavro/audio/audiobook/audiobook_renderer.hpp"
#include "tavro/bloc/audio/audio_prerenderer.hpp"
#include "tavro/bloc/audiobook/audiobook_prerendered.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

// The two views through which reading aloud and the audiobook use the
// stored audio of the background renderer: both key a (text, voice) pair
// exactly as the renderer does, so audio made anywhere is found everywhere.
namespace tavro::bloc {

class PrerenderedPlayback {
 public:
  explicit PrerenderedPlayback(std::function<AudioPrerenderer*()> prerenderer) : prerenderer_(std::move(prerenderer)) {}

  // The stored audio of the text in the voice (none: the narrator's).
  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice);
  // The audio of the text when it is being rendered now and ends within 5 s.
  platform::Task<std::optional<voices::VoiceAudio>> rendering(std::string text, std::optional<std::string> voice);
  platform::Task<void> play(voices::VoiceAudio audio, double speed);
  platform::Task<void> stop();
  void liveEnded();
  void readingStopped();

 private:
  std::function<AudioPrerenderer*()> prerenderer_;
};

class PrerenderedForAudiobook final : public AudiobookPrerendered {
 public:
  explicit PrerenderedForAudiobook(AudioPrerenderer& prerenderer) : prerenderer_(prerenderer) {}

  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override;
  // Stores audio the audiobook made itself, as the take that plays.
  platform::Task<void> keep(std::string text, std::optional<std::string> voice, voices::VoiceAudio audio,
                            long long seed) override;
  void wantAll(bool on) override { prerenderer_.forExport(on); }
  // How many distinct keys of the pairs have no stored audio yet.
  platform::Task<int> missing(Lines pairs) override;
  bool passRunning() const override { return prerenderer_.passRunning(); }
  std::optional<std::string> problem() const override { return prerenderer_.state().problem; }

 private:
  platform::Task<std::optional<std::string>> keyOf(std::string text, std::optional<std::string> voice);

  AudioPrerenderer& prerenderer_;
};

}  // namespace tavro::bloc
