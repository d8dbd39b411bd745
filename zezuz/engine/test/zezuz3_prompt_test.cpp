/*
 * Builds prompts from text, conditions, a speaker embedding or reference codes, and silence, then
 * checks the row layout and the refusal messages. prompt_model gives a model description with no
 * weights, and most tests pass it to zezuz3_build_prompt; the last one calls the lookups on it
 * directly. A prompt is a table of 11 columns, ten codes and a text id, with the speaker or
 * reference prefix first, then conditions, text and silence. The speaker CFG prompt and the
 * conditioning check both work on a prompt that has already been built.
 */
#include "backbone_generator.h"
#include "text_tokenisation.h"
#include "zezuz3/prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tavro::zezuz {
namespace {

// Pad of the ten code columns, while kTextPad is the pad of the text column. A row with pads in
// all 11 cells stands for an embedding and must be claimed as a speaker or condition row.
constexpr int32_t kPad = 4097;
constexpr int32_t kTextPad = 8196;
// Ten different codes, one per codebook, so a code in the wrong column shows up.
const std::vector<int32_t> kSilence = {11, 22, 33, 44, 55, 66, 77, 88, 99, 111};

// The fields prompts read, as a generated file sets them; "hello" tokenises
// to begin, "he", "ll", "o", end: five ids.
Zezuz3Model prompt_model() {
  Zezuz3Model m;
  m.n_codebooks = 10;
  m.codebook_size = 4096;
  m.eoa_id = 4096;
  m.audio_pad_id = kPad;
  m.text_vocab = kTextPad;
  // Leaves room for the longest accepted reference: 900 frames take 909 rows with the delay, and 3
  // conditions and 5 text ids make 917.
  m.context_length = 1000;
  m.speaker_embedding_length = 4;
  m.condition_count = 3;
  m.condition_bucket_counts = {8, 8, 8};
  m.condition_names = {"loudness", "fmax", "speaking_rate"};
  // Just loudness has edges, two of them, which split its values into three buckets.
  m.condition_edges = {{0.25f, 0.5f}, {}, {}};
  m.silence_frame = kSilence;
  std::string error;
  // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this function must
  // return a model.
  EXPECT_TRUE(read_tokenizer_json(m.tokenizer, testing::generated_tokenizer_json(), 4, 2, 3, error)) << error;
  return m;
}

// Column 10 is the text id; columns 0 to 9 are the codes.
int32_t cell(const Zezuz3Prompt& p, int32_t row, int32_t column) { return p.rows[row * 11 + column]; }

std::vector<int32_t> codes_of(const Zezuz3Prompt& p, int32_t row) {
  return {p.rows.begin() + row * 11, p.rows.begin() + row * 11 + 10};
}

std::vector<int32_t> pad_codes_with(std::initializer_list<std::pair<int, int32_t>> set) {
  // Starts from ten pads, so a test names just the cells that differ, and {} stands for a row
  // without codes.
  std::vector<int32_t> codes(10, kPad);
  for (auto [column, code] : set) codes[column] = code;
  return codes;
}

TEST(BackbonePrompt, RefusesBadRequestsWithTheirMessages) {
  const float speaker[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  const float bad_speaker[4] = {0.1f, NAN, 0.3f, 0.4f};
  // Enough for one frame more than the 900 accepted, at ten codes per frame.
  static const std::vector<int32_t> frames(901 * 10, 7);
  // The tenth code is the model's eoa_id, which a reference may not contain.
  static const std::vector<int32_t> eoa_frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 4096};
  struct Case {
    const char* name;
    // Gets a default request and a fresh model and changes what the case is about.
    std::function<void(Zezuz3PromptRequest&, Zezuz3Model&)> set;
    std::string text;
    std::string error;  // empty: the prompt is built
  };
  // The first case gives codes without a frame count, which is refused on its own too, so it also
  // fixes which message comes first. Limits are tried on both sides: 900 and 901 reference frames,
  // 30 and 31 silence frames, buckets 8 and 9.
  const Case cases[] = {
      {"speaker and reference codes",
       [&](auto& r, auto&) {
         r.speaker_embedding = speaker;
         r.reference_codes = frames.data();
       },
       "hello", "a speaker embedding and a reference prefix are mutually exclusive"},
      {"reference frames 901",
       [&](auto& r, auto&) {
         r.reference_codes = frames.data();
         r.reference_frames = 901;
       },
       "hello", "invalid reference-code prefix"},
      {"reference frames 900",
       [&](auto& r, auto&) {
         r.reference_codes = frames.data();
         r.reference_frames = 900;
       },
       "hello", ""},
      {"frames without codes", [](auto& r, auto&) { r.reference_frames = 2; }, "hello",
       "invalid reference-code prefix"},
      {"codes without frames", [&](auto& r, auto&) { r.reference_codes = frames.data(); }, "hello",
       "invalid reference-code prefix"},
      {"negative frames",
       [&](auto& r, auto&) {
         r.reference_codes = frames.data();
         r.reference_frames = -1;
       },
       "hello", "invalid reference-code prefix"},
      {"silence 31", [](auto& r, auto&) { r.silence_frames = 31; }, "hello", "silence prefill must be 0..30 frames"},
      {"silence -1", [](auto& r, auto&) { r.silence_frames = -1; }, "hello", "silence prefill must be 0..30 frames"},
      {"silence 30", [](auto& r, auto&) { r.silence_frames = 30; }, "hello", ""},
      {"speaker not finite", [&](auto& r, auto&) { r.speaker_embedding = bad_speaker; }, "hello",
       "speaker embedding contains a non-finite value"},
      {"two conditions",
       [](auto& r, auto&) {
         r.condition_values = {5, 2};
       },
       "hello", "expected 3 condition buckets"},
      {"unknown bucket",
       [](auto& r, auto&) {
         r.condition_values = {8, 0, 7};
       },
       "hello", ""},
      {"bucket past unknown",
       [](auto& r, auto&) {
         r.condition_values = {9, 0, 0};
       },
       "hello", "condition bucket 9 for loudness outside 0..7 (8 = unknown)"},
      {"negative bucket",
       [](auto& r, auto&) {
         r.condition_values = {0, -1, 0};
       },
       "hello", "condition bucket -1 for fmax outside 0..7 (8 = unknown)"},
      {"end-of-audio in the reference",
       [&](auto& r, auto&) {
         r.reference_codes = eoa_frames.data();
         r.reference_frames = 1;
       },
       "hello", "reference contains a nonordinary audio code"},
      // 3 conditions + 5 ids + 2 silence rows.
      {"one row past the context",
       [](auto& r, auto& m) {
         r.silence_frames = 2;
         m.context_length = 9;
       },
       "hello", "prompt exceeds the 9-position context"},
      {"exactly the context",
       [](auto& r, auto& m) {
         r.silence_frames = 2;
         m.context_length = 10;
       },
       "hello", ""},
      {"start marker the model lacks", [](auto&, auto&) {}, "\xEE\x80\x82hello", "(marker check)"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, because some setters change the context length.
    Zezuz3Model model = prompt_model();
    Zezuz3PromptRequest request;
    c.set(request, model);
    Zezuz3Prompt prompt;
    // A stale value, so that a refused build is seen to reset the prompt and not merely to leave
    // it alone.
    prompt.n_rows = 99;
    std::string error;
    const bool built = zezuz3_build_prompt(model, c.text, request, prompt, &error);
    // The marker message is taken from check_text_markers with the same tokenizer and text, so its
    // wording is not repeated here. The ASSERT below stops if it is empty, since the case would
    // then expect success.
    const std::string expected = c.error == "(marker check)" ? check_text_markers(model.tokenizer, c.text) : c.error;
    ASSERT_FALSE(expected.empty() && c.error == "(marker check)") << c.name;
    EXPECT_EQ(built, expected.empty()) << c.name << ": " << error;
    EXPECT_EQ(error, expected) << c.name;
    if (!built) {
      EXPECT_EQ(prompt.n_rows, 0) << c.name;
      EXPECT_TRUE(prompt.rows.empty()) << c.name;
      EXPECT_EQ(prompt.condition_row, -1) << c.name;
    }
  }
}

TEST(BackbonePrompt, PrintsTheReasonWithoutAnErrorString) {
  const Zezuz3Model model = prompt_model();
  Zezuz3PromptRequest request;
  request.silence_frames = 31;
  Zezuz3Prompt prompt;
  ::testing::internal::CaptureStderr();
  // With a null error pointer the reason goes to stderr, with a prefix and a newline that the
  // string form does not have.
  EXPECT_FALSE(zezuz3_build_prompt(model, "hello", request, prompt, nullptr));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: silence prefill must be 0..30 frames\n");
}

TEST(BackbonePrompt, LaysOutSpeakerConditionsTextAndDelayedSilence) {
  const Zezuz3Model model = prompt_model();
  const float speaker[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  Zezuz3PromptRequest request;
  request.speaker_embedding = speaker;
  request.silence_frames = 3;
  Zezuz3Prompt p;
  std::string error;
  ASSERT_TRUE(zezuz3_build_prompt(model, "hello", request, p, &error)) << error;
  // Row 0 is the speaker, rows 1 to 3 the conditions, rows 4 to 8 the five text ids and rows 9 to
  // 11 the silence.
  EXPECT_EQ(p.n_rows, 12);
  EXPECT_EQ(p.rows.size(), 12u * 11);
  EXPECT_EQ(p.prefix_rows, 1);
  EXPECT_EQ(p.speaker_row, 0);
  EXPECT_EQ(p.speaker_embedding, std::vector<float>(speaker, speaker + 4));
  EXPECT_EQ(p.condition_row, 1);
  // The request names no conditions, so all three get bucket 8, unknown, and still take their
  // rows.
  EXPECT_EQ(p.condition_values, (std::vector<int32_t>{8, 8, 8}));
  EXPECT_EQ(p.silence_rows, 3);
  for (int32_t r = 0; r <= 3; ++r) {
    EXPECT_EQ(codes_of(p, r), pad_codes_with({})) << r;
    EXPECT_EQ(cell(p, r, 10), kTextPad) << r;
  }
  // Begin and end are ids 2 and 3. The token ids between them are shifted by 4, so "he" becomes 27
  // + 4 = 31.
  const int32_t ids[] = {2, 27 + 4, 28 + 4, 14 + 4, 3};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(cell(p, 4 + i, 10), ids[i]) << i;
    EXPECT_EQ(codes_of(p, 4 + i), pad_codes_with({})) << i;
  }
  // Silence is delayed too: codebook k starts k rows later, so row 9 holds one code and row 11
  // three. The other code cells stay pads.
  EXPECT_EQ(codes_of(p, 9), pad_codes_with({{0, 11}}));
  EXPECT_EQ(codes_of(p, 11), pad_codes_with({{0, 11}, {1, 22}, {2, 33}}));
  EXPECT_EQ(cell(p, 11, 10), kTextPad);
  // Three silence rows of ten codes make 30 values. Offset 20 is the last row, with its pads kept.
  const std::vector<int32_t> silence = collect_frame_codes(model, p);
  ASSERT_EQ(silence.size(), 30u);
  EXPECT_EQ(std::vector<int32_t>(silence.begin() + 20, silence.end()), pad_codes_with({{0, 11}, {1, 22}, {2, 33}}));

  Zezuz3Prompt unconditioned;
  // Dropping the one prefix row moves the rest up: 12 rows become 11, the condition row goes from
  // 1 to 0, and the remaining cells are unchanged.
  ASSERT_TRUE(zezuz3_speaker_cfg_prompt(model, p, unconditioned));
  EXPECT_EQ(unconditioned.n_rows, 11);
  EXPECT_EQ(unconditioned.prefix_rows, 0);
  EXPECT_EQ(unconditioned.speaker_row, -1);
  EXPECT_TRUE(unconditioned.speaker_embedding.empty());
  EXPECT_EQ(unconditioned.condition_row, 0);
  EXPECT_EQ(unconditioned.condition_values, (std::vector<int32_t>{8, 8, 8}));
  EXPECT_EQ(unconditioned.silence_rows, 3);
  EXPECT_EQ(unconditioned.rows, std::vector<int32_t>(p.rows.begin() + 11, p.rows.end()));

  Zezuz3Prompt refused;
  ::testing::internal::CaptureStderr();
  // This prompt has already lost its speaker row, so there is no prefix left to drop.
  EXPECT_FALSE(zezuz3_speaker_cfg_prompt(model, unconditioned, refused));
  Zezuz3Prompt inconsistent = p;
  // Leaves 131 cells where 12 rows of 11 need 132. A single capture spans both calls, so the order
  // of the two messages is checked as well.
  inconsistent.rows.pop_back();
  EXPECT_FALSE(zezuz3_speaker_cfg_prompt(model, inconsistent, refused));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zezuz3: speaker CFG needs a speaker prompt (speaker embedding or reference)\n"
            "zezuz3: inconsistent prompt for speaker CFG\n");
}

TEST(BackbonePrompt, DelaysEachCodebookOfAReferenceByItsIndex) {
  const Zezuz3Model model = prompt_model();
  std::vector<int32_t> frames(30);
  for (int32_t f = 0; f < 3; ++f) {
    // The value tells where it came from: 101 is frame 1, codebook 1.
    for (int32_t k = 0; k < 10; ++k) frames[f * 10 + k] = 100 * f + k;
  }
  Zezuz3PromptRequest request;
  request.reference_codes = frames.data();
  request.reference_frames = 3;
  Zezuz3Prompt p;
  std::string error;
  ASSERT_TRUE(zezuz3_build_prompt(model, "hello", request, p, &error)) << error;
  // Codebook 9 starts nine rows late, so 3 frames need 3 + 9 = 12 rows, and the conditions follow
  // at row 12.
  EXPECT_EQ(p.prefix_rows, 12);
  EXPECT_EQ(p.speaker_row, -1);
  EXPECT_EQ(p.condition_row, 12);
  EXPECT_EQ(p.n_rows, 12 + 3 + 5);
  EXPECT_EQ(codes_of(p, 0), pad_codes_with({{0, 0}}));
  // Row r holds frame r - k in column k, where that frame exists. Row 2 has frames 2, 1 and 0 in
  // its first three columns; row 11 is left with frame 2 of codebook 9.
  EXPECT_EQ(codes_of(p, 2), pad_codes_with({{0, 200}, {1, 101}, {2, 2}}));
  EXPECT_EQ(codes_of(p, 11), pad_codes_with({{9, 209}}));
  EXPECT_EQ(cell(p, 11, 10), kTextPad);
  // Nothing is collected without silence frames, so the codes of a reference do not count here.
  EXPECT_TRUE(collect_frame_codes(model, p).empty());
}

TEST(BackbonePrompt, ConditioningCheckNamesTheRowThatBreaksIt) {
  const Zezuz3Model model = prompt_model();
  const float speaker[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  Zezuz3PromptRequest request;
  request.speaker_embedding = speaker;
  request.silence_frames = 3;
  Zezuz3Prompt p;
  std::string error;
  ASSERT_TRUE(zezuz3_build_prompt(model, "hello", request, p, &error)) << error;
  struct Case {
    const char* name;
    // Receives copies of the rows and the prompt, so each case starts from the intact pair.
    std::function<void(std::vector<float>&, Zezuz3Prompt&)> damage;
    std::string line;  // empty: accepted
  };
  // Rows 0 to 3 are the claimed ones. Padding the text of rows 6 and 7 makes two more all-pad
  // rows, and the message names the first. Speaker row 12 is one past the last row, and with
  // speaker_row at -1 the pad row 0 belongs to nobody.
  const Case cases[] = {
      {"as built", [](auto&, auto&) {}, ""},
      {"stray all-pad row",
       [](auto& rows, auto&) {
         rows[6 * 11 + 10] = kTextPad;
         rows[7 * 11 + 10] = kTextPad;
       },
       "zezuz3: all-pad row 6 has no speaker/condition embedding\n"},
      {"code in the speaker row", [](auto& rows, auto&) { rows[3] = 5; },
       "zezuz3: conditioning row 0 is not an all-pad row\n"},
      {"text in a condition row", [](auto& rows, auto&) { rows[2 * 11 + 10] = 40; },
       "zezuz3: conditioning row 2 is not an all-pad row\n"},
      {"short embedding", [](auto&, auto& q) { q.speaker_embedding.pop_back(); },
       "zezuz3: expected a 4-value speaker embedding\n"},
      {"embedding not finite", [](auto&, auto& q) { q.speaker_embedding[1] = INFINITY; },
       "zezuz3: speaker embedding contains a non-finite value\n"},
      {"two conditions",
       [](auto&, auto& q) {
         q.condition_values = {1, 2};
       },
       "zezuz3: expected 3 condition buckets\n"},
      {"bucket past unknown",
       [](auto&, auto& q) {
         q.condition_values = {1, 9, 2};
       },
       "zezuz3: condition bucket 9 for fmax outside 0..7 (8 = unknown)\n"},
      {"speaker row past the end", [](auto&, auto& q) { q.speaker_row = 12; },
       "zezuz3: conditioning row 12 is not an all-pad row\n"},
      {"no speaker row", [](auto&, auto& q) { q.speaker_row = -1; },
       "zezuz3: all-pad row 0 has no speaker/condition embedding\n"},
  };
  for (const Case& c : cases) {
    // The check reads the table as floats while a built prompt stores integers, so the rows are
    // converted here.
    std::vector<float> rows(p.rows.begin(), p.rows.end());
    Zezuz3Prompt q = p;
    c.damage(rows, q);
    ::testing::internal::CaptureStderr();
    const bool ok = zezuz3_check_conditioning(model, rows.data(), q.n_rows, q.speaker_row, q.speaker_embedding,
                                              q.condition_row, q.condition_values, q.accent, q.accent_strength);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
    EXPECT_EQ(ok, c.line.empty()) << c.name;
  }
}

TEST(BackbonePrompt, ConditionLookupsAndEditRows) {
  Zezuz3Model model = prompt_model();
  EXPECT_EQ(zezuz3_condition_index(model, "fmax"), 1);
  EXPECT_EQ(zezuz3_condition_index(model, "pitch"), -1);
  struct Case {
    int32_t condition;
    double value;
    int32_t bucket;
  };
  // The bucket is the number of edges at or below the value: with edges 0.25 and 0.5, 0.1 gives 0,
  // 0.25 gives 1 and 0.7 gives 2. A condition without edges gives 0. NaN and an index outside 0..2
  // give -1.
  const Case cases[] = {{0, 0.1, 0}, {0, 0.25, 1}, {0, 0.7, 2}, {0, NAN, -1}, {-1, 0.1, -1}, {3, 0.1, -1}, {1, 5.0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(zezuz3_condition_bucket(model, c.condition, c.value), c.bucket) << c.condition << " " << c.value;
  }
  model.text_extra_rows = 12;
  EXPECT_EQ(zezuz3_edit_marker_rows(model), 12);
  model.tokenizer.first_extra_id = 8196 + 1 + 1;
  // Text id 8196 is the pad, so extra rows start at 8197, and a first_extra_id of 8198 leaves one
  // row before it. 1 + 11 equals the model's 12 extra rows, so the answer is 1. With 10 the sum is
  // 11, the counts disagree and the answer is -1.
  model.tokenizer.extra_rows = 11;
  EXPECT_EQ(zezuz3_edit_marker_rows(model), 1);
  model.tokenizer.extra_rows = 10;
  EXPECT_EQ(zezuz3_edit_marker_rows(model), -1);
}

}  // namespace
}  // namespace tavro::zezuz
