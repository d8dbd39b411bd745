/*
 * Advances a batch of sequences by one row each. A step validates the sequences, picks a graph by
 * feature key, attention span and highest slot in use, stages host arrays for that graph's batch
 * and span, then uploads and computes inside a guarded call. Results are read back per slot and
 * positions advance last. Graph sets for a new key and span are built on first use and kept in
 * KvState, whose staging arrays all graphs share, so one step must finish before the next is
 * staged.
 */
#include "zezuz3/decode.h"
#include "diagnostics.h"

#include "abort_guard.h"
#include "zezuz3/forward.h"
#include "zezuz3/graph_extras.h"
#include "zezuz3/guarded_steps.h"
#include "zezuz3/probe.h"

#include <ggml-backend.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace tavro::zezuz {
namespace {

constexpr size_t kDecodeContextBytes = size_t{64} << 20;
constexpr size_t kDecodeGraphNodes = 32768;

// Accepts null entries. Every loop over the sequences uses this one test, so staging, probe reads,
// logits reads and position updates agree on who takes part.
bool takes_part(const SequenceState* s) { return s && s->active && !s->done; }

// Packs arguments and result behind the single pointer that run_guarded passes on. It borrows
// everything, so the graph, state and writes must outlive the call.
struct StepCall {
  const DecodeGraph* graph;
  const KvState* state;
  ggml_backend_t backend;
  int32_t batch;
  const Zezuz3InputWrite* extra_writes;
  size_t extra_count;
  ggml_status status;
};

// Uploads the staged inputs of the first batch slots and computes.
void upload_and_compute(void* context) {
  auto* call = static_cast<StepCall*>(context);
  const DecodeGraph& g = *call->graph;
  const KvState& s = *call->state;
  const size_t B = static_cast<size_t>(call->batch), S = static_cast<size_t>(s.n_slots);
  // Columns are staged with a stride of all S slots, but only the first B entries of each go up:
  // with S = 8 and B = 4, column 2 sends entries 16 to 19.
  for (size_t c = 0; c < g.id_inputs.size(); ++c) {
    ggml_backend_tensor_set(g.id_inputs[c], s.step_ids.data() + c * S, 0, B * sizeof(int32_t));
  }
  if (g.positions) ggml_backend_tensor_set(g.positions, s.step_positions.data(), 0, B * sizeof(int32_t));
  if (g.cache_rows) ggml_backend_tensor_set(g.cache_rows, s.step_rows.data(), 0, B * sizeof(int32_t));
  // Mask rows are packed at the graph's span, not the slot capacity, so the first B rows form one
  // block; stage must have used this same span.
  ggml_backend_tensor_set(g.decode_mask, s.step_mask.data(), 0, B * g.span * sizeof(ggml_fp16_t));
  ggml_backend_tensor_set(g.active, s.step_active.data(), 0, B * sizeof(float));
  const size_t E = s.model->embedding_length;
  for (size_t i = 0; i < g.steer_inputs.size(); ++i) {
    ggml_backend_tensor_set(g.steer_inputs[i], s.steer_deltas.data() + i * S * E, 0, B * E * sizeof(float));
  }
  for (size_t i = 0; i < call->extra_count; ++i) {
    const Zezuz3InputWrite& w = call->extra_writes[i];
    ggml_backend_tensor_set(w.tensor, w.bytes.data(), 0, w.bytes.size());
  }
  call->status = ggml_backend_graph_compute(call->backend, g.graph);
}

// The staged inputs: padding rows that see row 0 and write the spare row, then
// the taking part ones; mask rows of the graph's span.
void stage(KvState& s, const std::vector<SequenceState*>& sequences, int32_t batch, int32_t span) {
  const Zezuz3Model& m = *s.model;
  const int32_t S = s.n_slots, cap = s.slot_capacity;
  const ggml_fp16_t open = ggml_fp32_to_fp16(0.0f), closed = ggml_fp32_to_fp16(-INFINITY);
  for (int32_t b = 0; b < batch; ++b) {
    for (int32_t c = 0; c < s.columns; ++c) {
      s.step_ids[c * S + b] =
          c < s.n_codebooks ? static_cast<int32_t>(m.audio_pad_id) : static_cast<int32_t>(m.text_vocab);
    }
    // A padding row writes to its slot's spare row, which follows rows 0 to cap - 1, so an idle
    // slot's cached rows stay intact. With cap = 4 each slot takes 5 rows, and slot 1's spare row
    // is 1 * 5 + 4 = 9.
    s.step_active[b] = 0.0f;
    s.step_positions[b] = 0;
    s.step_rows[b] = b * (cap + 1) + cap;
    std::fill_n(s.step_mask.begin() + b * span, span, closed);
    // One row must stay open: a softmax over nothing but minus infinity yields NaN.
    s.step_mask[b * span] = open;
  }
  for (const SequenceState* q : sequences) {
    if (!takes_part(q)) continue;
    const int32_t slot = q->slot;
    for (int32_t c = 0; c < s.columns; ++c) s.step_ids[c * S + slot] = q->token_row[c];
    s.step_active[slot] = 1.0f;
    s.step_positions[slot] = q->position;
    // The new row is cached before attention reads the cache, so the mask opens position + 1 rows.
    // With cap = 4, slot 2 at position 3 writes cache row 2 * 5 + 3 = 13 and sees its own rows 0
    // to 3.
    s.step_rows[slot] = slot * (cap + 1) + q->position;
    std::fill_n(s.step_mask.begin() + slot * span, q->position + 1, open);
  }
  if (s.steer_sources.empty()) return;
  const size_t E = m.embedding_length;
  // The array still holds the last step's deltas, which a sequence without one would otherwise
  // inherit.
  std::fill(s.steer_deltas.begin(), s.steer_deltas.end(), 0.0f);
  for (const SequenceState* q : sequences) {
    if (!takes_part(q) || q->steering_delta.empty()) continue;
    for (size_t i = 0; i < s.steer_sources.size(); ++i) {
      // The staged array has a slot dimension inside each source: with S = 4, source 1 of slot 2
      // lands at (1 * 4 + 2) * E = 6E.
      std::copy_n(q->steering_delta.begin() + i * E, E, s.steer_deltas.begin() + (i * S + q->slot) * E);
    }
  }
}

// The accent and probe inputs of a graph with extras.
std::vector<Zezuz3InputWrite> extras_writes(const KvState& s, const DecodeGraph& g,
                                            const std::vector<const SequenceState*>& table) {
  std::vector<Zezuz3InputWrite> writes;
  if (!g.extras) return writes;
  const Zezuz3Model& m = *s.model;
  if (g.extras->accent_on && m.accent_adapters) {
    std::vector<std::pair<int32_t, float>> pairs(static_cast<size_t>(g.batch), {-1, 0.0f});
    for (int32_t b = 0; b < g.batch && b < static_cast<int32_t>(table.size()); ++b) {
      const SequenceState* q = table[b];
      if (q && zezuz3_accent_in_use(m, q->accent, q->accent_strength)) pairs[b] = {q->accent, q->accent_strength};
    }
    accent_fill_inputs(*m.accent_adapters, *g.extras, g.batch, pairs, writes);
  }
  if (g.extras->probe_count > 0) zezuz3_probe_input_writes(s, g, table, writes);
  return writes;
}

// The graph set of a feature key and span, built for every batch size on first use.
const std::vector<DecodeGraph>* graph_set(KvState& s, int32_t key, int32_t span) {
  // s.graphs must not be empty here. It serves key 0 at its own span only; key 0 at another span
  // goes through the feature list.
  if (key == 0 && span == s.graphs.front().span) return &s.graphs;
  for (const FeatureGraphs& f : s.feature_graphs) {
    if (f.key == key && f.span == span) return &f.graphs;
  }
  FeatureGraphs built{key, span, {}};
  for (int32_t batch : decode_batch_sizes(s.n_slots)) {
    built.graphs.emplace_back();
    if (!zezuz3_build_decode_graph(s, batch, built.graphs.back(), key, span)) {
      // One failed size drops the whole set and nothing is stored, so a later step with this key
      // and span tries the build again.
      kv_graph_cache_clear(built.graphs);
      diagnose("zezuz3: feature decode graph allocation failed\n");
      return nullptr;
    }
  }
  s.feature_graphs.push_back(std::move(built));
  return &s.feature_graphs.back().graphs;
}

// Each probing sequence's peak and centroid over its span, from the probe output.
bool read_probe_results(KvState& s, const DecodeGraph& g, const std::vector<SequenceState*>& sequences) {
  const int32_t T = g.extras->probe_count;
  for (SequenceState* q : sequences) {
    if (!takes_part(q) || !zezuz3_uses_probe(*q)) continue;
    float* values = s.probe_values.data() + static_cast<size_t>(q->slot) * T;
    Zezuz3ReadCall read{g.extras->probe_output, values, static_cast<size_t>(q->slot) * T * sizeof(float),
                        T * sizeof(float)};
    if (!run_guarded(zezuz3_read_tensor, &read)) return false;
    std::tie(q->probe_peak, q->probe_centroid) = probe_summary(values, q->probe_text_length);
  }
  return true;
}

}  // namespace

// On failure, whatever was already created stays in record, and the caller has to release it, as
// graph_set does.
bool zezuz3_build_decode_graph(const KvState& s, int32_t batch, DecodeGraph& record, int32_t key, int32_t span) {
  const Zezuz3Model& m = *s.model;
  record.batch = batch;
  record.span = span;
  ggml_init_params params{kDecodeContextBytes, nullptr, true};
  record.ctx = ggml_init(params);
  if (!record.ctx) return false;
  Zezuz3GraphBuilder b;
  b.model = &m;
  b.ctx = record.ctx;
  b.n_tokens = batch;
  b.decode = true;
  b.key_caches = &s.key_caches;
  b.value_caches = &s.value_caches;
  b.recurrent_states = &s.recurrent_states;
  b.conv_states = &s.conv_states;
  b.n_slots = batch;
  b.slot_capacity = s.slot_capacity;
  b.attention_span = span;
  b.steer_indices = s.steer_sources;
  if (key != 0) {
    b.extras = std::make_shared<Zezuz3GraphExtras>();
    zezuz3_configure_extras(s, key, *b.extras);
  }
  record.graph = ggml_new_graph_custom(record.ctx, kDecodeGraphNodes, false);
  b.graph = record.graph;
  ggml_tensor* logits = zezuz3_build_forward(b, -1);
  // Marked as an output so that the allocator does not reuse the memory for later nodes; the
  // logits are read after the whole graph has run.
  ggml_set_output(logits);
  ggml_build_forward_expand(record.graph, logits);
  for (ggml_tensor* extra : b.extra_outputs) ggml_build_forward_expand(record.graph, extra);
  // State copies are expanded last, so they run after the nodes already in the graph, which need
  // the states as the previous step left them.
  for (const auto& [source, destination] : b.state_copies) {
    ggml_build_forward_expand(record.graph, ggml_cpy(record.ctx, source, destination));
  }
  record.alloc = ggml_gallocr_new(m.buffer_type);
  if (!record.alloc) return false;
  Zezuz3GraphCall call{record.alloc, record.graph, m.backend, false, GGML_STATUS_FAILED};
  if (!run_guarded(zezuz3_allocate_graph, &call) || !call.allocated) return false;
  record.id_inputs = b.id_inputs;
  record.positions = b.positions;
  record.cache_rows = b.cache_rows;
  record.steer_inputs = b.steer_inputs;
  record.logits = logits;
  record.decode_mask = b.decode_mask;
  record.active = b.active;
  record.extras = b.extras;
  return true;
}

ModelResult zezuz3_decode_step(KvState& s, const std::vector<SequenceState*>& sequences) {
  const Zezuz3Model& m = *s.model;
  // used is the highest slot plus one, not a count, because a batch covers slots from 0 up: slots
  // 0 and 5 give 6. rows is the longest sequence's length including the new row, and the span is
  // chosen from it.
  int32_t used = 0, rows = 0;
  for (const SequenceState* q : sequences) {
    if (!takes_part(q)) continue;
    if (q->slot < 0 || q->slot >= s.n_slots || q->position < 0 || q->position >= s.slot_capacity ||
        static_cast<uint32_t>(q->position) >= m.context_length ||
        q->token_row.size() != static_cast<size_t>(s.columns)) {
      diagnose("zezuz3: invalid active decode slot\n");
      return ModelResult::failed;
    }
    used = std::max(used, q->slot + 1);
    rows = std::max(rows, q->position + 1);
  }
  if (used == 0) return ModelResult::ok;
  const size_t deltas = s.steer_sources.size() * m.embedding_length;
  for (const SequenceState* q : sequences) {
    // stage copies sources x E values without looking at the size, so any other length is refused
    // here; 3 sources of width 8 need 24.
    if (takes_part(q) && !q->steering_delta.empty() && q->steering_delta.size() != deltas) {
      diagnose("zezuz3: slot steering delta must hold %d sources x %d values\n",
               static_cast<int>(s.steer_sources.size()), static_cast<int>(m.embedding_length));
      return ModelResult::failed;
    }
  }
  std::vector<const SequenceState*> table(static_cast<size_t>(s.n_slots), nullptr), taking_part;
  for (const SequenceState* q : sequences) {
    if (!takes_part(q)) continue;
    if (!zezuz3_probe_request_valid(s, *q) || !zezuz3_accent_available(m, q->accent, q->accent_strength)) {
      return ModelResult::failed;
    }
    table[q->slot] = q;
    taking_part.push_back(q);
  }
  const std::vector<DecodeGraph>* graphs = graph_set(s, zezuz3_feature_key(taking_part), decode_span(s, rows));
  if (!graphs) return ModelResult::failed;
  // The first graph whose batch covers the highest slot is taken: with sizes 4 and 8, used = 6
  // selects 8.
  const DecodeGraph* graph = &graphs->back();
  for (const DecodeGraph& g : *graphs) {
    if (g.batch >= used) {
      graph = &g;
      break;
    }
  }
  stage(s, sequences, graph->batch, graph->span);
  const std::vector<Zezuz3InputWrite> writes = extras_writes(s, *graph, table);
  StepCall call{graph, &s, m.backend, graph->batch, writes.data(), writes.size(), GGML_STATUS_FAILED};
  // A false return means the computation aborted; a backend error that returns normally shows only
  // in the status.
  if (!run_guarded(upload_and_compute, &call)) return ModelResult::aborted;
  if (call.status != GGML_STATUS_SUCCESS) {
    diagnose("zezuz3: decode computation failed\n");
    return ModelResult::failed;
  }
  if (graph->extras && graph->extras->probe_count > 0 && !read_probe_results(s, *graph, sequences)) {
    return ModelResult::aborted;
  }
  const size_t row = size_t{m.n_codebooks} * m.audio_vocab;
  for (SequenceState* q : sequences) {
    if (!takes_part(q)) continue;
    // Logits have a fixed place per slot, in the tensor and on the host: with n_codebooks = 2 and
    // audio_vocab = 10 a row is 20 values and slot 3 starts at 60. Host entries of slots that sit
    // out keep their old values.
    Zezuz3ReadCall read{graph->logits, s.logits.data() + q->slot * row, q->slot * row * sizeof(float),
                        row * sizeof(float)};
    if (!run_guarded(zezuz3_read_tensor, &read)) return ModelResult::aborted;
  }
  // Positions move in a separate pass after every read has succeeded, so an abort part way leaves
  // none of them advanced.
  for (SequenceState* q : sequences) {
    if (takes_part(q)) ++q->position;
  }
  return ModelResult::ok;
}

}  // namespace tavro::zezuz
