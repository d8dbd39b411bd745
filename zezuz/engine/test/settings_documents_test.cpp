/*
 * Checks the settings compiled into the engine and the functions that work from them: language
 * lookup, generation defaults, the output limiter and the handling of short texts. The parsers are
 * also given edited copies of the embedded documents, to show what they refuse and what they
 * tolerate. The short text tests share the one parsed settings object, whose silence weights
 * decide which frames count as silent and so where ShortTextCut ends the speech.
 */
#include "embedded_documents.h"
#include "generation_settings.h"
#include "language_table.h"
#include "short_text.h"
#include "short_text_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace tavro::zezuz {
namespace {

TEST(LanguageTable, MapsRequestLanguagesToNormaliserLanguages) {
  const LanguageTable& table = language_table();
  ASSERT_EQ(table.entries.size(), 44u);
  EXPECT_EQ(table.codes.front(), "en_us");
  EXPECT_EQ(table.codes.back(), "vi");
  ASSERT_EQ(table.espeak_voices.size(), 27u);
  EXPECT_EQ(table.espeak_voices.front().voice, "en-us");
  EXPECT_EQ(table.espeak_voices.back().lexicon, "hin");
  const std::pair<const char*, const char*> known[] = {{"en_us", "en"}, {"en_gb", "en"}, {"no", "nb"}, {"cmn", "zh"},
                                                       {"pt_br", "pt"}, {"fr_fr", "fr"}, {"de", "de"}};
  for (const auto& [code, nemo] : known) {
    const LanguageEntry* entry = find_language(table, code);
    ASSERT_NE(entry, nullptr) << code;
    EXPECT_EQ(entry->nemo, nemo);
  }
  // The lookup is exact: case, a hyphen for the underscore or a leading space makes a code
  // unknown, and the caller gets null instead of a default language.
  for (const char* unknown : {"EN_US", "en-us", " en_us", "yue", "isl", ""}) {
    EXPECT_EQ(find_language(table, unknown), nullptr) << unknown;
  }
}

TEST(LanguageTable, IsReadOnceForAllThreads) {
  std::vector<const LanguageTable*> seen(4);
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, so the references stay valid and each
  // thread writes only its own element.
  for (auto& s : seen) threads.emplace_back([&s] { s = &language_table(); });
  for (auto& t : threads) t.join();
  for (const LanguageTable* s : seen) EXPECT_EQ(s, seen[0]);
}

TEST(GenerationSettings, ReadsTheCompiledInDefaults) {
  const GenerationSettings& s = generation_settings();
  EXPECT_EQ(s.sample_rate, 44100);
  EXPECT_FLOAT_EQ(s.temperature, 0.75f);
  EXPECT_EQ(s.topk, 80);
  EXPECT_EQ(s.silence_prefill_default, 3);
  EXPECT_EQ(s.silence_prefill_max, 30);
  EXPECT_EQ(s.reference_max_frames, 900);
  EXPECT_TRUE(s.stream_first_chunk_only);
  EXPECT_DOUBLE_EQ(s.output_limit_dbfs, -1.0);
}

TEST(GenerationSettings, ScopeFlagIsTrueOnlyForFirst) {
  std::string doc(generation_document());
  // The match includes both quotation marks, hence the 7 characters replaced below. Each
  // replacement works on a fresh copy, so doc keeps its original text.
  const size_t at = doc.find("\"first\"");
  ASSERT_NE(at, std::string::npos);
  EXPECT_FALSE(parse_generation_settings(std::string(doc).replace(at, 7, "\"all\"")).stream_first_chunk_only);
  EXPECT_FALSE(parse_generation_settings(std::string(doc).replace(at, 7, "\"First\"")).stream_first_chunk_only);
  EXPECT_THROW(parse_generation_settings("[]"), std::exception);
}

TEST(OutputLimiter, BendsOnlySamplesAboveTheKnee) {
  const float inf = std::numeric_limits<float>::infinity();
  // The knee k is -1 dBFS, about 0.89125, and a sample exactly on it passes unchanged. The
  // expected values above it follow k + (1 - k) * tanh((x - k) / (1 - k)): 1.0 gives 0.89125 +
  // 0.10875 * 0.76159 = 0.97407. At 2.0 the result already rounds to 1.
  std::vector<float> s{0.5f, -0.8912509f, 0.95f, -0.95f, 1.0f, 2.0f, inf, -inf, std::nanf("")};
  apply_output_limiter(s.data(), s.size());
  EXPECT_EQ(s[0], 0.5f);
  EXPECT_EQ(s[1], -0.8912509f);
  EXPECT_NEAR(s[2], 0.94488f, 1e-5f);
  EXPECT_NEAR(s[3], -0.94488f, 1e-5f);
  EXPECT_NEAR(s[4], 0.97407f, 1e-5f);
  EXPECT_EQ(s[5], 1.0f);
  EXPECT_EQ(s[6], 1.0f);
  EXPECT_EQ(s[7], -1.0f);
  EXPECT_TRUE(std::isnan(s[8]));
}

TEST(OutputLimiter, ClipsHardWithAKneeAtFullScale) {
  std::vector<float> s{0.99f, 1.5f, -3.0f};
  // 0 dBFS puts the knee at 1.0, which leaves no room for a bend, so larger samples go straight to
  // full scale.
  apply_output_limiter(s.data(), s.size(), limiter_curve(0.0));
  EXPECT_EQ(s, (std::vector<float>{0.99f, 1.0f, -1.0f}));
  apply_output_limiter(nullptr, 0);
}

TEST(ShortTextSettings, DecodesTheSilenceWeights) {
  const ShortTextSettings& s = short_text_settings();
  // 10 codebooks of 4096 codes, one weight each; codebook k starts at k * 4096, as the sum below
  // indexes it.
  ASSERT_EQ(s.silence_weights.size(), 40960u);
  EXPECT_EQ(s.fillers.size(), 44u);
  EXPECT_EQ(s.fillers.at("en_us"), s.fillers.at("en_gb"));
  EXPECT_EQ(s.fillers.count("EN_US") + s.fillers.count("yue") + s.fillers.count(""), 0u);
  EXPECT_EQ(s.pause_marker, "\xEE\x80\x84");
  // Each codebook's greatest weight sits at its documented code.
  const int32_t best[] = {1938, 1599, 3465, 3090, 1267, 2914, 93, 3586, 1544, 1337};
  EXPECT_TRUE(is_silent_frame(s, best, 10));
  int64_t sum = 0;
  for (int k = 0; k < 10; ++k) sum += s.silence_weights[k * 4096 + best[k]];
  EXPECT_EQ(sum, 633);
  int32_t with_end[10];
  std::copy(std::begin(best), std::end(best), with_end);
  // Valid codes are 0 to 4095. In the flat table 4096 would land on the next codebook's first
  // weight and -1 on the previous one's last, so a frame with such a code must be rejected, not
  // looked up.
  for (const int32_t bad : {4096, -1}) {
    with_end[4] = bad;
    EXPECT_FALSE(is_silent_frame(s, with_end, 10));
  }
}

std::string parse_error(const std::string& doc) {
  try {
    parse_short_text_settings(doc);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ShortTextSettings, RefusesDamagedWeights) {
  const std::string doc(short_text_document());
  // The 12 characters skipped are the key, colon, space and opening quote, so at is the first
  // base64 character. The search depends on exactly this spacing in the document.
  const size_t at = doc.find("\"weights\": \"") + 12;
  // The first entry is a JSON escape that reaches the decoder as a line break; the other two
  // belong to the URL-safe base64 alphabet, which is not accepted.
  for (const char* bad : {"\\n", "-", "_"}) {
    EXPECT_EQ(parse_error(std::string(doc).insert(at + 8, bad)), "short_text.json: invalid base64 in silence.weights")
        << bad;
  }
  EXPECT_EQ(parse_error(std::string(doc).insert(at + 8, "=")),
            "short_text.json: silence.weights is not n_codebooks x codebook_size int8");
  // Without its final padding the text decodes to the same bytes.
  std::string unpadded = doc;
  // 40960 bytes are 13653 groups of three and one byte over, which is why the text ends in two
  // padding characters.
  unpadded.erase(unpadded.find("==\""), 2);
  EXPECT_EQ(parse_short_text_settings(unpadded).silence_weights, short_text_settings().silence_weights);
}

TEST(ShortText, CountsWordsBetweenAsciiWhiteSpace) {
  EXPECT_EQ(count_words(""), 0);
  EXPECT_EQ(count_words(" \t\n"), 0);
  EXPECT_EQ(count_words("one"), 1);
  EXPECT_EQ(count_words(" one\vtwo\r\n"), 2);
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xA0
  // escape.
  EXPECT_EQ(count_words("a\xC2\xA0"
                        "b"),
            1);  // bytes from 0x80 never separate words
}

TEST(ShortText, EndsTheTextBeforeItsFiller) {
  const ShortTextSettings& s = short_text_settings();
  // Here the pause marker alone joins text and filler. The calls below, with 1 and 0, end the
  // sentence and start a new line: trailing commas and semicolons give way to a full stop, a
  // question mark stays, and a text with nothing left gets no full stop.
  EXPECT_EQ(extend_short_text("Hello", s, " F.", 6), "Hello\xEE\x80\x84 F.");
  EXPECT_EQ(extend_short_text("Hello, ;", s, " F.", 1), "Hello.\n F.");
  EXPECT_EQ(extend_short_text("Hello?", s, " F.", 0), "Hello?\n F.");
  EXPECT_EQ(extend_short_text(" ,", s, " F.", 0), "\n F.");
}

TEST(ShortText, CutsAtTheFirstOfThreeSilentFramesOrAtTheSixtiethFrame) {
  const ShortTextSettings& s = short_text_settings();
  const int32_t silent[] = {1938, 1599, 3465, 3090, 1267, 2914, 93, 3586, 1544, 1337};
  const int32_t voiced[10] = {};
  ShortTextCut cut(s);
  int32_t j = 0;
  // Silence before three voiced frames does not count.
  for (const int32_t* frame : {silent, silent, voiced, voiced, voiced, silent, silent}) {
    EXPECT_EQ(cut.add_frame(j++, frame, 10), std::nullopt);
  }
  // Frames 5, 6 and 7 are silent, and the third of them triggers the cut. The result is a count of
  // frames to keep, 6, which includes the first silent one; likewise frame 59 below gives 60.
  EXPECT_EQ(cut.add_frame(j, silent, 10), std::optional<int32_t>(j - 1));
  ShortTextCut never_silent(s);
  for (j = 0; j < 59; ++j) EXPECT_EQ(never_silent.add_frame(j, voiced, 10), std::nullopt);
  EXPECT_EQ(never_silent.add_frame(59, voiced, 10), std::optional<int32_t>(60));
}

TEST(ShortText, BudgetsFramesByTextLength) {
  // 2000 reaches a ceiling of 1500, and the flag lowers the budget for 10 from 150 to 71. A first
  // argument above zero is returned as it is here. In the last call the remaining room decides:
  // 300 - 100 - 1 = 199.
  EXPECT_EQ(frame_budget(0, 2000, false, 10, 100000, 10), 1500);
  EXPECT_EQ(frame_budget(0, 10, false, 10, 100000, 10), 150);
  EXPECT_EQ(frame_budget(0, 10, true, 10, 100000, 10), 71);
  EXPECT_EQ(frame_budget(10, 10, false, 10, 100000, 10), 10);
  EXPECT_EQ(frame_budget(0, 500, false, 10, 300, 100), 199);
}

}  // namespace
}  // namespace tavro::zezuz
