#include "tavro/audio/playback/audio_out.hpp"

#include <tavro_platform/async/completer.hpp>

#include <algorithm>
#include <memory>

namespace tavro::audio {

namespace {

struct Joined {
  std::vector<float> samples;
  int rate = 24000;
};

platform::Task<voices::VoiceAudio> keepListening(platform::Task<voices::VoiceAudio> joined,
                                                 platform::Subscription subscription) {
  voices::VoiceAudio audio = co_await joined;
  subscription.cancel();
  co_return audio;
}

}  // namespace

platform::Task<voices::VoiceAudio> joinParts(platform::Stream<voices::VoiceAudio> parts) {
  platform::Completer<voices::VoiceAudio> done;
  auto joined = std::make_shared<Joined>();
  platform::Subscription subscription = parts.listen(
      [joined](const voices::VoiceAudio& part) {
        joined->samples.insert(joined->samples.end(), part.samples().begin(), part.samples().end());
        joined->rate = part.sampleRate();
      },
      [done](std::exception_ptr error) { done.fail(error); },
      [done, joined] { done.complete(voices::VoiceAudio(std::move(joined->samples), joined->rate)); });
  return keepListening(done.task(), std::move(subscription));
}

voices::VoiceAudio cutAudioAt(const voices::VoiceAudio& audio, Micros from) {
  if (from.count() <= 0) return audio;
  const auto& samples = audio.samples();
  const std::int64_t index = std::clamp<std::int64_t>(from.count() * audio.sampleRate() / 1'000'000, 0,
                                                      static_cast<std::int64_t>(samples.size()));
  return voices::VoiceAudio(std::vector<float>(samples.begin() + index, samples.end()), audio.sampleRate());
}

}  // namespace tavro::audio
