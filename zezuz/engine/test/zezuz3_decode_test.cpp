/*
 * Checks decoding through the slot caches against results computed without them. The fixture
 * generates and loads one model for all its tests, and each test sets up its own KvState on it.
 * The comparing tests prefill a slot with the first rows of a seeded table, feed the following row
 * to a decode step, and compare state.logits with the cache-free pass or the reference. The
 * position in a SequenceState has to equal the number of rows its slot already holds, and a
 * successful step advances it by one.
 */
#include "backbone_generator.h"
#include "backbone_reference.h"
#include "backbone_scratch.h"
#include "zezuz3/decode.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prefill.h"

#include <ggml-backend.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::BackboneShape;

// Floats in one row of logits, 40980. In a state with several slots, slot s starts at s *
// kRowLogits in state.logits.
constexpr size_t kRowLogits = 10 * 4098;

class BackboneDecode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = testing::backbone_scratch("decode.gguf");
    // The generated file is kept for the whole suite because the steering test builds its
    // reference from it.
    file_ = new BackboneFile(testing::make_backbone_file(BackboneShape{}));
    ASSERT_TRUE(testing::write_backbone(path, *file_));
    ASSERT_TRUE(testing::load_backbone(model_, path));
  }
  static void TearDownTestSuite() {
    zezuz3_model_reset(model_);
    delete file_;
  }

  // n rows of seeded codes and text ids, none of them padding.
  static std::vector<float> rows(int32_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<float> table(static_cast<size_t>(n) * 11);
    // Column 10 of each 11-column row is the text id and the others are codes. Index 21, for
    // example, is 1 * 11 + 10, the text id of row 1, and is drawn below 8196, while a code is
    // drawn below 4096.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(random() % (i % 11 < 10 ? 4096 : 8196));
    return table;
  }

  static Zezuz3Prompt unconditioned() {
    Zezuz3Prompt p;
    p.condition_values = {8, 8, 8};
    return p;
  }

  // Position and row are separate arguments: position says where in the slot's cache the step
  // writes, row says which line of the table supplies its tokens.
  static SequenceState sequence(int32_t slot, int32_t position, const std::vector<float>& table, int32_t row) {
    SequenceState q;
    q.slot = slot;
    q.position = position;
    q.token_row.assign(table.begin() + row * 11, table.begin() + row * 11 + 11);
    return q;
  }

  // The expected side is a template parameter because it may be floats from the cache-free pass or
  // doubles from the reference. Its values must not all be zero, since the result is divided by
  // their largest magnitude.
  template <typename T>
  static double relative_error(const float* actual, const T* expected, size_t n) {
    double worst = 0, scale = 0;
    for (size_t i = 0; i < n; ++i) {
      worst = std::max(worst, std::abs(double{actual[i]} - expected[i]));
      scale = std::max(scale, std::abs(double{expected[i]}));
    }
    return worst / scale;
  }

  // Every cache and state, as bytes.
  static std::vector<std::vector<char>> snapshot(const KvState& state) {
    std::vector<std::vector<char>> all;
    // The order of these lists matters to the frozen-slot test, which recognises the caches by
    // their index in the result. A layer without a given kind of tensor has a null entry, which is
    // skipped and takes up no index.
    for (const auto* list : {&state.key_caches, &state.value_caches, &state.recurrent_states, &state.conv_states}) {
      for (ggml_tensor* t : *list) {
        if (!t) continue;
        std::vector<char> bytes(ggml_nbytes(t));
        ggml_backend_tensor_get(t, bytes.data(), 0, bytes.size());
        all.push_back(std::move(bytes));
      }
    }
    return all;
  }

  static Zezuz3Model model_;
  static BackboneFile* file_;
};

Zezuz3Model BackboneDecode::model_;
BackboneFile* BackboneDecode::file_ = nullptr;

// Prefills 300 of 320 rows and decodes the other 20 one by one, so the switch from prefill to
// stepping is covered as well as a run of steps.
TEST_F(BackboneDecode, PrefillThenStepsGiveEveryRowsCacheFreeLogits) {
  const std::vector<float> table = rows(320, 9);
  const Zezuz3Prompt prompt = unconditioned();
  std::vector<float> full;
  ASSERT_EQ(zezuz3_full_logits(model_, table.data(), 320, prompt, full), ModelResult::ok);
  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 1, 320, {}, {}));
  std::vector<float> last(kRowLogits);
  ASSERT_EQ(zezuz3_prefill(state, 0, table.data(), 300, prompt, last.data()), ModelResult::ok);
  // Prefill returns the logits of its last row only, which is row 299 of the cache-free result.
  EXPECT_LE(relative_error(last.data(), full.data() + 299 * kRowLogits, kRowLogits), 1e-4);
  SequenceState q = sequence(0, 300, table, 300);
  for (int32_t row = 300; row < 320; ++row) {
    // The token row is replaced before each step while the step itself advances the position, so
    // the two stay together: row 300 at position 300, then 301 at 301.
    q.token_row.assign(table.begin() + row * 11, table.begin() + row * 11 + 11);
    ASSERT_EQ(zezuz3_decode_step(state, {&q}), ModelResult::ok) << row;
    EXPECT_EQ(q.position, row + 1);
    EXPECT_LE(relative_error(state.logits.data(), full.data() + row * kRowLogits, kRowLogits), 1e-4) << row;
  }
  kv_state_reset(state);
}

TEST_F(BackboneDecode, AFrozenSlotStaysByteIdentical) {
  const std::vector<float> table_a = rows(300, 11), table_b = rows(101, 12);
  const Zezuz3Prompt prompt = unconditioned();
  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 2, 320, {}, {}));
  ASSERT_EQ(state.graphs.size(), 2u);
  std::vector<float> logits_a(kRowLogits), logits_b(kRowLogits);
  ASSERT_EQ(zezuz3_prefill_pair(state, 0, table_a.data(), 300, prompt, logits_a.data(), 1, table_b.data(), 100, prompt,
                                logits_b.data()),
            ModelResult::ok);
  const auto before = snapshot(state);
  const std::vector<float> slot0_logits(state.logits.begin(), state.logits.begin() + kRowLogits);
  SequenceState frozen = sequence(0, 300, table_a, 0);
  // The inactive sequence is still handed to the step next to the active one, so its slot is part
  // of the batch. Its position must not move, and its token row, here simply row 0, must have no
  // effect.
  frozen.active = false;
  SequenceState stepping = sequence(1, 100, table_b, 100);
  ASSERT_EQ(zezuz3_decode_step(state, {&frozen, &stepping}), ModelResult::ok);
  EXPECT_EQ(frozen.position, 300);
  EXPECT_EQ(stepping.position, 101);
  EXPECT_TRUE(std::equal(slot0_logits.begin(), slot0_logits.end(), state.logits.begin()));
  const auto after = snapshot(state);
  ASSERT_EQ(before.size(), after.size());
  for (size_t t = 0; t < before.size(); ++t) {
    // Slot 0's part: the first cap of its cap + 1 rows under each head of a
    // cache (the last is its spare row, where its padding row went), or its
    // first slice of a state.
    const bool cache = t < 4;  // two attention layers, keys then values
    const size_t heads = cache ? 2 : 1;
    // A cache lies head by head with both slots under each head. For a cache of B bytes with 2
    // heads, slot_bytes is B / 4, and slot 0 starts at 0 under head 0 and at B / 2 under head 1. A
    // state has no head split, so slot 0 is its first half.
    const size_t slot_bytes = before[t].size() / heads / 2;
    const size_t kept = cache ? slot_bytes / (state.slot_capacity + 1) * state.slot_capacity : slot_bytes;
    for (size_t h = 0; h < heads; ++h) {
      const auto from = before[t].begin() + h * 2 * slot_bytes;
      EXPECT_TRUE(std::equal(from, from + kept, after[t].begin() + h * 2 * slot_bytes)) << "tensor " << t;
    }
    // The tensor as a whole must differ. Without this check the test would also pass if the step
    // had written nothing at all.
    EXPECT_NE(before[t], after[t]) << "tensor " << t << ": slot 1 stepped";
  }
  kv_state_reset(state);
}

// Attention reads each slot's cache only up to the next multiple of 256 past
// the furthest position of a step. Slot 0 steps from row 100 alone (span 256)
// and beside slot 1 stepping across row 256 (spans 256, then 512): its logits
// stay the same to the bit, and both slots keep their cache-free logits.
TEST_F(BackboneDecode, AStepsLogitsAreTheSameWhateverSpanOfTheCacheItReads) {
  const std::vector<float> table_a = rows(112, 21), table_b = rows(262, 22);
  const Zezuz3Prompt prompt = unconditioned();
  std::vector<float> full_a, full_b;
  ASSERT_EQ(zezuz3_full_logits(model_, table_a.data(), 112, prompt, full_a), ModelResult::ok);
  ASSERT_EQ(zezuz3_full_logits(model_, table_b.data(), 262, prompt, full_b), ModelResult::ok);
  KvState alone, beside;
  std::vector<float> logits_a(kRowLogits), logits_b(kRowLogits);
  // Both states get the same prefill, so their contents match before the first step and a later
  // difference can only come from stepping slot 1 as well.
  for (KvState* state : {&alone, &beside}) {
    ASSERT_TRUE(kv_state_init(*state, model_, 2, 480, {}, {}));
    ASSERT_EQ(zezuz3_prefill_pair(*state, 0, table_a.data(), 100, prompt, logits_a.data(), 1, table_b.data(), 250,
                                  prompt, logits_b.data()),
              ModelResult::ok);
  }
  // Slot 0 needs one sequence per state, because a step advances the position of the sequence it
  // is given.
  SequenceState a = sequence(0, 100, table_a, 100), a_beside = a, b = sequence(1, 250, table_b, 250);
  for (int32_t row = 100; row < 112; ++row) {
    a.token_row.assign(table_a.begin() + row * 11, table_a.begin() + row * 11 + 11);
    a_beside.token_row = a.token_row;
    // Slot 1 runs 150 rows ahead of slot 0. It reaches position 256 when row is 106, and as that
    // step needs 257 rows, the span goes from 256 to 512 in the middle of the loop.
    b.token_row.assign(table_b.begin() + (row + 150) * 11, table_b.begin() + (row + 151) * 11);
    ASSERT_EQ(zezuz3_decode_step(alone, {&a}), ModelResult::ok) << row;
    ASSERT_EQ(zezuz3_decode_step(beside, {&a_beside, &b}), ModelResult::ok) << row;
    EXPECT_EQ(std::memcmp(alone.logits.data(), beside.logits.data(), kRowLogits * sizeof(float)), 0) << row;
    EXPECT_LE(relative_error(alone.logits.data(), full_a.data() + row * kRowLogits, kRowLogits), 1e-4) << row;
    EXPECT_LE(relative_error(beside.logits.data() + kRowLogits, full_b.data() + (row + 150) * kRowLogits, kRowLogits),
              1e-4)
        << row;
  }
  // The first graph's span comes from graphs and further ones from feature_graphs. The state
  // stepping slot 0 alone stays within 256, so it must not have built a second span.
  const auto spans = [](const KvState& s) {
    std::vector<int32_t> built{s.graphs.front().span};
    for (const FeatureGraphs& f : s.feature_graphs) built.push_back(f.span);
    return built;
  };
  EXPECT_EQ(spans(alone), (std::vector<int32_t>{256}));
  EXPECT_EQ(spans(beside), (std::vector<int32_t>{256, 512}));
  EXPECT_EQ(decode_span(alone, 1), 256);
  EXPECT_EQ(decode_span(alone, 257), 512);
  // A need beyond the slot doesn't grow the span further: 600 still gives 512, the largest span of
  // this state.
  EXPECT_EQ(decode_span(alone, 600), 512);
  kv_state_reset(alone);
  kv_state_reset(beside);
}

// Steers one source at a time, at the first, a middle and a high bank, and compares the step with
// a reference that applies the same delta.
TEST_F(BackboneDecode, SteeringDeltaReachesEveryLaterMixture) {
  const std::vector<float> table = rows(13, 13);
  const Zezuz3Prompt prompt = unconditioned();
  for (int32_t bank : {0, 5, 16}) {
    KvState state;
    ASSERT_TRUE(kv_state_init(state, model_, 1, 16, {bank}, {}));
    std::vector<float> last(kRowLogits);
    ASSERT_EQ(zezuz3_prefill(state, 0, table.data(), 12, prompt, last.data()), ModelResult::ok);
    SequenceState q = sequence(0, 12, table, 12);
    std::mt19937 random(bank);
    std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
    q.steering_delta.resize(32);
    for (float& v : q.steering_delta) v = uniform(random);
    ASSERT_EQ(zezuz3_decode_step(state, {&q}), ModelResult::ok);

    const testing::BackboneReference reference(*file_, BackboneShape{});
    const std::vector<int32_t> ids(table.begin(), table.end());
    // The reference gets -1 for both conditioning rows, meaning none, to match the unconditioned
    // prompt. The delta is applied at row 12, the row decoded above, so only that row of the
    // result is compared.
    const testing::Rows expected = reference.logits(ids, 13, {-1, {}, -1, {}}, 15.0, {bank, 12, q.steering_delta});
    EXPECT_LE(relative_error(state.logits.data(), expected.data() + 12 * kRowLogits, kRowLogits), 1e-4) << bank;
    kv_state_reset(state);
  }
}

TEST_F(BackboneDecode, RefusesStepsItCannotTake) {
  KvState state;
  // Two banks are steered here, so a full delta has 2 * 32 = 64 values. This is why 32 values are
  // refused below while an empty delta is accepted.
  ASSERT_TRUE(kv_state_init(state, model_, 1, 16, {2, 9}, {}));
  const std::vector<float> table = rows(2, 14);
  struct Case {
    const char* name;
    std::function<void(SequenceState&)> set;
    std::string line;  // empty: accepted
  };
  // A state asked for 16 rows still takes position 255 and refuses 256, so the slot really holds
  // 256 rows.
  const Case cases[] = {
      {"last position", [](SequenceState& q) { q.position = 255; }, ""},
      {"past the slot", [](SequenceState& q) { q.position = 256; }, "zezuz3: invalid active decode slot\n"},
      {"short row", [](SequenceState& q) { q.token_row.pop_back(); }, "zezuz3: invalid active decode slot\n"},
      {"slot past the state", [](SequenceState& q) { q.slot = 1; }, "zezuz3: invalid active decode slot\n"},
      {"one source's delta", [](SequenceState& q) { q.steering_delta.assign(32, 0.0f); },
       "zezuz3: slot steering delta must hold 2 sources x 32 values\n"},
      {"no delta", [](SequenceState& q) { q.steering_delta.clear(); }, ""},
      {"accent without adapters", [](SequenceState& q) { q.accent = 1; },
       "zezuz3: accent adapter 1 is not loaded (or its strength is not finite)\n"},
  };
  for (const Case& c : cases) {
    SequenceState q = sequence(0, 3, table, 0);
    c.set(q);
    // Read after the case has made its change, as some cases set the position themselves. A
    // refused step must leave it untouched.
    const int32_t position = q.position;
    ::testing::internal::CaptureStderr();
    const ModelResult result = zezuz3_decode_step(state, {&q});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
    EXPECT_EQ(result, c.line.empty() ? ModelResult::ok : ModelResult::failed) << c.name;
    EXPECT_EQ(q.position, position + (c.line.empty() ? 1 : 0)) << c.name;
  }
  // Nothing taking part computes nothing.
  SequenceState done = sequence(0, 256, table, 0);
  // Position 256 would be refused if this sequence took part, so an ok result shows that finished
  // sequences are skipped before the slot check. Null entries are skipped too.
  done.done = true;
  EXPECT_EQ(zezuz3_decode_step(state, {}), ModelResult::ok);
  EXPECT_EQ(zezuz3_decode_step(state, {&done, nullptr}), ModelResult::ok);
  EXPECT_EQ(done.position, 256);
  // The sizes are the powers of two up to the slot count, plus the count itself if it isn't one: 5
  // gives 1, 2, 4 and 5. For 1024, which is 2 to the 10th, that makes 11 sizes.
  EXPECT_EQ(decode_batch_sizes(1), (std::vector<int32_t>{1}));
  EXPECT_EQ(decode_batch_sizes(3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(decode_batch_sizes(5), (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(decode_batch_sizes(1024).size(), 11u);
  kv_state_reset(state);
}

}  // namespace
}  // namespace tavro::zezuz
