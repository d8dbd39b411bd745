#include <tavro_voice_grammar/flat_doc.hpp>
#include <tavro_voice_grammar/parser.hpp>

#include <benchmark/benchmark.h>

#include <string>

// Targets: one utterance parsed and formatted well under 1 ms; a spoken
// edit of a 100,000-character chapter within one 16 ms frame.
namespace {

using namespace tavro::voice;

const GrammarConfig& config() {
  static const GrammarConfig c;
  return c;
}

void parseDictation(benchmark::State& state) {
  const TextContext context{u"She looked up from the letter."};
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseUtterance(u"open quote you came back comma after all question mark close quote",
                                            config(), context, GrammarState{}));
  }
}
BENCHMARK(parseDictation);

void parseCommand(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        parseUtterance(u"edit replace the old mill with the new house", config(), TextContext{}, GrammarState{}));
  }
}
BENCHMARK(parseCommand);

void parseNearMiss(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseUtterance(u"edit go to synopsys", config(), TextContext{}, GrammarState{}));
  }
}
BENCHMARK(parseNearMiss);

// A chapter of about 100,000 characters in paragraphs, with a dotted
// capital I now and then so that finding folds case the slow way too.
FlatDoc chapter() {
  std::u16string text;
  while (text.size() < 100000) {
    text +=
        u"The mill stood by the river. İt had stood there for a hundred years, and nobody remembered who "
        u"built it.\n";
  }
  text += u"At the end the old mill burnt down.";
  return FlatDoc{text, static_cast<int>(text.size()), {}, {}};
}

void applyEdit(benchmark::State& state, const Command& command) {
  const auto doc = chapter();
  for (auto _ : state) benchmark::DoNotOptimize(applyCommand(doc, command, std::nullopt, u"#"));
}
BENCHMARK_CAPTURE(applyEdit, replaceNearest, Command{Replace{u"old mill", u"new house"}});
BENCHMARK_CAPTURE(applyEdit, selectFarBack, Command{Select{u"nobody knew"}});
BENCHMARK_CAPTURE(applyEdit, deleteSentence, Command{DeleteUnit{TextUnit::sentence}});
BENCHMARK_CAPTURE(applyEdit, newParagraph, Command{NewParagraph{}});

}  // namespace

BENCHMARK_MAIN();
