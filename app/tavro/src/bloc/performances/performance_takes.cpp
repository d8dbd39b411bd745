#include "tavro/bloc/performances/performance_takes.hpp"

#include "tavro/bloc/audio/audio_prerenderer.hpp"
#include "tavro/bloc/performances/performances_cubit.hpp"

namespace tavro::bloc {

platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> PrerendererTakes::performances(
    SegmentAt segment) {
  return prerenderer_.performances(std::move(segment));
}

platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> PrerendererTakes::perform(
    SegmentAt segment, voices::VoiceCancel cancel) {
  return prerenderer_.perform(std::move(segment), std::move(cancel));
}

platform::Task<void> PrerendererTakes::use(SegmentAt segment, int take) {
  return prerenderer_.use(std::move(segment), take);
}

platform::Task<void> PrerendererTakes::listen(voices::VoiceAudio audio, audio::Micros from,
                                              audio::PlayProgress progress) {
  return prerenderer_.listen(std::move(audio), from, std::move(progress));
}

platform::Task<void> PrerendererTakes::stopListening() { return prerenderer_.stopListening(); }

void PrerendererTakes::hold() { prerenderer_.hold(); }

void PrerendererTakes::release() { prerenderer_.release(); }

PerformancesFactory performancesFactory(AudioPrerenderer& prerenderer) {
  auto takes = std::make_shared<PrerendererTakes>(prerenderer);
  return [takes](const SegmentAt& segment) -> std::shared_ptr<PerformancesHolder> {
    return std::make_shared<PerformancesCubit>(takes, segment);
  };
}

}  // namespace tavro::bloc
