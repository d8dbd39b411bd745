#pragma once

#include <tavro/audio/playback/audio_out.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro::bloc {
class AudioPrerenderer;
}

// What the performances holder asks of the background renderer, which owns
// the project's audio store and the audio output: a segment's stored takes,
// another take, the choice of take, and hearing a take.
namespace tavro::bloc {

class PerformanceTakes {
 public:
  virtual ~PerformanceTakes() = default;

  // The stored takes in store order (none for a take whose file is missing)
  // and the index of the chosen one.
  virtual platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> performances(
      SegmentAt segment) = 0;
  // Speaks the segment once more with a fresh seed and stores the take
  // without choosing it; none when cancelled or nothing can speak it.
  virtual platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> perform(SegmentAt segment,
                                                                                    voices::VoiceCancel cancel) = 0;
  virtual platform::Task<void> use(SegmentAt segment, int take) = 0;
  // Ends when the audio has played out or listening was stopped.
  virtual platform::Task<void> listen(voices::VoiceAudio audio, audio::Micros from, audio::PlayProgress progress) = 0;
  virtual platform::Task<void> stopListening() = 0;
  // Background rendering pauses between the two.
  virtual void hold() = 0;
  virtual void release() = 0;
};

// The takes of the application's background renderer.
class PrerendererTakes final : public PerformanceTakes {
 public:
  explicit PrerendererTakes(AudioPrerenderer& prerenderer) : prerenderer_(prerenderer) {}

  platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> performances(
      SegmentAt segment) override;
  platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> perform(SegmentAt segment,
                                                                            voices::VoiceCancel cancel) override;
  platform::Task<void> use(SegmentAt segment, int take) override;
  platform::Task<void> listen(voices::VoiceAudio audio, audio::Micros from, audio::PlayProgress progress) override;
  platform::Task<void> stopListening() override;
  void hold() override;
  void release() override;

 private:
  AudioPrerenderer& prerenderer_;
};

// What the write screen's performances dialog is given: a holder over the
// renderer's takes for each segment it opens on. The renderer must outlive
// the holders made.
PerformancesFactory performancesFactory(AudioPrerenderer& prerenderer);

}  // namespace tavro::bloc
