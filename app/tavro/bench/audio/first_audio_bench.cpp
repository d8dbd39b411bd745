// Time to first audio: from speak() over an engine that streams at once to
// the moment the stream player's position moves on a private null sink,
// beside "spd-say -w" on the same sentence where it is installed.
#include <tavro/audio/playback/stream_audio_out.hpp>
#include <tavro/audio/read_aloud/voice_tts_service.hpp>

#include "pulse_server.h"

#include <tavro_platform/testing/loop.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace tavro;

constexpr const char* kSentence = "The lighthouse keeper counted the ships until morning.";

// Streams a quarter second of tone as soon as it is asked, then ends.
class StreamingAtOnce : public voices::StreamingVoiceEngine {
 public:
  platform::Stream<voices::VoiceAudio> speakParts(std::string, voices::VoiceReference, int, std::string,
                                                  std::optional<voices::VoiceCancel>) override {
    auto parts = std::make_shared<platform::StreamController<voices::VoiceAudio>>();
    platform::postToLoop([parts] {
      parts->add(voices::VoiceAudio(std::vector<float>(6000, 0.2f), 24000));
      parts->close();
    });
    return parts->stream();
  }
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    co_return voices::VoiceAudio(std::vector<float>(6000, 0.2f), 24000);
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    co_return voices::VoiceAudio(std::vector<float>(1, 0.f), 24000);
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }
};

class Silent : public services::TtsService {
 public:
  platform::Task<void> speak(std::string, std::optional<double>) override { co_return; }
  platform::Task<void> stop() override { co_return; }
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }

 private:
  platform::StreamController<services::TtsProgress> progress_;
};

void BM_FirstAudioThroughTheVoiceService(benchmark::State& state) {
  tavro::audio::PulseServer server;
  if (const std::string problem = server.start(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  auto player = voices::StreamPlayer::open(TAVRO_AUDIO_DIR, platform::systemClock());
  if (!player) {
    state.SkipWithError("the stream player did not open");
    return;
  }
  audio::StreamAudioOut out(player, platform::systemClock());
  Silent fallback;
  auto engine = std::make_shared<StreamingAtOnce>();
  audio::VoiceTtsService::Voice voice;
  voice.engine = [engine] { return engine; };
  voice.fallback = &fallback;
  voice.out = &out;
  voice.reference = []() -> platform::Task<std::optional<voices::VoiceReference>> {
    co_return voices::VoiceReference{};
  };
  voice.prebuffer = [](const std::string&) { return platform::Duration::zero(); };
  audio::VoiceTtsService service(std::move(voice), platform::systemClock());
  const auto readOnce = [&] {
    // The previous reading has played out, so anything past this is new.
    const std::int64_t playedBefore = player->written();
    const auto started = std::chrono::steady_clock::now();
    auto speaking = service.speak(kSentence, 1.0);
    platform::testing::waitUntil([&] { return player->position() > playedBefore; }, std::chrono::seconds(10));
    const auto took = std::chrono::steady_clock::now() - started;
    platform::testing::waitUntilDone(speaking, std::chrono::seconds(30));
    return std::chrono::duration<double>(took).count();
  };
  // The application opens its output at start-up, long before the first
  // reading; a sound server can take seconds to start a new stream playing,
  // which is the output's start, not a reading's. It is reported apart.
  state.counters["first_after_open_ms"] = readOnce() * 1000;
  for (auto _ : state) state.SetIterationTime(readOnce());
}
BENCHMARK(BM_FirstAudioThroughTheVoiceService)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// How long speech queued at speed 1.5 takes to play, against its length
// (two thirds expected), timed between marks inside the clip.
void BM_PlayingAtOneAndAHalf(benchmark::State& state) {
  tavro::audio::PulseServer server;
  if (const std::string problem = server.start(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  auto player = voices::StreamPlayer::open(TAVRO_AUDIO_DIR, platform::systemClock());
  if (!player) {
    state.SkipWithError("the stream player did not open");
    return;
  }
  audio::StreamAudioOut out(player, platform::systemClock());
  const std::vector<float> tone(3 * 24000, 0.2f);
  double ratio = 0;
  for (auto _ : state) {
    const std::int64_t start = player->written();
    auto playing = out.playAudio(voices::VoiceAudio(tone, 24000), audio::Micros(0), nullptr, 1.5);
    const auto at = [&](double share) {
      const auto mark = start + static_cast<std::int64_t>(share * static_cast<double>(tone.size()));
      platform::testing::waitUntil([&] { return player->position() >= mark; }, std::chrono::seconds(30));
      return std::chrono::steady_clock::now();
    };
    const auto from = at(0.1);
    const auto to = at(0.9);
    const double took = std::chrono::duration<double>(to - from).count();
    ratio = took / (0.8 * 3.0);
    state.SetIterationTime(took);
    platform::testing::waitUntilDone(playing, std::chrono::seconds(30));
  }
  state.counters["wall_per_audio_second"] = ratio;
}
BENCHMARK(BM_PlayingAtOneAndAHalf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpdSayWholeSentence(benchmark::State& state) {
  if (std::system("command -v spd-say >/dev/null 2>&1") != 0) {
    state.SkipWithError("spd-say is not installed");
    return;
  }
  for (auto _ : state) {
    std::system((std::string("spd-say -w -- '") + kSentence + "' >/dev/null 2>&1").c_str());
  }
}
BENCHMARK(BM_SpdSayWholeSentence)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
