/*
 * Checks that prefilling a slot's caches gives the same logits as a pass over all rows without
 * caches, and that setup and prefill refuse requests they cannot serve. The suite writes one
 * generated backbone to a scratch file and loads it once; the tests share that model, so one that
 * changes it has to put it back. The tests make their own KvState, prefill slots from seeded row
 * tables and compare the last row's logits within a relative tolerance. Refusals are checked by
 * their exact stderr text.
 */
#include "backbone_generator.h"
#include "backbone_scratch.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prefill.h"

#include <ggml-backend.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace tavro::zezuz {
namespace {

using testing::BackboneShape;

// Floats in one row's logits. Row r of a full pass starts at r * kRowLogits, and so does slot r in
// state.logits.
constexpr size_t kRowLogits = 10 * 4098;

class BackbonePrefill : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = testing::backbone_scratch("prefill.gguf");
    // A failed ASSERT returns from this function, so a file that was not written is not loaded.
    ASSERT_TRUE(testing::write_backbone(path, BackboneShape{}));
    ASSERT_TRUE(testing::load_backbone(model_, path));
  }
  static void TearDownTestSuite() { zezuz3_model_reset(model_); }

  // n rows: a speaker row and three condition rows (all padding), then seeded codes and text ids.
  static std::vector<float> rows(int32_t n, uint32_t seed, bool conditioned) {
    std::mt19937 random(seed);
    std::vector<float> table(static_cast<size_t>(n) * 11);
    for (int32_t r = 0; r < n; ++r) {
      for (int c = 0; c < 11; ++c) {
        // Rows 0 to 3 get the pad value in all eleven columns, which marks them as places for
        // embeddings. The other cells stay below the pads 4097 and 8196, so a seeded row cannot
        // pass for a conditioning row.
        const bool pad = conditioned && r < 4;
        table[r * 11 + c] = static_cast<float>(pad ? (c < 10 ? 4097 : 8196) : random() % (c < 10 ? 4096 : 8196));
      }
    }
    return table;
  }

  static Zezuz3Prompt conditioning(bool conditioned) {
    Zezuz3Prompt p;
    p.condition_values = {8, 8, 8};
    if (!conditioned) return p;
    // These indices must match the pad rows written by rows(): the speaker at 0 and the three
    // conditions at 1 to 3. Use the same flag for a table and its prompt.
    p.speaker_row = 0;
    p.speaker_embedding.assign(32, 0.25f);
    p.speaker_embedding[3] = -0.5f;
    p.condition_row = 1;
    p.condition_values = {1, 6, 8};
    return p;
  }

  // Largest absolute error over the largest expected magnitude, so small logits are not judged by
  // their own size. Expected {2, -4} against actual {2, -3.9} gives 0.1 / 4 = 0.025. At least one
  // expected value must be non-zero.
  static double relative_error(const float* actual, const float* expected, size_t n) {
    double worst = 0, scale = 0;
    for (size_t i = 0; i < n; ++i) {
      worst = std::max(worst, std::abs(double{actual[i]} - expected[i]));
      scale = std::max(scale, std::abs(double{expected[i]}));
    }
    return worst / scale;
  }

  static Zezuz3Model model_;
};

Zezuz3Model BackbonePrefill::model_;

TEST_F(BackbonePrefill, ChunkedPrefillGivesTheCacheFreeLogitsOfItsLastRow) {
  const std::vector<float> table = rows(300, 3, true);
  const Zezuz3Prompt prompt = conditioning(true);
  std::vector<float> full;
  ASSERT_EQ(zezuz3_full_logits(model_, table.data(), 300, prompt, full), ModelResult::ok);

  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 2, 300, {}, {}));
  std::vector<float> last(kRowLogits);
  // 300 rows run as chunks of 256 and 44, the second reading the first's caches and states.
  ASSERT_EQ(zezuz3_prefill(state, 1, table.data(), 300, prompt, last.data()), ModelResult::ok);
  EXPECT_LE(relative_error(last.data(), full.data() + 299 * kRowLogits, kRowLogits), 1e-4);
  // The caller's buffer and slot 1's share of state.logits must hold the same floats, so this
  // compare is exact.
  EXPECT_TRUE(std::equal(last.begin(), last.end(), state.logits.begin() + kRowLogits));

  // A prefill of the first 256 rows into slot 0 then sees the full pass's row 255.
  ASSERT_EQ(zezuz3_prefill(state, 0, table.data(), 256, prompt, last.data()), ModelResult::ok);
  EXPECT_LE(relative_error(last.data(), full.data() + 255 * kRowLogits, kRowLogits), 1e-4);
  kv_state_reset(state);
}

TEST_F(BackbonePrefill, PairPrefillEqualsTwoSingleOnes) {
  const std::vector<float> table_a = rows(300, 5, true), table_b = rows(100, 6, false);
  const Zezuz3Prompt prompt_a = conditioning(true), prompt_b = conditioning(false);
  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 2, 300, {}, {}));
  std::vector<float> single_a(kRowLogits), single_b(kRowLogits), pair_a(kRowLogits), pair_b(kRowLogits);
  ASSERT_EQ(zezuz3_prefill(state, 0, table_a.data(), 300, prompt_a, single_a.data()), ModelResult::ok);
  ASSERT_EQ(zezuz3_prefill(state, 1, table_b.data(), 100, prompt_b, single_b.data()), ModelResult::ok);
  // The pair runs in the slots that the single prefills have just filled, so matching logits also
  // show that nothing from the earlier run leaks in. With 300 and 100 rows the two sequences need
  // different numbers of 256-row chunks.
  ASSERT_EQ(zezuz3_prefill_pair(state, 0, table_a.data(), 300, prompt_a, pair_a.data(), 1, table_b.data(), 100,
                                prompt_b, pair_b.data()),
            ModelResult::ok);
  EXPECT_LE(relative_error(pair_a.data(), single_a.data(), kRowLogits), 1e-5);
  EXPECT_LE(relative_error(pair_b.data(), single_b.data(), kRowLogits), 1e-5);
  // Guards against both outputs being taken from the same slot.
  EXPECT_NE(pair_a, pair_b);

  // Clearing slot 1 leaves slot 0's caches and states as they were.
  const auto snapshot = [&]() {
    // Copies one tensor per layer to host memory, both slots included: the recurrent state where
    // the layer has one, otherwise the key cache.
    std::vector<std::vector<char>> slices;
    for (size_t i = 0; i < state.key_caches.size(); ++i) {
      ggml_tensor* t = state.recurrent_states[i] ? state.recurrent_states[i] : state.key_caches[i];
      std::vector<char> bytes(ggml_nbytes(t));
      ggml_backend_tensor_get(t, bytes.data(), 0, bytes.size());
      slices.push_back(std::move(bytes));
    }
    return slices;
  };
  const auto before = snapshot();
  ASSERT_TRUE(kv_state_clear_slot(state, 1));
  const auto after = snapshot();
  for (size_t i = 0; i < before.size(); ++i) {
    ggml_tensor* t = state.recurrent_states[i] ? state.recurrent_states[i] : state.key_caches[i];
    // Slot 0 is the first half of a state and the first cap + 1 rows of every head of a cache.
    const size_t slot_bytes = state.recurrent_states[i] ? t->nb[3] : (state.slot_capacity + 1) * t->nb[1];
    EXPECT_TRUE(std::equal(before[i].begin(), before[i].begin() + slot_bytes, after[i].begin())) << "layer " << i;
    // Something in the whole tensor must have changed, otherwise the check above would also pass
    // for a clear that does nothing.
    EXPECT_FALSE(std::equal(before[i].begin(), before[i].end(), after[i].begin())) << "layer " << i;
  }
  kv_state_reset(state);
}

TEST_F(BackbonePrefill, StateSetupChecksItsRequest) {
  struct Case {
    const char* name;
    int32_t slots, capacity;
    std::vector<int32_t> sources;
    int32_t probe;
    std::string line;  // empty: accepted
    // Capacity the state must report afterwards: the request rounded up (1 gives 256, 257 gives
    // 512), or 0 after a refusal.
    int32_t slot_capacity;
  };
  const Case cases[] = {
      {"capacity 1", 1, 1, {}, 0, "", 256},
      {"capacity 257", 2, 257, {}, 0, "", 512},
      {"capacity of the whole context", 1, 512, {}, 0, "", 512},
      {"1025 slots", 1025, 16, {}, 0, "zezuz3: invalid batch capacity\n", 0},
      {"no slots", 0, 16, {}, 0, "zezuz3: invalid batch capacity\n", 0},
      {"no capacity", 1, 0, {}, 0, "zezuz3: invalid batch capacity\n", 0},
      {"past the context", 1, 513, {}, 0, "zezuz3: invalid batch capacity\n", 0},
      {"first and last banks", 1, 16, {0, 16}, 0, "", 256},
      {"repeated bank",
       1,
       16,
       {3, 3},
       0,
       "zezuz3: steering sources must be ascending Full AttnRes bank indices in 0..16\n",
       0},
      {"negative bank",
       1,
       16,
       {-1},
       0,
       "zezuz3: steering sources must be ascending Full AttnRes bank indices in 0..16\n",
       0},
      {"probe span past the slot", 1, 16, {}, 257, "zezuz3: probe text span limit must be within 0..256\n", 0},
      {"probe span of the whole slot", 1, 16, {}, 256, "", 256},
  };
  for (const Case& c : cases) {
    KvState state;
    ::testing::internal::CaptureStderr();
    // The probe limit is held against the rounded capacity, not the request: with 16 rows asked
    // for, a limit of 256 is accepted and 257 refused.
    const bool ok = kv_state_init(state, model_, c.slots, c.capacity, c.sources, {c.probe});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
    EXPECT_EQ(ok, c.line.empty()) << c.name;
    EXPECT_EQ(state.slot_capacity, c.slot_capacity) << c.name;
    if (ok) {
      EXPECT_EQ(state.key_caches[3]->ne[0], 64) << c.name;  // heads of 8 padded to 64
      // A slot owns slot_capacity + 1 rows, so two slots of 512 make 2 * 513 = 1026.
      EXPECT_EQ(state.key_caches[3]->ne[1], c.slots * (c.slot_capacity + 1)) << c.name;
      EXPECT_EQ(state.recurrent_states[3], nullptr) << c.name;
      // 32 floats per source and slot: sources {0, 16} with one slot give 64, no sources give
      // none.
      EXPECT_EQ(state.steer_deltas.size(), c.sources.size() * c.slots * 32) << c.name;
    } else {
      // A refused setup must leave no cache buffer behind, and the reset below runs on such a
      // state too.
      EXPECT_EQ(state.cache_buffer, nullptr) << c.name;
    }
    kv_state_reset(state);
  }
  // The probe reads attention layers that no layer flag switches off.
  model_.layer_flags.assign(8, 0);
  // Layers 3 and 7 are the attention layers of this backbone; with both flagged the probe has
  // nothing left to read.
  model_.layer_flags[3] = model_.layer_flags[7] = 1;
  KvState state;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(kv_state_init(state, model_, 1, 16, {}, {4}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zezuz3: the alignment probe needs a global attention layer\n");
  // The model is shared by the suite, so the flags must be cleared for the other tests.
  model_.layer_flags.clear();
}

TEST_F(BackbonePrefill, RefusesRowsItCannotHold) {
  const std::vector<float> table = rows(20, 7, true);
  const Zezuz3Prompt prompt = conditioning(true);
  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 1, 16, {}, {}));
  std::vector<float> last(kRowLogits);
  struct Case {
    const char* name;
    int32_t slot, n, start;
    Zezuz3Prompt conditioning;
    std::string line;
  };
  Zezuz3Prompt short_speaker = prompt;
  short_speaker.speaker_embedding.pop_back();
  Zezuz3Prompt bucket = prompt;
  // Bucket 8 means unknown and is still accepted, so 9 is the first value refused.
  bucket.condition_values[1] = 9;
  Zezuz3Prompt accent = prompt;
  // This fixture attaches no adapters, so even index 0 names nothing.
  accent.accent = 0;
  const Case cases[] = {
      {"slot past the state", 1, 10, 0, prompt, ""},
      {"past the slot's capacity", 0, 10, 250, prompt, ""},
      {"short speaker embedding", 0, 10, 0, short_speaker, "zezuz3: expected a 32-value speaker embedding\n"},
      {"bucket past unknown", 0, 10, 0, bucket, "zezuz3: condition bucket 9 for fmax outside 0..7 (8 = unknown)\n"},
      {"accent without adapters", 0, 10, 0, accent,
       "zezuz3: accent adapter 0 is not loaded (or its strength is not finite)\n"},
  };
  // The state is asked for 16 rows but gets 256, so start 250 plus 10 rows ends at 260 and does
  // not fit. Slot and range errors are refused silently, while errors in the prompt print a line.
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zezuz3_prefill_chunk(state, c.slot, table.data(), c.n, c.start, c.conditioning, last.data()),
              ModelResult::failed)
        << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.name;
  }
  kv_state_reset(state);
}

}  // namespace
}  // namespace tavro::zezuz
