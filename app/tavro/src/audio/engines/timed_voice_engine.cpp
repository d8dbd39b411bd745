#include "tavro/audio/engines/timed_voice_engine.hpp"

#include <chrono>

namespace tavro::audio {

namespace {

std::int64_t timedElapsedMicros(const platform::Clock& clock, platform::TimePoint start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(clock.now() - start).count();
}

std::int64_t timedAudioMicros(std::int64_t samples, int sampleRate) { return samples * 1'000'000 / sampleRate; }

}  // namespace

TimedVoiceEngine::TimedVoiceEngine(std::shared_ptr<voices::VoiceEngine> inner, VoiceSpeed& voiceSpeed,
                                   platform::Clock& clock)
    : inner_(std::move(inner)), measuring_(std::make_shared<Measuring>(voiceSpeed, clock)) {}

platform::Task<voices::VoiceAudio> TimedVoiceEngine::speak(std::string text, voices::VoiceReference reference, int seed,
                                                           std::string, std::optional<voices::VoiceCancel> cancel) {
  auto measuring = measuring_;
  bool alone = measuring->busy == 0;
  ++measuring->busy;
  platform::TimePoint start = measuring->clock.now();
  std::optional<voices::VoiceAudio> audio;
  try {
    platform::Task<voices::VoiceAudio> speech =
        inner_->speak(std::move(text), std::move(reference), seed, "English", std::move(cancel));
    audio.emplace(co_await speech);
  } catch (...) {
    --measuring->busy;
    throw;
  }
  if (alone && measuring->busy == 1) {
    auto samples = static_cast<std::int64_t>(audio->samples().size());
    measuring->speed.record(timedElapsedMicros(measuring->clock, start),
                            timedAudioMicros(samples, audio->sampleRate()));
  }
  --measuring->busy;
  co_return std::move(*audio);
}

platform::Stream<voices::VoiceAudio> TimedVoiceEngine::speakParts(std::string text, voices::VoiceReference reference,
                                                                  int, std::string,
                                                                  std::optional<voices::VoiceCancel> cancel) {
  return platform::Stream<voices::VoiceAudio>(
      [inner = inner_, measuring = measuring_, text = std::move(text), reference = std::move(reference),
       cancel = std::move(cancel)](platform::StreamHandlers<voices::VoiceAudio> out) {
        struct Call {
          bool alone;
          platform::TimePoint start;
          std::int64_t samples = 0;
          int sampleRate = 24'000;
          bool ended = false;
        };
        auto call = std::make_shared<Call>(Call{measuring->busy == 0, measuring->clock.now()});
        ++measuring->busy;
        auto end = [measuring, call] {
          if (call->ended) return false;
          call->ended = true;
          --measuring->busy;
          return true;
        };
        platform::Subscription parts =
            voices::speakInParts(inner, text, reference, cancel)
                .listen(
                    [call, onData = out.onData](const voices::VoiceAudio& part) {
                      call->samples += static_cast<std::int64_t>(part.samples().size());
                      call->sampleRate = part.sampleRate();
                      onData(part);
                    },
                    [end, onError = out.onError](std::exception_ptr error) {
                      end();
                      onError(error);
                    },
                    [measuring, call, end, onDone = out.onDone] {
                      if (!call->ended && call->alone && measuring->busy == 1) {
                        measuring->speed.record(timedElapsedMicros(measuring->clock, call->start),
                                                timedAudioMicros(call->samples, call->sampleRate));
                      }
                      end();
                      onDone();
                    });
        auto held = std::make_shared<platform::Subscription>(std::move(parts));
        return platform::Subscription([held, end] {
          end();
          held->cancel();
        });
      });
}

platform::Task<voices::VoiceAudio> TimedVoiceEngine::design(std::string description, int seed, std::string text,
                                                            std::string language) {
  return inner_->design(std::move(description), seed, std::move(text), std::move(language));
}

platform::Task<void> TimedVoiceEngine::releaseDesign() { return inner_->releaseDesign(); }

platform::Task<void> TimedVoiceEngine::close() { return inner_->close(); }

}  // namespace tavro::audio
