/*
 * Times three parts of turning text into spoken audio, with no real speech engine behind them:
 * cutting a chapter into segments, the single stages of read-aloud preparation, and a repeated
 * tick of the prerenderer. The first two share the chapter built by chapterOf, whose speaker id
 * must be the one maraVoice answers for. The third works on a generated project and plugs
 * InstantEngine into the studio's hooks. In all three the inputs are made before the timed loop,
 * so only the call being measured is counted.
 */
#include "tavro/audio/read_aloud/page_ops.hpp"
#include "tavro/audio/read_aloud/read_aloud_text.hpp"
#include "tavro/audio/rendered/audio_segments.hpp"
#include "tavro/audio/voices/voice_libraries.hpp"
#include "tavro/bloc/audio/audio_prerenderer.hpp"

#include "../test/generated_project.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tavro::testing::awaitTask;
namespace audio = tavro::audio;
namespace bloc = tavro::bloc;
namespace format = tavro::format;

// A chapter of about `words` words: paragraphs of five sentences of twelve
// words, every third paragraph opening with a line of dialogue marked for
// a character.
struct Chapter {
  format::DocumentText text;
  // Each span names its paragraph by id, so it holds only for the text built alongside it.
  std::vector<tavro::editor::SpeakerSpan> speakers;
};

// The word count is tested between sentences, so a chapter ends on a whole one: 5000 asked gives
// 417 sentences, 5004 words, in 84 paragraphs, the last with two sentences. The words of the
// dialogue openings are not counted.
Chapter chapterOf(std::size_t words) {
  static const char* const kWords[] = {"the", "rain",  "kept",  "falling",  "on",     "Mara", "and",   "her",
                                       "old", "house", "while", "somebody", "waited", "by",   "river", "quietly"};
  Chapter chapter;
  std::vector<format::Paragraph> paragraphs;
  std::size_t done = 0;
  for (std::size_t p = 0; done < words; ++p) {
    std::string text;
    const bool dialogue = p % 3 == 0;
    if (dialogue) text = "\u201CCome in out of the rain,\u201D she said. ";
    for (int s = 0; s < 5 && done < words; ++s) {
      std::string sentence;
      // The start shifts with paragraph and sentence so that neighbours differ: p = 1, s = 2
      // starts at 11, "somebody", and wraps past 15 to "the".
      for (int w = 0; w < 12; ++w, ++done) sentence += std::string(w ? " " : "") + kWords[(p * 5 + s * 3 + w) % 16];
      sentence[0] = static_cast<char>(std::toupper(sentence[0]));
      text += sentence + ". ";
    }
    const std::string id = "p" + std::to_string(100000 + p);
    // 26 is the quoted speech with both quotation marks, counted in UTF-16 units as the run stores
    // it. In UTF-8 it would be 30 bytes, so a change to the opening line needs a new count here.
    if (dialogue) chapter.speakers.push_back({id, 0, 26, "mara0001"});
    paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{tavro::platform::toUtf16(text)}});
  }
  chapter.text = format::DocumentText(std::move(paragraphs));
  return chapter;
}

std::optional<std::string> maraVoice(const std::string& who) {
  return who == "mara0001" ? std::optional<std::string>("maravoice0") : std::nullopt;
}

void BM_SegmentsOfA5000WordChapter(benchmark::State& state) {
  const Chapter chapter = chapterOf(5000);
  // "Mara" is among the chapter's words, so the pronunciation has matches to work on.
  const audio::Pronunciations say(std::vector<tavro::data::Pronunciation>{{"Mara", "Marah"}});
  std::size_t segments = 0;
  for (auto _ : state) {
    const auto made =
        audio::segmentsOf(chapter.text, {}, "narrator00", say, u"\u2042", chapter.speakers, {}, maraVoice);
    segments = made.size();
    benchmark::DoNotOptimize(made);
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_SegmentsOfA5000WordChapter)->Unit(benchmark::kMillisecond);

// The read-aloud preparation on a 10,000-word chapter, one function at a time.
void BM_ReadAloudPreparationOf10000Words(benchmark::State& state) {
  // Each stage's result feeds the next, and all are made once here, so a case times its own
  // function alone.
  const Chapter chapter = chapterOf(10000);
  const auto ops = audio::pageOps(chapter.text, u"\u2042", chapter.speakers, {});
  const auto sentences = audio::sentencesOf(*ops);
  const auto merged = audio::keepMarksWhole(*ops, sentences);
  const std::function<std::optional<std::string>(const std::string&)> lookup = maraVoice;
  const auto pieces = audio::voicedPieces<std::string>(*ops, merged, "narrator00", {}, {}, lookup, nullptr);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: benchmark::DoNotOptimize(audio::sentencesOf(*ops)); break;
      case 1: benchmark::DoNotOptimize(audio::keepMarksWhole(*ops, sentences)); break;
      case 2:
        benchmark::DoNotOptimize(audio::voicedPieces<std::string>(*ops, merged, "narrator00", {}, {}, lookup, nullptr));
        break;
      case 3: benchmark::DoNotOptimize(audio::groupPieces(pieces, merged)); break;
      default:
        for (const auto& sentence : merged) benchmark::DoNotOptimize(audio::spokenPart(sentence.text));
    }
  }
  state.counters["pieces"] = static_cast<double>(pieces.size());
  // The labels follow the order of the switch and are indexed by the same argument; a further case
  // needs a label here and a wider DenseRange, or the index runs past the array.
  state.SetLabel(
      std::array{"sentencesOf", "keepMarksWhole", "voicedPieces", "groupPieces", "spokenPart"}[state.range(0)]);
}
BENCHMARK(BM_ReadAloudPreparationOf10000Words)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// An engine that answers at once with a few samples.
class InstantEngine : public tavro::voices::VoiceEngine {
 public:
  tavro::platform::Task<tavro::voices::VoiceAudio> speak(std::string, tavro::voices::VoiceReference, int, std::string,
                                                         std::optional<tavro::voices::VoiceCancel>) override {
    // 480 samples at 24000 a second are 20 ms of audio, whatever the text.
    co_return tavro::voices::VoiceAudio(std::vector<float>(480, 0.1f), 24000);
  }
  // Not a coroutine, so it throws at the call itself and not when a task is awaited.
  tavro::platform::Task<tavro::voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw tavro::voices::VoiceEngineException("No designs here.");
  }
  tavro::platform::Task<void> releaseDesign() override { co_return; }
  tavro::platform::Task<void> close() override { co_return; }
};

// A tick once a 100,000-word project has all its audio: it ends at the stamp.
void BM_PrerendererTickOnAnUnchangedProject(benchmark::State& state) {
  tavro::testing::GeneratedLibrary library;
  library.create("Long", format::ProjectType::novel);
  // 20 chapters of 10 scenes of 500 words make the 100,000.
  tavro::testing::generateManuscript(*library.session, {20, 10, 500, false});
  audio::BuiltinVoices::setHere([] { return true; });
  tavro::platform::testing::TempFolder support;
  audio::VoiceLibraries libraries(support.path(), *library.session, tavro::platform::systemClock());
  bloc::PrerenderStudio studio;
  auto engine = std::make_shared<InstantEngine>();
  studio.libDir = [] { return std::optional<std::string>(""); };
  studio.canSpeak = [] { return true; };
  studio.systemVoiceChosen = [] { return false; };
  studio.codecsPresent = [] { return true; };
  studio.engine = [engine]() -> std::shared_ptr<tavro::voices::VoiceEngine> { return engine; };
  studio.isLoaded = [](const std::optional<std::string>&) { return true; };
  studio.audioOut = [] { return nullptr; };
  bloc::AudioPrerenderer prerenderer(
      libraries, *library.session,
      [] {
        return bloc::PrerenderSettings{true, 1.0};
      },
      studio, tavro::platform::systemClock(), [] { return std::optional<std::string>(); });
  prerenderer.startNow();
  // The first tick does the rendering and is waited for untimed, so the loop below meets a project
  // with nothing left to render.
  tavro::platform::testing::waitUntilDone(prerenderer.tick(), std::chrono::minutes(10));
  for (auto _ : state) tavro::platform::testing::waitUntilDone(prerenderer.tick());
  int segments = 0;
  for (const auto& [id, scene] : prerenderer.state().scenes) segments += scene.total;
  state.counters["segments"] = segments;
  awaitTask(prerenderer.close());
  // The setting is static and would outlast this function, so it is switched off again.
  audio::BuiltinVoices::setHere([] { return false; });
}
// A fixed count makes the library call the function once, instead of repeating the costly setup
// while it searches for an iteration count.
BENCHMARK(BM_PrerendererTickOnAnUnchangedProject)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
