#pragma once

#include "tavro/audio/audiobook_renderer.hpp"
#include "tavro/bloc/audio/audio_prerenderer.hpp"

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

class PrerenderedForAudiobook final : public audio::AudiobookTakes {
 public:
  explicit PrerenderedForAudiobook(AudioPrerenderer& prerenderer) : prerenderer_(prerenderer) {}

  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override;
  // Stores audio the audiobook made itself, as the take that plays.
  platform::Task<void> keep(std::string text, std::optional<std::string> voice, voices::VoiceAudio audio,
                            long long seed) override;
  void wantAll(bool on) { prerenderer_.forExport(on); }
  // How many distinct keys of the pairs have no stored audio yet.
  platform::Task<int> missing(std::set<std::pair<std::string, std::optional<std::string>>> pairs);

 private:
  platform::Task<std::optional<std::string>> keyOf(std::string text, std::optional<std::string> voice);

  AudioPrerenderer& prerenderer_;
};

}  // namespace tavro::bloc
