// Frame sampling: one code per codebook from the backbone's logits, with a
// seeded generator, a repetition penalty over each codebook's recent codes,
// top-k, top-p and min-p filters, the codebook delay pattern and the
// end-of-audio countdown.
#pragma once

#include "zezuz3/decode.h"
#include "zezuz3/model.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace tavro::zezuz {

struct SamplerOptions {
  float temperature = 0.75f;
  int32_t topk = 80;
  float top_p = 0.69f;
  float min_p = 0.0f;
  float repetition_penalty = 2.4f;
  int32_t repetition_window = 96;
  int32_t repetition_codebooks = 6;
  uint32_t seed = 0;
  bool greedy = false;
};

// Called with (frame index, the frame's codes, their count); false stops
// generating. The codes are a copy valid only during the call.
using FrameCallback = std::function<bool(int32_t, const int32_t*, int32_t)>;

struct FrameSampler {
  SamplerOptions options;
  std::mt19937 rng;
  int32_t n_codebooks = 0;
  int32_t audio_vocab = 0;
  int32_t codebook_size = 0;
  int32_t audio_pad_id = 0;
  int32_t eoa_id = 0;
  int32_t frames_recorded = 0;
  std::vector<std::deque<int32_t>> history;  // per codebook, oldest first
  std::vector<float> working;
  std::vector<float> selection;
  std::vector<float> probabilities;
  std::vector<int32_t> candidates;
  std::vector<int32_t> order;
  std::vector<uint8_t> keep;
  std::vector<int32_t> stamps;  // which ids the current call has penalised
  int32_t stamp = 0;
};

void frame_sampler_init(FrameSampler& sampler, const SamplerOptions& options, const Zezuz3Model& model);
// One id for codebook k from audio_vocab logits, which are left as they are.
int32_t frame_sampler_sample(FrameSampler& sampler, const float* logits, int32_t k);
// Appends one frame's codes to the histories.
void frame_sampler_record(FrameSampler& sampler, const std::vector<int32_t>& codes);
void frame_sampler_free(FrameSampler& sampler);

// Samples, records and reports one frame of the sequence from n_codebooks
// rows of logits, appending it to codes_out; the callback's answer (true
// without one). Advances the sequence's step, end frame and countdown.
bool zezuz3_sample_frame(const Zezuz3Model& model, SequenceState& sequence, FrameSampler& sampler, const float* logits,
                         std::vector<int32_t>& codes_out, int32_t max_frames, const FrameCallback& callback);

// A uniform double in [0, 1) from two 32-bit outputs, the first the low half.
double uniform_from_two(uint32_t low, uint32_t high);

}  // namespace tavro::zezuz
