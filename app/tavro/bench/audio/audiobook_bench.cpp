// An audiobook chapter of 5,000 words rendered from the takes of a project's
// audio store (Ogg Opus files, decoded by the store) into each format, in times faster than real
// time, beside the command-line encoders on the same PCM. Run it on one
// core: taskset -c 2 build/release/bench/tavro_audiobook_bench
#include <tavro/audio/audiobook/audiobook_renderer.hpp>

#include "audiobook/audiobook_doubles.hpp"
#include "sound_tools.hpp"

#include <tavro/audio/rendered/audio_store.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tavro;
using voices::testing::quoted;
using voices::testing::run;

// A line of 15 words at 0.4 seconds a word lasts 6 seconds, or 144,000 samples at this rate.
// Counting to 5,000 words in steps of 15 gives 334 lines, 5,010 words in fact, since the last line
// is kept whole.
constexpr int kRate = 24000;
constexpr int kWords = 5000;
constexpr int kWordsPerLine = 15;
// Speech at about 150 words a minute.
constexpr double kSecondsPerWord = 0.4;

// Turns a missed lookup into a failure: fill() keeps a take for each line, so a request for speech
// would mean the timing no longer covers stored takes alone.
class NoEngine : public voices::VoiceEngine {
 public:
  // Not a coroutine, as its body has no co_return: the exception leaves the call itself, before
  // any task exists to await.
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    throw voices::VoiceEngineException("Every line should come from the store.");
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("No design here.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }
};

// Members are initialised in the order declared, and that order matters: the store needs the
// folder's path, and the takes need the store.
struct Chapter {
  platform::testing::TempFolder folder;
  audio::AudiobookSection section{"The Long Chapter", {}};
  audio::AudioStore store{folder.path(), voices::LibraryFolder{}};
  std::shared_ptr<audio::testing::StoreTakes> takes = std::make_shared<audio::testing::StoreTakes>(store);
  std::string wav;  // the chapter's PCM, for the command-line encoders
  double seconds = 0;
};

// Cuts each line's take from one clip of speech, keeps it in the store, then reads it back
// decoded. The section for the renderer and the PCM for the tools grow in the same loop, so both
// describe the same chapter.
void fill(Chapter& c) {
  const auto clip = voices::testing::speechAt24k(c.folder.path().string(), 60.0);
  const auto lineSamples = static_cast<std::size_t>(kWordsPerLine * kSecondsPerWord * kRate);
  std::vector<float> pcm;
  for (int line = 0; line * kWordsPerLine < kWords; ++line) {
    const std::string text = "Line " + std::to_string(line) + " of the long chapter, fifteen words or so.";
    const std::size_t from = (static_cast<std::size_t>(line) * 7919 * 24) % (clip.size() - lineSamples);
    const std::vector<float> take(clip.begin() + static_cast<std::ptrdiff_t>(from),
                                  clip.begin() + static_cast<std::ptrdiff_t>(from + lineSamples));
    platform::testing::waitUntilDone(c.takes->keep(text, std::nullopt, voices::VoiceAudio(take, kRate), 1));
    c.section.lines.push_back({text, std::nullopt, 0.35});
    // The tools get the decoded takes and the pauses, as the renderer sends them.
    const auto decoded = platform::testing::waitUntilDone(c.takes->find(text, std::nullopt));
    pcm.insert(pcm.end(), decoded->samples().begin(), decoded->samples().end());
    // Adds 8,400 zero samples, matching the 0.35 given to the section's line above.
    pcm.insert(pcm.end(), static_cast<std::size_t>(0.35 * kRate), 0.0F);
  }
  // Taken from the decoded length, pauses included, and before pcm is moved away below.
  c.seconds = static_cast<double>(pcm.size()) / kRate;
  c.wav = (c.folder.path() / "chapter.wav").string();
  voices::testing::writeFile(c.wav, voices::VoiceAudio(std::move(pcm), kRate).toWav());
}

const Chapter& chapter() {
  static Chapter made;
  // The static's initialiser runs fill() once, on the first call; later calls from either
  // benchmark reuse the same chapter.
  static const bool filled = (fill(made), true);
  (void)filled;
  return made;
}

// Divides the chapter's length by the time taken: 2,100 seconds of audio made in 21 seconds gives
// 100.
void report(benchmark::State& state, double seconds) {
  state.counters["audio_s"] = chapter().seconds;
  state.counters["x_realtime"] = chapter().seconds / seconds;
}

void BM_AudiobookChapter(benchmark::State& state) {
  const auto format = static_cast<audio::AudiobookFormat>(state.range(0));
  // Fetched before the loop, so that building the chapter stays outside the measured time.
  const auto& c = chapter();
  audio::AudiobookRenderer renderer(std::make_shared<NoEngine>(), c.takes, {}, voices::LibraryFolder{});
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    audio::AudiobookRequest request{{c.section},
                                    "Ann Lee",
                                    "Bench",
                                    (c.folder.path() / "out").string(),
                                    1.0,
                                    format,
                                    audio::AudiobookLayout::single};
    auto rendering = renderer.render(std::move(request), {}, [](int, int, const std::string&) {});
    platform::testing::waitUntilDone(rendering, std::chrono::minutes(30));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The benchmark is registered with UseManualTime, so this value is what gets reported as its
    // time.
    state.SetIterationTime(took.count());
    report(state, took.count());
  }
  state.SetLabel(audio::audiobookFormatLabel(format));
}
BENCHMARK(BM_AudiobookChapter)
    ->Arg(static_cast<int>(audio::AudiobookFormat::flac))
    ->Arg(static_cast<int>(audio::AudiobookFormat::opus))
    ->Arg(static_cast<int>(audio::AudiobookFormat::mp3))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_CommandLineEncoder(benchmark::State& state) {
  const auto& c = chapter();
  const std::string out = (c.folder.path() / "tool").string();
  const std::string in = quoted(c.wav);
  // The order must match names below, as one index picks from both. The first two commands write
  // the same .flac path, which is why flac is given -f to overwrite it.
  const std::string commands[] = {
      "sox " + in + " " + quoted(out + ".flac"),
      "flac -5 -s -f -o " + quoted(out + ".flac") + " " + in,
      "opusenc --quiet --bitrate 32 " + in + " " + quoted(out + ".opus"),
      "lame --quiet -m m -b 64 -q 2 " + in + " " + quoted(out + ".mp3"),
  };
  const char* names[] = {"sox to FLAC", "flac -5", "opusenc --bitrate 32", "lame -m m -b 64 -q 2"};
  const std::string& command = commands[state.range(0)];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A non-zero status marks the run as failed and shows the tool's own output as the reason. The
    // time covers starting the process and reading the WAV file as well as encoding.
    if (const auto done = run(command); done.status != 0) state.SkipWithError(done.output.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    report(state, took.count());
  }
  state.SetLabel(names[state.range(0)]);
}
// The range 0 to 3 covers the four commands; a fifth would need a wider range and a name.
BENCHMARK(BM_CommandLineEncoder)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
