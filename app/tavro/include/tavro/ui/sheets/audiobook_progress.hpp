#pragma once

#include <tavro/bloc/audiobook/audiobook_holder.hpp>
#include <tavro/ui/ai/ai_host.hpp>

// The audiobook's run as the AI host's running-audiobook bar follows it:
// a rendering while the run is in progress, none otherwise.
namespace tavro::ui::sheets {

class AudiobookBarProgress final : public AudiobookProgress {
 public:
  explicit AudiobookBarProgress(bloc::AudiobookHolder& audiobook) : audiobook_(audiobook) {}

  std::optional<AudiobookRendering> rendering() const override { return renderingOf(audiobook_.state()); }
  platform::Stream<std::optional<AudiobookRendering>> renderings() const override {
    return audiobook_.states().map(&AudiobookBarProgress::renderingOf).distinct();
  }
  void stop() override { audiobook_.stop(); }

  static std::optional<AudiobookRendering> renderingOf(const bloc::AudiobookState& state) {
    if (!state.running) return std::nullopt;
    return AudiobookRendering{state.step.value_or(""), state.done, state.total};
  }

 private:
  bloc::AudiobookHolder& audiobook_;
};

}  // namespace tavro::ui::sheets
