/*
 * Draws one row of audio codes from a step's logits and moves the sequence on by that row. For
 * each codebook, the logits pass through masking, repeat penalty, temperature and candidate
 * filters in the sampler's shared buffers, so one sampler cannot serve two draws at once. The row
 * is recorded only after all its codebooks are drawn; that history and its frame count then steer
 * the next row's penalties and end mask. Once an end code appears, a countdown lets the delayed
 * codebooks finish before the sequence is done.
 */
#include "zezuz3/sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::zezuz {

double uniform_from_two(uint32_t low, uint32_t high) {
  const double u = (static_cast<double>(low) + static_cast<double>(high) * 4294967296.0) * 0x1p-64;
  // Values close to 2^64 round up to 1.0 in a double, so they are replaced by the largest double
  // below 1.
  return u < 1.0 ? u : 1.0 - 0x1p-53;
}

void frame_sampler_init(FrameSampler& s, const SamplerOptions& options, const Zezuz3Model& m) {
  s = FrameSampler{};
  s.options = options;
  s.rng.seed(options.seed);
  s.n_codebooks = static_cast<int32_t>(m.n_codebooks);
  s.audio_vocab = static_cast<int32_t>(m.audio_vocab);
  s.codebook_size = static_cast<int32_t>(m.codebook_size);
  s.audio_pad_id = static_cast<int32_t>(m.audio_pad_id);
  s.eoa_id = static_cast<int32_t>(m.eoa_id);
  s.history.assign(static_cast<size_t>(s.n_codebooks), {});
  const size_t n = static_cast<size_t>(s.audio_vocab);
  // Sized once for the whole vocabulary, so that drawing a code need not allocate.
  s.working.resize(n);
  s.selection.resize(n);
  s.probabilities.reserve(n);
  s.candidates.reserve(n);
  s.order.reserve(n);
  s.keep.reserve(n);
  s.stamps.assign(n, 0);
}

void frame_sampler_free(FrameSampler& s) { s = FrameSampler{}; }

void frame_sampler_record(FrameSampler& s, const std::vector<int32_t>& codes) {
  // A negative window counts as 0, which empties the history again right after each push.
  const size_t window = static_cast<size_t>(std::max(0, s.options.repetition_window));
  const size_t count = std::min(s.history.size(), codes.size());
  for (size_t k = 0; k < count; ++k) {
    s.history[k].push_back(codes[k]);
    while (s.history[k].size() > window) s.history[k].pop_front();
  }
  ++s.frames_recorded;
}

namespace {

void mask_special_ids(FrameSampler& s, int32_t k) {
  // Codebook k lags k rows, so it may end only once k rows are recorded: after 2 rows, codebooks 0
  // to 2 may. If the end and padding ids coincide, the end stays masked.
  const bool end_allowed = s.eoa_id != s.audio_pad_id && k <= s.frames_recorded;
  for (int32_t id = std::max(0, s.codebook_size); id < s.audio_vocab; ++id) {
    if (id == s.eoa_id && end_allowed) continue;
    s.working[id] = -std::numeric_limits<float>::infinity();
  }
}

void penalise_repeats(FrameSampler& s, int32_t k) {
  const float penalty = s.options.repetition_penalty;
  if (penalty == 1.0f || k >= s.options.repetition_codebooks || k >= static_cast<int32_t>(s.history.size())) return;
  // A new stamp makes all old marks stale without clearing them. When the counter wraps to 0, old
  // marks could match again, so they are wiped and counting restarts at 1.
  if (++s.stamp == 0) {
    std::fill(s.stamps.begin(), s.stamps.end(), 0);
    s.stamp = 1;
  }
  for (int32_t id : s.history[k]) {
    if (id < 0 || id >= s.codebook_size || id >= s.audio_vocab || s.stamps[id] == s.stamp) continue;
    s.stamps[id] = s.stamp;
    float& l = s.working[id];
    // Both branches lower the logit for a penalty above 1: with 2, a logit of 3 becomes 1.5 and -3
    // becomes -6. Dividing a negative one would raise it.
    l = l > 0 ? l / penalty : l * penalty;
  }
}

int32_t arg_max(const std::vector<float>& values, int32_t n) {
  int32_t best = 0;
  for (int32_t id = 1; id < n; ++id) {
    if (values[id] > values[best]) best = id;
  }
  return best;
}

void choose_candidates(FrameSampler& s) {
  const int32_t n = s.audio_vocab, topk = s.options.topk;
  s.candidates.clear();
  if (topk > 0 && topk < n) {
    std::copy_n(s.working.begin(), n, s.selection.begin());
    // Works on a copy because it reorders the values, while working must stay indexed by id.
    std::nth_element(s.selection.begin(), s.selection.begin() + (topk - 1), s.selection.begin() + n,
                     std::greater<float>());
    const float threshold = s.selection[topk - 1];
    for (int32_t id = 0; id < n; ++id) {
      // Ties with the last place all stay, so more than topk can remain: 5, 3, 3, 1 with topk 2
      // keeps three.
      if (s.working[id] >= threshold) s.candidates.push_back(id);
    }
  } else {
    for (int32_t id = 0; id < n; ++id) s.candidates.push_back(id);
  }
}

void softmax_candidates(FrameSampler& s) {
  float m = -std::numeric_limits<float>::infinity();
  for (int32_t id : s.candidates) m = std::max(m, s.working[id]);
  s.probabilities.clear();
  double sum = 0;
  for (int32_t id : s.candidates) {
    // Subtracting the maximum makes the largest exponential 1, so large logits do not overflow.
    const float p = std::exp(s.working[id] - m);
    s.probabilities.push_back(p);
    sum += p;
  }
  for (float& p : s.probabilities) p = static_cast<float>(static_cast<double>(p) / sum);
}

void filter_candidates(FrameSampler& s) {
  const size_t count = s.candidates.size();
  s.order.resize(count);
  // order holds places in candidates, not code ids; the sampler later reads its first entry as the
  // most likely candidate.
  for (size_t j = 0; j < count; ++j) s.order[j] = static_cast<int32_t>(j);
  std::sort(s.order.begin(), s.order.end(),
            [&](int32_t a, int32_t b) { return s.probabilities[a] > s.probabilities[b]; });
  s.keep.assign(count, 1);
  const float top_p = s.options.top_p;
  if (top_p > 0 && top_p < 1) {
    double mass = 0;
    for (int32_t j : s.order) {
      // The mass is tested before the entry is added, so the one that crosses top_p stays. For
      // 0.5, 0.3, 0.2 and top_p 0.6, the first two are kept.
      if (mass > top_p) s.keep[j] = 0;
      mass += s.probabilities[j];
    }
  }
  if (s.options.min_p > 0) {
    // Relative to the best candidate: min_p 0.1 and a best of 0.5 drop everything below 0.05.
    const float threshold = s.options.min_p * s.probabilities[s.order[0]];
    for (size_t j = 0; j < count; ++j) {
      if (s.probabilities[j] < threshold) s.keep[j] = 0;
    }
  }
  for (size_t j = 0; j < count; ++j) {
    if (!s.keep[j]) s.probabilities[j] = 0;
  }
}

}  // namespace

int32_t frame_sampler_sample(FrameSampler& s, const float* logits, int32_t k) {
  const int32_t n = s.audio_vocab;
  // A not-a-number logit could never be ordered or drawn; it counts as impossible.
  for (int32_t id = 0; id < n; ++id) {
    s.working[id] = std::isnan(logits[id]) ? -std::numeric_limits<float>::infinity() : logits[id];
  }
  mask_special_ids(s, k);
  penalise_repeats(s, k);
  // Greedy choice comes after the mask and penalty but before any random draw, so it leaves the
  // generator's state alone.
  if (s.options.greedy) return arg_max(s.working, n);
  const float temperature = s.options.temperature;
  if (temperature > 0) {
    for (int32_t id = 0; id < n; ++id) s.working[id] /= temperature;
  }
  choose_candidates(s);
  softmax_candidates(s);
  filter_candidates(s);
  double total = 0;
  for (float p : s.probabilities) total += p;
  const int32_t most_likely = s.candidates[s.order[0]];
  // Negated so that a NaN total lands here too, as when every candidate is at minus infinity.
  if (!(total > 0)) return most_likely;
  // Two statements' worth of draws in a fixed order, low first; as call arguments their order
  // would be unspecified.
  const uint32_t low = s.rng(), high = s.rng();
  // Filtered probabilities are not rescaled to sum to 1, so the target is scaled by what is left.
  const double target = uniform_from_two(low, high) * total;
  double reached = 0;
  for (size_t j = 0; j < s.candidates.size(); ++j) {
    reached += s.probabilities[j];
    if (reached >= target) return s.candidates[j];
  }
  return most_likely;
}

bool zezuz3_sample_frame(const Zezuz3Model& m, SequenceState& q, FrameSampler& s, const float* logits,
                         std::vector<int32_t>& codes_out, int32_t max_frames, const FrameCallback& callback) {
  const int32_t C = static_cast<int32_t>(m.n_codebooks), V = static_cast<int32_t>(m.audio_vocab);
  std::vector<int32_t> codes(static_cast<size_t>(C));
  for (int32_t k = 0; k < C; ++k) codes[k] = frame_sampler_sample(s, logits + static_cast<size_t>(k) * V, k);
  // Codebook k of this row belongs to the frame k rows earlier: before the
  // first frame, it is padding.
  const int64_t limit = int64_t{q.delay} + q.step;
  for (int32_t k = 0; k < C; ++k) {
    // With delay 0 and step 2, codebooks 0 to 2 keep their codes and the rest become padding. This
    // precedes recording, so history holds what the sequence really carries.
    if (k > limit) codes[k] = static_cast<int32_t>(m.audio_pad_id);
  }
  frame_sampler_record(s, codes);
  codes_out.insert(codes_out.end(), codes.begin(), codes.end());
  bool answer = true;
  if (callback) {
    const std::vector<int32_t> copy = codes;
    answer = callback(q.step, copy.data(), C);
  }
  bool final_frame = false;
  int32_t last_end = -1;
  for (int32_t k = 0; k < C; ++k) {
    if (codes[k] == static_cast<int32_t>(m.eoa_id)) last_end = k;
  }
  if (last_end >= 0 && q.end_frame < 0) {
    // The highest codebook with an end code sets the end: limit 10 and codebook 2 give frame 8.
    // Later end codes do not move it.
    q.end_frame = static_cast<int32_t>(std::max<int64_t>(0, limit - last_end));
    // The current row is not counted, so C more rows follow, and the last of them finishes the
    // sequence.
    q.countdown = C;
    final_frame = C == 0;
  } else if (q.countdown > 0) {
    final_frame = --q.countdown == 0;
  }
  // The row has the prompt's layout, with text_vocab as the text id for a row without text.
  q.token_row.assign(codes.begin(), codes.end());
  q.token_row.push_back(static_cast<int32_t>(m.text_vocab));
  ++q.step;
  if (q.step >= max_frames || final_frame || !answer) q.done = true;
  return answer;
}

}  // namespace tavro::zezuz
