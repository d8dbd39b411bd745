// Decoding and encoding of large documents, as when a project search reads
// every file of the draft, the editor opens a long chapter or a save reads
// its file back; encoding one again block by block after a paragraph
// changed, beside encoding it whole, as the journal does while the author
// types; and the UTF-8 to UTF-16 conversion under both decoders.
#include "codec_text.hpp"
#include "tavro_format/block_encoder.hpp"
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/markdown_codec.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tavro::format;
using Kind = ParagraphKind;

constexpr int paragraphCount = 2000;
constexpr int wordsPerParagraph = 100;  // 200,000 words

const char16_t* const vocabulary[] = {u"river", u"stone",  u"lantern", u"quiet",  u"harbour", u"window", u"morning",
                                      u"salt",  u"letter", u"orchard", u"bridge", u"ember",   u"café",   u"don’t"};

// A deterministic sequence of words, a few of them accented or curly.
class Words {
 public:
  std::u16string next() {
    state_ = state_ * 1103515245u + 12345u;
    return vocabulary[(state_ >> 16) % std::size(vocabulary)];
  }
  std::u16string sentence(int words) {
    std::u16string text;
    for (int w = 0; w < words; ++w) {
      if (w) text += u' ';
      text += next();
    }
    return text;
  }

 private:
  unsigned state_ = 1;
};

std::string paragraphId(int i) {
  char id[8];
  std::snprintf(id, sizeof id, "%06x", i + 1);
  return id;
}

// Prose with a heading every 50 paragraphs and some italic and bold words.
DocumentText prose() {
  Words words;
  std::vector<Paragraph> paragraphs;
  for (int p = 0; p < paragraphCount; ++p) {
    if (p % 50 == 0) {
      paragraphs.emplace_back(paragraphId(p), std::vector<Run>{Run{words.sentence(4)}}, Kind::heading2);
      continue;
    }
    std::vector<Run> runs{Run{words.sentence(wordsPerParagraph / 2) + u" "}, Run{words.sentence(3), true},
                          Run{u" " + words.sentence(wordsPerParagraph / 2 - 6) + u" "},
                          Run{words.sentence(3), false, true}};
    paragraphs.emplace_back(paragraphId(p), std::move(runs));
  }
  return DocumentText(std::move(paragraphs));
}

// Scenes of a heading, action and a few exchanges of dialogue.
DocumentText script() {
  Words words;
  std::vector<Paragraph> paragraphs;
  const auto add = [&](Kind kind, std::u16string text) {
    paragraphs.emplace_back(paragraphId(static_cast<int>(paragraphs.size())), std::vector<Run>{Run{std::move(text)}},
                            kind);
  };
  while (paragraphs.size() < paragraphCount * 4) {
    add(Kind::sceneHeading, u"INT. HARBOUR - NIGHT");
    add(Kind::action, words.sentence(40));
    for (int exchange = 0; exchange < 4; ++exchange) {
      add(Kind::character, exchange % 2 ? u"MARA" : u"TOBIAS");
      if (exchange == 1) add(Kind::parenthetical, u"quietly");
      add(Kind::dialogue, words.sentence(20));
    }
    add(Kind::transition, u"CUT TO:");
  }
  return DocumentText(std::move(paragraphs));
}

std::string withCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void reportBytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void MarkdownDecode(benchmark::State& state) {
  const std::string text = markdown::encode(prose());
  for (auto _ : state) benchmark::DoNotOptimize(markdown::decode(text));
  reportBytes(state, text);
}
BENCHMARK(MarkdownDecode)->Unit(benchmark::kMillisecond);

void MarkdownDecodeWithCrlf(benchmark::State& state) {
  const std::string text = withCrlf(markdown::encode(prose()));
  for (auto _ : state) benchmark::DoNotOptimize(markdown::decode(text));
  reportBytes(state, text);
}
BENCHMARK(MarkdownDecodeWithCrlf)->Unit(benchmark::kMillisecond);

// A file another editor wrote, without ids, where one line comes again and
// again (a scene break between short scenes, a dialogue of "Yes." and "No.").
void MarkdownDecodeOfARepeatedLineWithoutIds(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "* * *\n\n";
  for (auto _ : state) benchmark::DoNotOptimize(markdown::decode(text));
  reportBytes(state, text);
}
BENCHMARK(MarkdownDecodeOfARepeatedLineWithoutIds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Plain prose, a run of plain words a paragraph, as most novels are.
DocumentText plainProse() {
  Words words;
  std::vector<Paragraph> paragraphs;
  for (int p = 0; p < paragraphCount; ++p) {
    paragraphs.emplace_back(paragraphId(p), std::vector<Run>{Run{words.sentence(wordsPerParagraph)}});
  }
  return DocumentText(std::move(paragraphs));
}

// The file as another editor writes it: no comment, no note of an id.
std::string withoutIds(const std::string& file, std::string_view open, std::string_view close) {
  std::string out;
  out.reserve(file.size());
  std::size_t copied = 0;
  for (std::size_t at = file.find(open); at != std::string::npos; at = file.find(open, copied)) {
    out.append(file, copied, at - copied);
    copied = file.find(close, at) + close.size();
  }
  out.append(file, copied);
  return out;
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Reads the same document's file with its ids and without, in turns, and
// gives the median of each and their ratio: a file without ids draws an id
// for each paragraph, which should cost about what reading one does.
template <typename Read>
void readWithAndWithoutIds(benchmark::State& state, const std::string& with, const std::string& without, Read&& read) {
  std::vector<double> withMs, withoutMs;
  const auto timed = [&](const std::string& file) {
    const auto started = std::chrono::steady_clock::now();
    read(file);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  for (auto _ : state) {
    withMs.push_back(timed(with));
    withoutMs.push_back(timed(without));
  }
  state.counters["with_ids_ms"] = median(withMs);
  state.counters["without_ids_ms"] = median(withoutMs);
  state.counters["without_against_with"] = median(withoutMs) / median(withMs);
}

// Arg 0: plain prose; 1: prose with headings and emphasis.
void MarkdownDecodeWithoutIdsAgainstWithIds(benchmark::State& state) {
  const std::string with = markdown::encode(state.range(0) == 0 ? plainProse() : prose());
  const std::string without = withoutIds(with, " <!-- p:", " -->");
  readWithAndWithoutIds(state, with, without,
                        [](const std::string& file) { benchmark::DoNotOptimize(markdown::decode(file)); });
}
BENCHMARK(MarkdownDecodeWithoutIdsAgainstWithIds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(41);

void FountainDecodeWithoutIdsAgainstWithIds(benchmark::State& state) {
  const std::string with = fountain::encode(script());
  const std::string without = withoutIds(with, " [[p:", "]]");
  readWithAndWithoutIds(state, with, without,
                        [](const std::string& file) { benchmark::DoNotOptimize(fountain::decode(file)); });
}
BENCHMARK(FountainDecodeWithoutIdsAgainstWithIds)->Unit(benchmark::kMillisecond)->Iterations(41);

// The lines of plain prose as a project search reads them, without
// decoding; without ids, each line's id is drawn from its bytes.
void MarkdownPlainLinesWithoutIdsAgainstWithIds(benchmark::State& state) {
  const std::string with = markdown::encode(plainProse());
  const std::string without = withoutIds(with, " <!-- p:", " -->");
  std::vector<markdown::PlainLine> lines;
  std::size_t read = 0;
  readWithAndWithoutIds(state, with, without, [&](const std::string& file) {
    read += markdown::readPlainLines(file, lines) ? 1 : 0;
    benchmark::DoNotOptimize(lines.data());
  });
  state.counters["files_read_as_lines"] = static_cast<double>(read) / static_cast<double>(2 * state.iterations());
}
BENCHMARK(MarkdownPlainLinesWithoutIdsAgainstWithIds)->Unit(benchmark::kMillisecond)->Iterations(41);

void MarkdownEncode(benchmark::State& state) {
  const DocumentText document = prose();
  for (auto _ : state) benchmark::DoNotOptimize(markdown::encode(document));
}
BENCHMARK(MarkdownEncode)->Unit(benchmark::kMillisecond);

void FountainDecode(benchmark::State& state) {
  const std::string text = fountain::encode(script());
  for (auto _ : state) benchmark::DoNotOptimize(fountain::decode(text));
  reportBytes(state, text);
}
BENCHMARK(FountainDecode)->Unit(benchmark::kMillisecond);

void FountainEncode(benchmark::State& state) {
  const DocumentText document = script();
  for (auto _ : state) benchmark::DoNotOptimize(fountain::encode(document));
}
BENCHMARK(FountainEncode)->Unit(benchmark::kMillisecond);

// Each encoding after one paragraph midway was edited (a new object for it,
// as the editor makes), the others' bytes kept from the encoding before.
void encodeAfterEachEdit(benchmark::State& state, const DocumentText& document, const std::string& path) {
  SharedParagraphs shared;
  for (const Paragraph& paragraph : document.paragraphs())
    shared.push_back(std::make_shared<const Paragraph>(paragraph));
  BlockEncoder encoder;
  benchmark::DoNotOptimize(encoder.encode(path, shared));
  const std::size_t middle = shared.size() / 2 + 1;
  const Paragraph original = *shared[middle];
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    shared[middle] =
        std::make_shared<const Paragraph>(typed ? original.withRuns({Run{original.plainText() + u"x"}}) : original);
    benchmark::DoNotOptimize(encoder.encode(path, shared));
  }
}

void MarkdownBlocksAfterAnEdit(benchmark::State& state) { encodeAfterEachEdit(state, prose(), "text/a.md"); }
BENCHMARK(MarkdownBlocksAfterAnEdit)->Unit(benchmark::kMillisecond);

void FountainBlocksAfterAnEdit(benchmark::State& state) { encodeAfterEachEdit(state, script(), "text/a.fountain"); }
BENCHMARK(FountainBlocksAfterAnEdit)->Unit(benchmark::kMillisecond);

void Utf8ToUtf16(benchmark::State& state) {
  const std::string text = markdown::encode(prose());
  for (auto _ : state) benchmark::DoNotOptimize(codec_text::toUtf16(text));
  reportBytes(state, text);
}
BENCHMARK(Utf8ToUtf16)->Unit(benchmark::kMillisecond);

void Utf16ToUtf8(benchmark::State& state) {
  const std::u16string text = codec_text::toUtf16(markdown::encode(prose()));
  for (auto _ : state) benchmark::DoNotOptimize(tavro::platform::toUtf8(text));
}
BENCHMARK(Utf16ToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
