/*
 * Runs prompt rows through the forward graph and leaves a slot's caches, its states and its last
 * row's logits filled in. The two whole-prompt functions check their input, clear the slots and
 * then advance in steps of kChunk. A step for one slot goes through zezuz3_prefill_chunk, a shared
 * step lays out two segments itself, and both end in run_prefill. The chunks of a slot must run in
 * ascending order, since each continues from the state its predecessor left. A failure midway
 * returns at once and does not clear what earlier chunks wrote.
 */
#include "zezuz3/prefill.h"
#include "diagnostics.h"

#include "abort_guard.h"
#include "zezuz3/forward.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/guarded_steps.h"

#include <ggml-backend.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavro::zezuz {
namespace {

constexpr int32_t kChunk = 256;
constexpr size_t kPrefillContextBytes = size_t{128} << 20;
constexpr size_t kPrefillGraphNodes = 32768;

using ContextPtr = std::unique_ptr<ggml_context, decltype(&ggml_free)>;

// The chunk checks of the conditioning: lengths and bucket ranges, and the accent.
bool conditioning_usable(const Zezuz3Model& m, const Zezuz3Prompt& c) {
  // A negative row means there is no speaker, and the embedding's size is then ignored.
  if (c.speaker_row >= 0 && c.speaker_embedding.size() != m.speaker_embedding_length) {
    diagnose("zezuz3: expected a %u-value speaker embedding\n", m.speaker_embedding_length);
    return false;
  }
  if (c.condition_row >= 0) {
    if (c.condition_values.size() != m.condition_count) {
      diagnose("zezuz3: expected %u condition buckets\n", m.condition_count);
      return false;
    }
    for (uint32_t j = 0; j < m.condition_count; ++j) {
      const int32_t v = c.condition_values[j];
      const uint32_t buckets = m.condition_bucket_counts[j];
      // The upper bound is inclusive because one value past the real buckets means unknown: with 5
      // buckets, 0 to 4 are real, 5 is unknown and 6 is refused. The sign is tested first, so the
      // cast never sees a negative value.
      if (v < 0 || static_cast<uint32_t>(v) > buckets) {
        diagnose("zezuz3: condition bucket %d for %s outside 0..%u (%u = unknown)\n", v, m.condition_names[j].c_str(),
                 buckets - 1, buckets);
        return false;
      }
    }
  }
  return zezuz3_accent_available(m, c.accent, c.accent_strength);
}

bool rows_fit(const KvState& s, int32_t slot, int32_t n) {
  return slot >= 0 && slot < s.n_slots && n >= 1 && n <= s.slot_capacity &&
         static_cast<uint32_t>(n) <= s.model->context_length;
}

// Where a segment's last row's logits go.
struct LogitsTarget {
  // Counted over the whole batch of the graph, not within the segment or the slot.
  int32_t batch_row;
  int32_t slot;
  float* out;
};

// Builds the forward pass over the configured builder, computes it with the
// state's allocator and copies the targets' rows out.
ModelResult run_prefill(KvState& s, Zezuz3GraphBuilder& b, const float* rows, const std::vector<LogitsTarget>& targets,
                        const char* failure) {
  const Zezuz3Model& m = *s.model;
  // With no_alloc set, these bytes hold only tensor and graph descriptors; tensor data gets its
  // memory from the state's prefill allocator. The graph lives in this context and ends with it
  // when the function returns.
  ggml_init_params params{kPrefillContextBytes, nullptr, true};
  ContextPtr ctx(ggml_init(params), &ggml_free);
  if (!ctx) return ModelResult::failed;
  // The caller has already set n_tokens and either the default slot, start and prompt or the list
  // of segments.
  b.model = &m;
  b.ctx = ctx.get();
  b.n_slots = 1;
  b.slot_capacity = s.slot_capacity;
  b.key_caches = &s.key_caches;
  b.value_caches = &s.value_caches;
  b.recurrent_states = &s.recurrent_states;
  b.conv_states = &s.conv_states;
  b.graph = ggml_new_graph_custom(b.ctx, kPrefillGraphNodes, false);
  // The order of the targets fixes the order of the output rows: the copy loop below reads target
  // i at i * row_bytes.
  for (const LogitsTarget& t : targets) b.logit_rows.push_back(t.batch_row);
  // A chunk that ends no prompt still ends in logits: one row is the least.
  if (b.logit_rows.empty()) b.logit_rows.push_back(b.n_tokens - 1);
  ggml_tensor* out = zezuz3_build_forward(b, -1);
  ggml_set_output(out);
  ggml_build_forward_expand(b.graph, out);
  for (const auto& [name, tap] : b.taps) ggml_build_forward_expand(b.graph, tap);
  for (ggml_tensor* extra : b.extra_outputs) ggml_build_forward_expand(b.graph, extra);
  // Expanded after the output, so that nodes reading the old state come earlier in the graph than
  // the copy that overwrites it.
  for (const auto& [source, destination] : b.state_copies) {
    ggml_build_forward_expand(b.graph, ggml_cpy(b.ctx, source, destination));
  }
  Zezuz3GraphCall call{s.prefill_alloc, b.graph, m.backend, false, GGML_STATUS_FAILED};
  // An abort inside the guarded call is told apart from an ordinary allocation failure, which
  // returns normally with call.allocated false.
  if (!run_guarded(zezuz3_allocate_graph, &call)) return ModelResult::aborted;
  if (!call.allocated) {
    diagnose("%s", failure);
    return ModelResult::failed;
  }
  // Inputs can be written only after allocation has given their tensors memory.
  if (!zezuz3_write_inputs(zezuz3_graph_input_writes(b, rows))) return ModelResult::aborted;
  {
    // Scoped to the compute alone, so it is gone before the results are read.
    const PrefillThreads threads(m);
    if (!run_guarded(zezuz3_compute_graph, &call)) return ModelResult::aborted;
  }
  if (call.status != GGML_STATUS_SUCCESS) {
    diagnose("%s", failure);
    return ModelResult::failed;
  }
  const size_t row_bytes = size_t{m.n_codebooks} * m.audio_vocab * sizeof(float);
  for (size_t i = 0; i < targets.size(); ++i) {
    const LogitsTarget& t = targets[i];
    Zezuz3ReadCall read{out, t.out, i * row_bytes, row_bytes};
    if (!run_guarded(zezuz3_read_tensor, &read)) return ModelResult::aborted;
    // The state keeps its own copy, indexed by slot. With 8 codebooks of 1000 values, slot 2
    // starts at float 2 * 32000 / 4 = 16000.
    std::memcpy(s.logits.data() + static_cast<size_t>(t.slot) * row_bytes / sizeof(float), t.out, row_bytes);
  }
  return ModelResult::ok;
}

bool prompt_usable(const KvState& s, int32_t slot, const float* rows, int32_t n, const Zezuz3Prompt& c) {
  const Zezuz3Model& m = *s.model;
  // rows_fit runs first, so a bad slot or row count ends the check before the rows are passed on.
  return rows_fit(s, slot, n) && zezuz3_check_rows(m, rows, n) &&
         zezuz3_check_conditioning(m, rows, n, c.speaker_row, c.speaker_embedding, c.condition_row, c.condition_values,
                                   c.accent, c.accent_strength);
}

ModelResult clear(KvState& s, int32_t slot) {
  return kv_state_clear_slot(s, slot) ? ModelResult::ok : ModelResult::aborted;
}

}  // namespace

// Does not clear the slot. The chunk is a single default segment whose target is row n - 1, so
// every chunk writes logits_out, not just a prompt's final one.
ModelResult zezuz3_prefill_chunk(KvState& s, int32_t slot, const float* rows, int32_t n, int32_t start,
                                 const Zezuz3Prompt& c, float* logits_out) {
  if (!s.model || slot < 0 || slot >= s.n_slots || start < 0 || n < 1 || start + n > s.slot_capacity ||
      static_cast<uint32_t>(start + n) > s.model->context_length || !logits_out ||
      !zezuz3_check_rows(*s.model, rows, n) || !conditioning_usable(*s.model, c)) {
    return ModelResult::failed;
  }
  Zezuz3GraphBuilder b;
  b.n_tokens = n;
  b.default_slot = slot;
  b.default_start = start;
  b.default_prompt = &c;
  return run_prefill(s, b, rows, {{n - 1, slot, logits_out}}, "zezuz3: slot prefill failed\n");
}

ModelResult zezuz3_prefill(KvState& s, int32_t slot, const float* rows, int32_t n_rows, const Zezuz3Prompt& c,
                           float* logits_out) {
  if (!s.model || !prompt_usable(s, slot, rows, n_rows, c)) return ModelResult::failed;
  if (const ModelResult cleared = clear(s, slot); cleared != ModelResult::ok) return cleared;
  // For 600 rows the chunks start at 0, 256 and 512 and hold 256, 256 and 88 rows. Each overwrites
  // logits_out, so the logits of the prompt's last row are what remains.
  for (int32_t start = 0; start < n_rows; start += kChunk) {
    const ModelResult result = zezuz3_prefill_chunk(s, slot, rows + static_cast<size_t>(start) * s.columns,
                                                    std::min(kChunk, n_rows - start), start, c, logits_out);
    if (result != ModelResult::ok) return result;
  }
  return ModelResult::ok;
}

ModelResult zezuz3_prefill_pair(KvState& s, int32_t slot_a, const float* rows_a, int32_t n_a, const Zezuz3Prompt& c_a,
                                float* logits_a, int32_t slot_b, const float* rows_b, int32_t n_b,
                                const Zezuz3Prompt& c_b, float* logits_b) {
  // Both segments of a shared graph would write the same caches if the slots were equal.
  if (!s.model || slot_a == slot_b || !logits_a || !logits_b) return ModelResult::failed;
  // Both prompts are checked before either slot is cleared, so a bad second prompt leaves the
  // first slot as it was. The conditioning is checked here as well because shared steps call
  // run_prefill directly, without the checks of zezuz3_prefill_chunk.
  if (!prompt_usable(s, slot_a, rows_a, n_a, c_a) || !conditioning_usable(*s.model, c_a) ||
      !prompt_usable(s, slot_b, rows_b, n_b, c_b) || !conditioning_usable(*s.model, c_b)) {
    return ModelResult::failed;
  }
  for (int32_t slot : {slot_a, slot_b}) {
    if (const ModelResult cleared = clear(s, slot); cleared != ModelResult::ok) return cleared;
  }
  const size_t width = static_cast<size_t>(s.columns);
  for (int32_t off = 0; off < std::max(n_a, n_b); off += kChunk) {
    const int32_t len_a = n_a > off ? std::min(kChunk, n_a - off) : 0;
    const int32_t len_b = n_b > off ? std::min(kChunk, n_b - off) : 0;
    // Once the shorter prompt has run out, the longer one continues alone.
    if (len_a == 0 || len_b == 0) {
      const bool a = len_a > 0;
      const ModelResult result = a ? zezuz3_prefill_chunk(s, slot_a, rows_a + off * width, len_a, off, c_a, logits_a)
                                   : zezuz3_prefill_chunk(s, slot_b, rows_b + off * width, len_b, off, c_b, logits_b);
      if (result != ModelResult::ok) return result;
      continue;
    }
    // The rows of a come first, matching the batch offsets 0 and len_a in the segments; off is the
    // position within each slot.
    std::vector<float> rows(rows_a + off * width, rows_a + (off + len_a) * width);
    rows.insert(rows.end(), rows_b + off * width, rows_b + (off + len_b) * width);
    Zezuz3GraphBuilder b;
    b.n_tokens = len_a + len_b;
    b.segments = {{0, len_a, slot_a, off, &c_a}, {len_a, len_b, slot_b, off, &c_b}};
    std::vector<LogitsTarget> targets;
    // A prompt becomes a target only in the step that holds its last row. With n_a = 600 and n_b =
    // 300, the step at 256 has 256 + 44 rows and b alone is a target, at batch row 299; the step
    // at 512 runs a's last 88 rows on their own.
    if (off + len_a == n_a) targets.push_back({len_a - 1, slot_a, logits_a});
    if (off + len_b == n_b) targets.push_back({len_a + len_b - 1, slot_b, logits_b});
    const ModelResult result = run_prefill(s, b, rows.data(), targets, "zezuz3: pair prefill failed\n");
    if (result != ModelResult::ok) return result;
  }
  return ModelResult::ok;
}

}  // namespace tavro::zezuz
