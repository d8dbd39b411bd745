/*
 * Prepares the alignment probe: picks the layers that can be probed, finds the text span in a
 * prompt, checks a sequence's request and fills the probe's graph inputs for a batch. A request
 * must pass zezuz3_probe_request_valid before its sequence reaches zezuz3_probe_input_writes,
 * which indexes by layer and head without checking again. The feature key condenses what the
 * sequences taking part need, and zezuz3_configure_extras turns it into the sizes that the input
 * writer later fills. The list from zezuz3_probe_layers gives the order of the per-layer inputs.
 */
#include "zezuz3/probe.h"
#include "diagnostics.h"

#include "zezuz3/graph_extras.h"

#include <algorithm>
#include <cstdio>

namespace tavro::zezuz {
namespace {

constexpr int32_t kBeginId = 2, kEndId = 3;

bool probe_layer(const std::vector<int32_t>& layers, int32_t layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

template <typename T>
void write_whole(std::vector<Zezuz3InputWrite>& writes, ggml_tensor* t, const std::vector<T>& values) {
  // An input the graph does not use gets no buffer from the allocator and is skipped. The others
  // are copied as raw bytes, so the source vector may be gone by the time the write is carried
  // out.
  if (!t || !t->buffer) return;
  writes.push_back({t, std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T))});
}

}  // namespace

std::vector<int32_t> zezuz3_probe_layers(const Zezuz3Model& m) {
  std::vector<int32_t> layers;
  for (size_t i = 0; i < m.layers.size(); ++i) {
    // A layer beyond the end of layer_flags counts as switched on.
    const bool switched_off = i < m.layer_flags.size() && m.layer_flags[i] != 0;
    if (!m.layers[i].recurrent && !switched_off) layers.push_back(static_cast<int32_t>(i));
  }
  return layers;
}

// Gives the index of the peak and the mean index weighted by the values: {0.1, 0.6, 0.3} yields
// peak 1 and mean (0.6 + 0.6) / 1.0 = 1.2. Empty or null input yields -1 and 0.
std::pair<int32_t, float> probe_summary(const float* values, int32_t count) {
  if (!values || count <= 0) return {-1, 0.0f};
  int32_t peak = 0;
  double weighted = 0, total = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Strictly greater, so the first of several equal peaks wins.
    if (values[i] > values[peak]) peak = i;
    weighted += static_cast<double>(i) * values[i];
    total += values[i];
  }
  // The floor avoids a division by zero when all values are zero; the mean is then 0.
  return {peak, static_cast<float>(weighted / std::max(total, 1e-30))};
}

// The text id is the last column of a row. Ids 0, 2, 40, 41, 3 give start 1 and length 4, with
// both markers included. Only the first begin marker is tried. The outputs are written only on
// success, and either pointer may be null.
bool find_text_span(const Zezuz3Model& m, const int32_t* rows, int32_t n_rows, int32_t* start_out,
                    int32_t* length_out) {
  if (!rows || n_rows < 1) return false;
  const int32_t width = static_cast<int32_t>(m.n_codebooks) + 1;
  const auto text = [&](int32_t row) { return rows[int64_t{row} * width + width - 1]; };
  int32_t begin = -1;
  for (int32_t r = 0; r < n_rows && begin < 0; ++r) {
    if (text(r) == kBeginId) begin = r;
  }
  // A begin marker on the last row leaves no row for the end marker.
  if (begin < 0 || begin == n_rows - 1) return false;
  for (int32_t r = begin + 1; r < n_rows; ++r) {
    const int32_t id = text(r);
    if (id == kEndId) {
      if (start_out) *start_out = begin;
      if (length_out) *length_out = r - begin + 1;
      return true;
    }
    // Between the markers only ids above kEndId are accepted; a smaller one, a second begin marker
    // included, rejects the span.
    if (id < kEndId) return false;
  }
  return false;
}

// Clamps a window to 0..L - 1 and keeps lo <= hi, provided L is at least 1. With L = 8, (5, 9)
// becomes (5, 7), (6, 4) becomes (6, 6) and (-3, 2) becomes (0, 2).
std::pair<int32_t, int32_t> zezuz3_window_bounds(int32_t start, int32_t end, int32_t L) {
  int32_t lo = std::min(start, L - 1);
  if (lo <= 0) lo = 0;
  const int32_t hi = std::min(std::max(lo, end), L - 1);
  return {lo, hi};
}

bool zezuz3_uses_probe(const SequenceState& q) { return !q.probe_heads.empty() && q.probe_text_length > 0; }

bool zezuz3_probe_request_valid(const KvState& s, const SequenceState& q) {
  // Without probe heads or text the probe is off, and any window heads are ignored.
  if (!zezuz3_uses_probe(q)) return true;
  if (s.probe_max_text == 0) {
    diagnose("zezuz3: alignment probe on a batch without probe support (zezuz3_batch_features)\n");
    return false;
  }
  const int32_t st = q.probe_text_start, L = q.probe_text_length, p = q.position;
  // The span must end within the rows already cached: start 10 and length 20 need a position of at
  // least 30. The sum is taken in 64 bits so that it cannot wrap.
  if (L > s.probe_max_text || st < 0 || int64_t{st} + L > p) {
    diagnose(
        "zezuz3: alignment probe text span [%d, +%d) must lie in the slot's %d cached rows and hold at most "
        "%d rows (zezuz3_batch_features::probe_max_text)\n",
        st, L, p, s.probe_max_text);
    return false;
  }
  const std::vector<int32_t> layers = zezuz3_probe_layers(*s.model);
  const int32_t H = static_cast<int32_t>(s.model->head_count);
  for (const auto& [layer, head] : q.probe_heads) {
    // The layer has to be in the list because the input writer looks up its index there; a missing
    // layer would give an index one past the per-layer vectors.
    if (head < 0 || head >= H || !probe_layer(layers, layer)) {
      diagnose("zezuz3: align probe head (%d, %d) is not an attention head of this model\n", layer, head);
      return false;
    }
  }
  for (const auto& w : q.window_heads) {
    if (w[1] < 0 || w[1] >= H || !probe_layer(layers, w[0])) {
      diagnose("zezuz3: align probe window head (%d, %d) is not an attention head of this model\n", w[0], w[1]);
      return false;
    }
  }
  return true;
}

// Bit 0 stands for the probe, bit 1 for the accent, and the bits above hold P, the number of
// window users rounded up to a power of two. Three window users, one of them with an accent, give
// P = 4 and the key 1 + 2 + 16 = 19. Rounding lets three and four users share a key.
int32_t zezuz3_feature_key(const std::vector<const SequenceState*>& taking_part) {
  bool probe = false, accent = false;
  int32_t window_users = 0;
  for (const SequenceState* q : taking_part) {
    if (zezuz3_uses_probe(*q)) {
      probe = true;
      // Counted only for sequences that use the probe, so a nonzero P implies that bit 0 is set.
      if (!q->window_heads.empty()) ++window_users;
    }
    if (q->accent >= 0 && q->accent_strength != 0.0f) accent = true;
  }
  int32_t P = 0;
  if (window_users > 0) {
    P = 1;
    while (P < window_users) P *= 2;
  }
  return (probe ? 1 : 0) + (accent ? 2 : 0) + 4 * P;
}

void zezuz3_configure_extras(const KvState& s, int32_t key, Zezuz3GraphExtras& x) {
  x.accent_on = (key & 2) != 0;
  if ((key & 1) != 0) {
    x.probe_count = s.probe_max_text;
    // Recovers P, as the shift drops the two flag bits: 19 >> 2 is 4.
    x.window_count = key >> 2;
    x.probe_layers = zezuz3_probe_layers(*s.model);
  }
}

void zezuz3_probe_input_writes(const KvState& s, const DecodeGraph& g, const std::vector<const SequenceState*>& table,
                               std::vector<Zezuz3InputWrite>& writes) {
  const Zezuz3GraphExtras& x = *g.extras;
  const int32_t T = x.probe_count, K = x.window_count, B = g.batch, cap = s.slot_capacity;
  const int32_t H = static_cast<int32_t>(s.model->head_count), Hk = static_cast<int32_t>(s.model->head_count_kv);
  const size_t layers = x.probe_layers.size();
  const auto layer_index = [&](int32_t layer) {
    return static_cast<size_t>(std::find(x.probe_layers.begin(), x.probe_layers.end(), layer) - x.probe_layers.begin());
  };
  // The table is indexed by batch row; null entries and rows past its end count as having no
  // probe.
  const auto prober = [&](int32_t b) -> const SequenceState* {
    const SequenceState* q = b < static_cast<int32_t>(table.size()) ? table[b] : nullptr;
    return q && zezuz3_uses_probe(*q) ? q : nullptr;
  };

  std::vector<int32_t> row_index(static_cast<size_t>(T) * B * Hk);
  std::vector<float> positions(static_cast<size_t>(T));
  for (int32_t t = 0; t < T; ++t) positions[t] = static_cast<float>(t);
  std::vector<std::vector<float>> weights(layers, std::vector<float>(static_cast<size_t>(H) * B, 0.0f));
  std::vector<std::vector<float>> lower(layers, std::vector<float>(static_cast<size_t>(H) * B, 0.0f));
  std::vector<std::vector<float>> upper = lower;
  std::vector<int32_t> window_users;
  for (int32_t b = 0; b < B; ++b) {
    const SequenceState* q = prober(b);
    // Rows without a probe still need valid indices and bounds, so they act as a text of length 1
    // at row 0, while their head weights stay zero.
    const int32_t st = q ? q->probe_text_start : 0, L = q ? q->probe_text_length : 1;
    for (int32_t j = 0; j < Hk; ++j) {
      for (int32_t t = 0; t < T; ++t) {
        // Each slot spans cap + 1 rows of the index, and positions past the capacity clamp to the
        // extra row. With cap = 1024, b = 1, st = 1000 and t = 30 the result is 1025 + 1024 =
        // 2049. The list is the same for each of the Hk heads.
        row_index[(static_cast<size_t>(j) * B + b) * T + t] = b * (cap + 1) + std::min(st + t, cap);
      }
    }
    // The index above covers T rows even for a shorter text, so the default bounds stop at the
    // text's last row, L - 1.
    for (size_t l = 0; l < layers; ++l) std::fill_n(upper[l].begin() + b * H, H, static_cast<float>(L - 1));
    if (!q) continue;
    for (const auto& [layer, head] : q->probe_heads) weights[layer_index(layer)][b * H + head] = 1.0f;
    for (const auto& w : q->window_heads) {
      const auto [lo, hi] = zezuz3_window_bounds(w[2], w[3], L);
      lower[layer_index(w[0])][b * H + w[1]] = static_cast<float>(lo);
      upper[layer_index(w[0])][b * H + w[1]] = static_cast<float>(hi);
    }
    if (!q->window_heads.empty()) window_users.push_back(b);
  }
  write_whole(writes, x.probe_row_index, row_index);
  write_whole(writes, x.probe_positions, positions);
  for (size_t l = 0; l < layers; ++l) {
    write_whole(writes, x.probe_head_weights[l], weights[l]);
    write_whole(writes, x.probe_lower[l], lower[l]);
    write_whole(writes, x.probe_upper[l], upper[l]);
  }
  // With no window user there would be nothing to repeat in the padding below, which takes the
  // front of the list.
  if (K == 0 || window_users.empty()) return;

  while (static_cast<int32_t>(window_users.size()) < K) window_users.push_back(window_users.front());
  std::vector<int32_t> rows(static_cast<size_t>(K)), key_rows(static_cast<size_t>(cap) * K * Hk);
  std::vector<float> key_positions(static_cast<size_t>(cap)), limit(K), start(K), length(K);
  for (int32_t r = 0; r < cap; ++r) key_positions[r] = static_cast<float>(r);
  std::vector<std::vector<float>> w_lower(layers, std::vector<float>(static_cast<size_t>(H) * K, 0.0f));
  std::vector<std::vector<float>> w_upper = w_lower, w_mix = w_lower;
  // Here k is a place in the window inputs and b the batch row it serves. As K was rounded up,
  // spare places repeat the first user: rows 0, 2 and 5 with K = 4 become 0, 2, 5, 0, and the last
  // place gets the same values as the first.
  for (int32_t k = 0; k < K; ++k) {
    const int32_t b = window_users[k];
    const SequenceState& q = *table[b];
    const int32_t L = q.probe_text_length;
    rows[k] = b;
    for (int32_t j = 0; j < Hk; ++j) {
      // Covers all cap rows of the slot and not just its text; the stride stays cap + 1, but the
      // extra row is left out.
      for (int32_t r = 0; r < cap; ++r) key_rows[(static_cast<size_t>(j) * K + k) * cap + r] = b * (cap + 1) + r;
    }
    limit[k] = static_cast<float>(q.position);
    start[k] = static_cast<float>(q.probe_text_start);
    length[k] = static_cast<float>(L);
    for (size_t l = 0; l < layers; ++l) std::fill_n(w_upper[l].begin() + k * H, H, static_cast<float>(L - 1));
    for (const auto& w : q.window_heads) {
      const auto [lo, hi] = zezuz3_window_bounds(w[2], w[3], L);
      const size_t l = layer_index(w[0]);
      w_lower[l][k * H + w[1]] = static_cast<float>(lo);
      w_upper[l][k * H + w[1]] = static_cast<float>(hi);
      // Marks the heads that have a window of their own; the rest keep 0 and the full text range.
      w_mix[l][k * H + w[1]] = 1.0f;
    }
  }
  write_whole(writes, x.window_rows, rows);
  write_whole(writes, x.window_key_rows, key_rows);
  write_whole(writes, x.window_key_positions, key_positions);
  write_whole(writes, x.window_limit, limit);
  write_whole(writes, x.window_start, start);
  write_whole(writes, x.window_length, length);
  for (size_t l = 0; l < layers; ++l) {
    write_whole(writes, x.window_lower[l], w_lower[l]);
    write_whole(writes, x.window_upper[l], w_upper[l]);
    write_whole(writes, x.window_mix[l], w_mix[l]);
  }
}

}  // namespace tavro::zezuz
