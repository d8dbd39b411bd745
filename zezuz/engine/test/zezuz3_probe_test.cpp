/*
 * Compares the engine's accent corrections, alignment probe and attention windows with a reference
 * that gives doubles from the same generated weights. BackboneExtras keeps both forms of the
 * model: file_ holds the host values the reference reads, and model_ is loaded from the file
 * written from them. Accents attaches low-rank adapters to that shared model for the length of a
 * test and checks them against weights with the corrections added in. The main probe test prefills
 * two slots, takes one decode step and compares logits and probe values; the remaining tests call
 * the request check and small helpers directly.
 */
#include "backbone_generator.h"
#include "backbone_reference.h"
#include "backbone_scratch.h"
#include "zezuz3/decode.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prefill.h"
#include "zezuz3/probe.h"

#include <ggml-backend.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::BackboneReference;
using testing::BackboneShape;
using testing::ReferenceProbe;

constexpr size_t kRowLogits = 10 * 4098;

// One low-rank pair as host values, in ggml order.
struct HostPair {
  std::string name;
  // The first dimension varies fastest: down is {in, accents * rank, experts} and up is {accents *
  // rank, out, experts}. A plain projection counts as one expert.
  std::vector<int64_t> down_ne, up_ne;
  std::vector<float> down, up;
};

class BackboneExtras : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = testing::backbone_scratch("extras.gguf");
    // Kept after loading because the reference and merged() need the host values;
    // TearDownTestSuite deletes it.
    file_ = new BackboneFile(testing::make_backbone_file(BackboneShape{}));
    ASSERT_TRUE(testing::write_backbone(path, *file_));
    ASSERT_TRUE(testing::load_backbone(model_, path));
  }
  static void TearDownTestSuite() {
    zezuz3_model_reset(model_);
    delete file_;
  }

  static std::vector<int32_t> rows(int32_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<int32_t> table(static_cast<size_t>(n) * 11);
    // Columns 0 to 9 of a row hold codes and column 10 a text id, so i = 10 and i = 21 are text
    // cells. No cell reaches a pad value, so a prompt with neither speaker nor condition rows fits
    // the table.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int32_t>(random() % (i % 11 < 10 ? 4096 : 8196));
    return table;
  }

  static Zezuz3Prompt unconditioned() {
    Zezuz3Prompt p;
    p.condition_values = {8, 8, 8};
    return p;
  }

  // Takes the expected values as doubles, so they are not rounded to float before the compare. One
  // scale, the largest expected magnitude, serves all n values.
  static double relative_error(const float* actual, const double* expected, size_t n) {
    double worst = 0, scale = 0;
    for (size_t i = 0; i < n; ++i) {
      worst = std::max(worst, std::abs(double{actual[i]} - expected[i]));
      scale = std::max(scale, std::abs(expected[i]));
    }
    return worst / scale;
  }

  static Zezuz3Model model_;
  static BackboneFile* file_;
};

Zezuz3Model BackboneExtras::model_;
BackboneFile* BackboneExtras::file_ = nullptr;

// Two accents of rank 2 on an attention projection, a dense projection and
// two expert stacks, with router biases for accent 0 only on layer 1 and for
// both on layer 2.
class Accents : public BackboneExtras {
 protected:
  static constexpr int32_t kAccents = 2, kRank = 2;

  // The order matters: draw the host values, describe the tensors in a context without data,
  // allocate one buffer for all of them, then upload. The set is attached to the model last, when
  // it is complete.
  void SetUp() override {
    // The values depend on the seed and on the order of the calls below, so adding or moving a
    // pair shifts the later draws.
    std::mt19937 random(21);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    const auto values = [&](const std::vector<int64_t>& ne) {
      int64_t n = 1;
      for (int64_t e : ne) n *= e;
      std::vector<float> v(static_cast<size_t>(n));
      for (float& x : v) x = uniform(random);
      return v;
    };
    // Both accents share each tensor: accent a owns rank rows a * kRank to a * kRank + kRank - 1,
    // so accent 1 owns rows 2 and 3 of the 4.
    const int64_t AR = kAccents * kRank;
    const auto pair = [&](const std::string& name, int64_t in, int64_t out, int64_t experts) {
      // For blk.0.ffn_up this gives down {32, 4, 1} and up {4, 64, 1}, that is 128 and 256 values.
      HostPair p{name, {in, AR, experts}, {AR, out, experts}, {}, {}};
      p.down = values(p.down_ne);
      p.up = values(p.up_ne);
      pairs_.push_back(p);
    };
    pair("blk.3.attn_q", 32, 32, 1);
    pair("blk.0.ffn_up", 32, 64, 1);
    pair("blk.1.ffn_up_exps", 32, 32, 4);
    pair("blk.2.ffn_down_exps", 32, 32, 4);
    // The empty second list means accent 1 has no bias on this layer, and merged() then adds
    // nothing there.
    router_bias_[1] = {values({4}), {}};
    router_bias_[2] = {values({4}), values({4})};

    set_.accents = kAccents;
    set_.rank = set_.expert_rank = kRank;
    set_.router_bias = router_bias_;
    // Room for the headers of two tensors per pair and one spare. The last field, no_alloc, is
    // true, so the tensors have no storage until the backend buffer is allocated.
    ggml_init_params params{ggml_tensor_overhead() * (2 * pairs_.size() + 1), nullptr, true};
    set_.ctx = ggml_init(params);
    std::vector<std::pair<ggml_tensor*, const std::vector<float>*>> uploads;
    for (const HostPair& p : pairs_) {
      AccentAdapterPair& t = set_.pairs[p.name];
      t.down = ggml_new_tensor(set_.ctx, GGML_TYPE_F32, 3, p.down_ne.data());
      t.up = ggml_new_tensor(set_.ctx, GGML_TYPE_F32, 3, p.up_ne.data());
      // Points at the vector inside pairs_, so pairs_ must not grow between here and the upload.
      uploads.push_back({t.down, &p.down});
      uploads.push_back({t.up, &p.up});
    }
    set_.buffer = ggml_backend_alloc_ctx_tensors(set_.ctx, model_.backend);
    // On failure this returns before the upload and before the model sees the set; gtest still
    // runs TearDown.
    ASSERT_NE(set_.buffer, nullptr);
    for (auto [t, v] : uploads) ggml_backend_tensor_set(t, v->data(), 0, v->size() * sizeof(float));
    model_.accent_adapters = &set_;
  }
  void TearDown() override {
    // Detach before freeing: the model outlives the test and must not keep a pointer to a freed
    // set.
    model_.accent_adapters = nullptr;
    accent_adapter_set_free(set_);
  }

  // The model file with accent a's corrections folded into its weights.
  BackboneFile merged(int32_t a, float s) const {
    // Works on a copy, so file_ keeps the plain weights for the other references.
    BackboneFile f = *file_;
    for (const HostPair& p : pairs_) {
      std::vector<float>& w = f.tensor(p.name + ".weight").values;
      const int64_t in = p.down_ne[0], out = p.up_ne[1], X = p.down_ne[2], AR = p.down_ne[1];
      // For output o and input i of expert x, the correction is s times the sum of up * down over
      // the accent's ranks. Take accent 1, expert 3, o = 0 and i = 5 in a 32 by 32 stack with AR =
      // 4: rank r = 0 gives j = 2, reads up[386] and down[453], and the result goes to w[3077].
      for (int64_t x = 0; x < X; ++x) {
        for (int64_t o = 0; o < out; ++o) {
          for (int64_t i = 0; i < in; ++i) {
            double sum = 0;
            for (int64_t r = 0; r < kRank; ++r) {
              const int64_t j = a * kRank + r;
              sum += double{p.up[(x * out + o) * AR + j]} * p.down[(x * AR + j) * in + i];
            }
            w[(x * out + o) * in + i] += static_cast<float>(s * sum);
          }
        }
      }
    }
    for (const auto& [layer, per_accent] : router_bias_) {
      std::vector<float>& bias = f.tensor("blk." + std::to_string(layer) + ".router_bias").values;
      // The strength scales the router bias just as it scales the weights.
      for (size_t e = 0; e < per_accent[a].size(); ++e) bias[e] += s * per_accent[a][e];
    }
    return f;
  }

  static testing::Rows reference_logits(const BackboneFile& f, const std::vector<int32_t>& table, int64_t T) {
    // Index -1 means no speaker row and no condition rows, which fits tables without pad rows.
    return BackboneReference(f, BackboneShape{}).logits(table, T, {-1, {}, -1, {}}, 15.0);
  }

  std::vector<HostPair> pairs_;
  std::map<int32_t, std::vector<std::vector<float>>> router_bias_;
  AccentAdapterSet set_;
};

TEST_F(Accents, TheCacheFreePassAddsTheLowRankCorrections) {
  const std::vector<int32_t> table = rows(12, 4);
  const std::vector<float> floats(table.begin(), table.end());
  const testing::Rows plain = reference_logits(*file_, table, 12);
  // The strengths differ in sign and neither is 1, so a dropped sign or a missing scale would
  // show.
  for (const auto& [accent, strength] : {std::pair{0, 0.8f}, std::pair{1, -1.5f}}) {
    Zezuz3Prompt p = unconditioned();
    p.accent = accent;
    p.accent_strength = strength;
    std::vector<float> logits;
    ASSERT_EQ(zezuz3_full_logits(model_, floats.data(), 12, p, logits), ModelResult::ok);
    const testing::Rows expected = reference_logits(merged(accent, strength), table, 12);
    EXPECT_LE(relative_error(logits.data(), expected.data(), expected.size()), 1e-4) << accent;
    // Asks for a change a hundred times the tolerance above, so the first check cannot pass with
    // the adapters left out.
    EXPECT_GT(relative_error(logits.data(), plain.data(), plain.size()), 1e-2)
        << accent << ": the accent changed nothing";
  }
}

TEST_F(Accents, EachSlotOfAPairPrefillAndADecodeStepHasItsOwnAccent) {
  const std::vector<int32_t> table = rows(21, 5);
  const std::vector<float> floats(table.begin(), table.end());
  // Both slots get the same rows, so the accent is the one difference between them.
  Zezuz3Prompt accented = unconditioned(), plain = unconditioned();
  accented.accent = 1;
  accented.accent_strength = 1.5f;
  KvState state;
  ASSERT_TRUE(kv_state_init(state, model_, 2, 64, {}, {}));
  std::vector<float> logits_a(kRowLogits), logits_b(kRowLogits);
  ASSERT_EQ(zezuz3_prefill_pair(state, 0, floats.data(), 20, accented, logits_a.data(), 1, floats.data(), 20, plain,
                                logits_b.data()),
            ModelResult::ok);
  // One 21-row reference serves both steps: row 19 is the last prefilled row and row 20 the
  // decoded one. This relies on the logits of row 19 not depending on row 20.
  const testing::Rows with_accent = reference_logits(merged(1, 1.5f), table, 21);
  const testing::Rows without = reference_logits(*file_, table, 21);
  EXPECT_LE(relative_error(logits_a.data(), with_accent.data() + 19 * kRowLogits, kRowLogits), 1e-4);
  EXPECT_LE(relative_error(logits_b.data(), without.data() + 19 * kRowLogits, kRowLogits), 1e-4);

  SequenceState a, b;
  a.slot = 0;
  b.slot = 1;
  // Rows 0 to 19 are cached, so the next row goes to position 20, and token_row takes the 11 ids
  // of table row 20.
  a.position = b.position = 20;
  a.token_row = b.token_row = std::vector<int32_t>(table.begin() + 20 * 11, table.end());
  // The prefill prompt is not passed to the decode step, so the accent and its strength must be
  // set on the sequence again.
  a.accent = 1;
  a.accent_strength = 1.5f;
  ASSERT_EQ(zezuz3_decode_step(state, {&a, &b}), ModelResult::ok);
  // One graph served both slots, although just one of them has an accent.
  EXPECT_EQ(state.feature_graphs.size(), 1u);
  EXPECT_LE(relative_error(state.logits.data(), with_accent.data() + 20 * kRowLogits, kRowLogits), 1e-4);
  EXPECT_LE(relative_error(state.logits.data() + kRowLogits, without.data() + 20 * kRowLogits, kRowLogits), 1e-4);
  kv_state_reset(state);
}

TEST_F(Accents, AnAccentOutsideTheSetOrOfNoFiniteStrengthIsRefused) {
  const std::vector<int32_t> table = rows(4, 6);
  const std::vector<float> floats(table.begin(), table.end());
  // Two accents are loaded, so 2 is the first index outside the set. The other two entries use
  // valid indices and fail on their strength.
  for (const auto& [accent, strength] : {std::pair{2, 1.0f}, std::pair{0, NAN}, std::pair{1, INFINITY}}) {
    Zezuz3Prompt p = unconditioned();
    p.accent = accent;
    p.accent_strength = strength;
    std::vector<float> logits;
    ::testing::internal::CaptureStderr();
    EXPECT_NE(zezuz3_full_logits(model_, floats.data(), 4, p, logits), ModelResult::ok);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zezuz3: accent adapter " + std::to_string(accent) + " is not loaded (or its strength is not finite)\n");
  }
}

// A decode step with a probe on slot 0 and a plain slot 1 beside it.
struct ProbeCase {
  const char* name;
  // Entries are {layer, head}.
  std::vector<std::array<int32_t, 2>> heads;
  // Entries are {layer, head, start, end}; start and end count from the start of the text span,
  // and end is included.
  std::vector<std::array<int32_t, 4>> windows;
  std::map<int, std::vector<double>> weights;  // the reference's head weights per layer
  // Layer, then head, to the first and last span row that head may see, with the clamping already
  // worked out by hand.
  std::map<int, std::map<int, std::pair<int64_t, int64_t>>> bounds;
  std::map<int, std::vector<int>> windowed;
};

TEST_F(BackboneExtras, TheProbeGivesTheHeadWeightedSoftmaxOverTheSpanAndWindowsCutItsKeys) {
  // Weights and bounds restate the request for the reference. Heads (3, 0) and (3, 2) become {1,
  // 0, 1, 0} on layer 3. Window {3, 3, -4, 100} is cut to rows 0 to 11 of the 12-row span, and {7,
  // 2, 5, 1} to row 5 alone.
  const std::vector<ProbeCase> cases = {
      {"three probe heads on two layers", {{3, 0}, {3, 2}, {7, 1}}, {}, {{3, {1, 0, 1, 0}}, {7, {0, 1, 0, 0}}}, {}, {}},
      {"a window head narrows its attention and its probe",
       {{3, 0}, {7, 1}},
       {{7, 1, 2, 6}},
       {{3, {1, 0, 0, 0}}, {7, {0, 1, 0, 0}}},
       {{7, {{1, {2, 6}}}}},
       {{7, {1}}}},
      {"a window over the whole span changes nothing",
       {{3, 3}},
       {{3, 3, -4, 100}},
       {{3, {0, 0, 0, 1}}},
       {{3, {{3, {0, 11}}}}},
       {{3, {3}}}},
      {"a window ending before its start holds one row",
       {{7, 2}},
       {{7, 2, 5, 1}, {3, 1, 0, 3}},
       {{7, {0, 0, 1, 0}}},
       {{7, {{2, {5, 5}}}}, {3, {{1, {0, 3}}}}},
       {{7, {2}}, {3, {1}}}},
  };
  const std::vector<int32_t> table = rows(25, 8);
  const std::vector<float> floats(table.begin(), table.end());
  const Zezuz3Prompt p = unconditioned();
  const BackboneReference reference(*file_, BackboneShape{});
  // Computed once, because slot 1 carries no probe or window and must give these logits in each
  // case.
  const testing::Rows plain = reference.logits(table, 25, {-1, {}, -1, {8, 8, 8}}, 15.0);
  for (const ProbeCase& c : cases) {
    KvState state;
    // The limit of 16 is larger than the 12-row span used below, which leaves a tail of four
    // values to check.
    ASSERT_TRUE(kv_state_init(state, model_, 2, 64, {}, {16}));
    std::vector<float> logits_a(kRowLogits), logits_b(kRowLogits);
    ASSERT_EQ(
        zezuz3_prefill_pair(state, 0, floats.data(), 24, p, logits_a.data(), 1, floats.data(), 24, p, logits_b.data()),
        ModelResult::ok);
    SequenceState probed, beside;
    probed.slot = 0;
    beside.slot = 1;
    probed.position = beside.position = 24;
    probed.token_row = beside.token_row = std::vector<int32_t>(table.begin() + 24 * 11, table.end());
    probed.probe_heads = c.heads;
    probed.window_heads = c.windows;
    // The span covers table rows 5 to 16, inside the 24 rows already cached, as a valid request
    // needs. Window {7, 1, 2, 6} therefore reaches table rows 7 to 11.
    probed.probe_text_start = 5;
    probed.probe_text_length = 12;
    ASSERT_EQ(zezuz3_decode_step(state, {&probed, &beside}), ModelResult::ok) << c.name;

    // The first two members repeat the span set above. The last one starts empty and is filled by
    // logits() through the pointer.
    ReferenceProbe probe{5, 12, c.weights, c.bounds, c.windowed, {}};
    const testing::Rows expected = reference.logits(table, 25, {-1, {}, -1, {8, 8, 8}}, 15.0, {}, &probe);
    EXPECT_LE(relative_error(state.logits.data(), expected.data() + 24 * kRowLogits, kRowLogits), 1e-4) << c.name;
    EXPECT_LE(relative_error(state.logits.data() + kRowLogits, plain.data() + 24 * kRowLogits, kRowLogits), 1e-4)
        << c.name;
    ASSERT_EQ(probe.result.size(), 12u);
    // Slot 0's share is as long as the limit given at setup, 16 values, not the 12 of the span.
    std::vector<float> values(state.probe_values.begin(), state.probe_values.begin() + 16);
    for (size_t j = 0; j < 12; ++j) EXPECT_NEAR(values[j], probe.result[j], 1e-4) << c.name << " row " << j;
    // Values past the span must be exactly zero, so no tolerance is given.
    for (size_t j = 12; j < 16; ++j) EXPECT_EQ(values[j], 0.0f) << c.name << " row " << j;
    // probe_summary reads floats, so the reference is rounded first. The peak is a row index and
    // must match exactly; the centroid gets a tolerance.
    const std::vector<float> narrowed(probe.result.begin(), probe.result.end());
    const auto [peak, centroid] = probe_summary(narrowed.data(), 12);
    EXPECT_EQ(probed.probe_peak, peak) << c.name;
    EXPECT_NEAR(probed.probe_centroid, centroid, 1e-3) << c.name;
    // A sequence that asked for no probe reports -1, because 0 is a valid row.
    EXPECT_EQ(beside.probe_peak, -1) << c.name;
    kv_state_reset(state);
  }
}

TEST_F(BackboneExtras, ProbeRequestsAreCheckedWithTheirMessages) {
  KvState state;
  // This state never goes through kv_state_init: the model and the limit are all that is set, so
  // the check runs without any caches.
  state.model = &model_;
  state.probe_max_text = 16;
  const char* span =
      "zezuz3: alignment probe text span [%d, +%d) must lie in the slot's %d cached rows and hold at most 16 rows "
      "(zezuz3_batch_features::probe_max_text)\n";
  // The format text has the limit 16 written into it, so this helper suits just the cases whose
  // max_text is 16.
  const auto span_message = [&](int a, int b, int c) {
    char text[256];
    std::snprintf(text, sizeof text, span, a, b, c);
    return std::string(text);
  };
  struct Case {
    const char* name;
    int32_t max_text, start, length, position;
    std::vector<std::array<int32_t, 2>> heads;
    std::vector<std::array<int32_t, 4>> windows;
    std::string message;  // empty: accepted
  };
  // The span cases sit on both sides of each limit: start 30 plus 10 rows ends at position 40 and
  // is accepted, start 31 ends at 41 and is refused; length 16 fits and 17 does not. The last case
  // is accepted despite its bad span and window, since a request without probe heads asks for
  // nothing.
  const std::vector<Case> cases = {
      {"span up to the position", 16, 30, 10, 40, {{3, 0}}, {}, ""},
      {"one row past it", 16, 31, 10, 40, {{3, 0}}, {}, span_message(31, 10, 40)},
      {"the longest span", 16, 0, 16, 40, {{3, 0}}, {}, ""},
      {"one row longer", 16, 0, 17, 40, {{3, 0}}, {}, span_message(0, 17, 40)},
      {"a negative start", 16, -1, 4, 40, {{3, 0}}, {}, span_message(-1, 4, 40)},
      {"no probe support",
       0,
       0,
       4,
       40,
       {{3, 0}},
       {},
       "zezuz3: alignment probe on a batch without probe support (zezuz3_batch_features)\n"},
      {"a recurrent layer",
       16,
       0,
       4,
       40,
       {{2, 0}},
       {},
       "zezuz3: align probe head (2, 0) is not an attention head of this model\n"},
      {"a head past the count",
       16,
       0,
       4,
       40,
       {{7, 4}},
       {},
       "zezuz3: align probe head (7, 4) is not an attention head of this model\n"},
      {"a bad window head",
       16,
       0,
       4,
       40,
       {{7, 0}},
       {{8, 0, 0, 1}},
       "zezuz3: align probe window head (8, 0) is not an attention head of this model\n"},
      {"no heads: no probe", 0, -5, 100, 40, {}, {{8, 0, 0, 1}}, ""},
  };
  for (const Case& c : cases) {
    state.probe_max_text = c.max_text;
    SequenceState q;
    q.probe_heads = c.heads;
    q.window_heads = c.windows;
    q.probe_text_start = c.start;
    q.probe_text_length = c.length;
    q.position = c.position;
    ::testing::internal::CaptureStderr();
    const bool valid = zezuz3_probe_request_valid(state, q);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.name;
    EXPECT_EQ(valid, c.message.empty()) << c.name;
  }
  // Flagging layer 3 leaves 7 as the one layer to probe. Clearing the list brings both back and
  // restores the shared model.
  model_.layer_flags = {0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(zezuz3_probe_layers(model_), (std::vector<int32_t>{7}));
  model_.layer_flags.clear();
  EXPECT_EQ(zezuz3_probe_layers(model_), (std::vector<int32_t>{3, 7}));
}

TEST(AlignmentProbe, FeatureKeysWindowBoundsSummariesAndTextSpans) {
  const auto sequence = [](bool probe, int windows, int accent) {
    SequenceState q;
    if (probe) {
      q.probe_heads = {{3, 0}};
      q.probe_text_length = 4;
    }
    for (int w = 0; w < windows; ++w) q.window_heads.push_back({3, w, 0, 1});
    q.accent = accent;
    q.accent_strength = 1.0f;
    return q;
  };
  struct KeyCase {
    std::vector<SequenceState> sequences;
    int32_t key;
  };
  // A probe adds 1 and an accent adds 2; accent 0 counts, -1 means none. Windows add 4, 8 or 16
  // here for one, two or three sequences that have them. The total does not decide it: 2 + 1
  // windows on two sequences give 8, while 1 + 1 + 1 on three give 16. Windows without a probe add
  // nothing.
  const std::vector<KeyCase> keys = {
      {{sequence(false, 0, -1)}, 0},
      {{sequence(true, 0, -1)}, 1},
      {{sequence(false, 0, 0)}, 2},
      {{sequence(true, 1, 0)}, 1 + 2 + 4},
      {{sequence(true, 2, -1), sequence(true, 1, -1)}, 1 + 8},
      {{sequence(true, 1, -1), sequence(true, 1, -1), sequence(true, 1, -1)}, 1 + 16},
      {{sequence(false, 3, -1)}, 0},
  };
  for (const KeyCase& c : keys) {
    std::vector<const SequenceState*> list;
    for (const SequenceState& q : c.sequences) list.push_back(&q);
    EXPECT_EQ(zezuz3_feature_key(list), c.key);
  }

  struct BoundsCase {
    int32_t start, end, length, lower, upper;
  };
  // The start is clamped to 0..length - 1 first, then the end to lower..length - 1, so at least
  // one row remains. With length 12, (4, 2) gives (4, 4), (4, 40) gives (4, 11) and (20, 30) gives
  // (11, 11).
  for (const BoundsCase& c : {BoundsCase{-3, 5, 12, 0, 5}, BoundsCase{0, 5, 12, 0, 5}, BoundsCase{4, 2, 12, 4, 4},
                              BoundsCase{4, 40, 12, 4, 11}, BoundsCase{20, 30, 12, 11, 11}}) {
    EXPECT_EQ(zezuz3_window_bounds(c.start, c.end, c.length), std::make_pair(c.lower, c.upper))
        << c.start << " " << c.end;
  }

  const float values[] = {0.1f, 0.5f, 0.5f, 0.2f};
  const auto [peak, centroid] = probe_summary(values, 4);
  // Rows 1 and 2 tie at 0.5 and the first wins. The centroid is the mean row index weighted by
  // value: 2.1 / 1.3, about 1.615.
  EXPECT_EQ(peak, 1);
  EXPECT_NEAR(centroid, (0.5 + 2 * 0.5 + 3 * 0.2) / 1.3, 1e-6);
  const float zeros[] = {0, 0, 0};
  // All-zero values keep a peak at row 0 and get centroid 0 where the division would be 0 / 0. A
  // null pointer or a count of 0 gives peak -1.
  EXPECT_EQ(probe_summary(zeros, 3), std::make_pair(0, 0.0f));
  EXPECT_EQ(probe_summary(nullptr, 3), std::make_pair(-1, 0.0f));
  EXPECT_EQ(probe_summary(values, 0), std::make_pair(-1, 0.0f));

  Zezuz3Model m;
  // With two codebooks a row has three cells: two codes, then the text id.
  m.n_codebooks = 2;
  struct SpanCase {
    std::vector<int32_t> text;
    bool found;
    int32_t start, length;
  };
  // A span runs from id 2 to the next id 3 and its length counts both, so {5, 2, 9, 9, 3, 7} gives
  // start 1 and length 4. With two spans the first is reported. A missing begin or end, or a
  // second 2 before the 3, means no span.
  for (const SpanCase& c :
       {SpanCase{{5, 2, 9, 9, 3, 7}, true, 1, 4}, SpanCase{{2, 9, 1, 3}, false, 0, 0}, SpanCase{{9, 9, 3}, false, 0, 0},
        SpanCase{{9, 2}, false, 0, 0}, SpanCase{{2, 9, 9}, false, 0, 0}, SpanCase{{2, 3, 2, 9, 3}, true, 0, 2},
        SpanCase{{2, 2, 3}, false, 0, 0}}) {
    std::vector<int32_t> table;
    for (int32_t id : c.text) table.insert(table.end(), {7, 7, id});
    int32_t start = -9, length = -9;
    EXPECT_EQ(find_text_span(m, table.data(), static_cast<int32_t>(c.text.size()), &start, &length), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(length, c.length);
    }
  }
}

}  // namespace
}  // namespace tavro::zezuz
