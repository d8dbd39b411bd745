/*
 * Serves the reading code by handing playback to playback_ and the reports on where and how the
 * reading runs to the prerenderer or playback_. The prerenderer is asked for anew at each report,
 * because there may be none at that moment.
 */
#include "tavro/bloc/read_aloud/read_aloud_playback.hpp"

namespace tavro::bloc {

// The function is copied into prerenderer_ and then moved into playback_. Members are initialised
// in the order the class declares them, so prerenderer_ has to be declared before playback_.
RendererPlayback::RendererPlayback(std::function<AudioPrerenderer*()> prerenderer)
    : prerenderer_(prerenderer), playback_(std::move(prerenderer)) {}

platform::Task<std::optional<voices::VoiceAudio>> RendererPlayback::find(std::string text,
                                                                         std::optional<std::string> voice) {
  return playback_.find(std::move(text), std::move(voice));
}

platform::Task<std::optional<voices::VoiceAudio>> RendererPlayback::rendering(std::string text,
                                                                              std::optional<std::string> voice) {
  return playback_.rendering(std::move(text), std::move(voice));
}

platform::Task<void> RendererPlayback::play(voices::VoiceAudio audio, double speed) {
  return playback_.play(std::move(audio), speed);
}

platform::Task<void> RendererPlayback::stop() { return playback_.stop(); }

void RendererPlayback::readingAt(const std::string& documentId, const std::string& paragraphId) {
  // Without a prerenderer the position is simply dropped.
  if (AudioPrerenderer* prerenderer = prerenderer_()) prerenderer->readingAt(documentId, paragraphId);
}

void RendererPlayback::liveStarting() {
  if (AudioPrerenderer* prerenderer = prerenderer_()) prerenderer->liveStarting();
}

void RendererPlayback::liveEnded() { playback_.liveEnded(); }

void RendererPlayback::readingStopped() { playback_.readingStopped(); }

}  // namespace tavro::bloc
