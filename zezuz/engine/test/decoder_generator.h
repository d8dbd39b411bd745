// Small codec decoder files for tests: the accepted configuration (rates,
// hops, codebooks, patches, transform sizes) at small widths, seeded weights,
// Hann windows, a windowed-sinc resampler, and a hook that changes any of it
// before the file is written.
#pragma once

#include "backbone_generator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavro::zezuz::testing {

struct DecoderShape {
  int32_t latent = 8;
  int32_t semantic = 8;
  int32_t sem_head_depth = 1;
  int32_t d_model = 16;
  int32_t heads = 2;
  int32_t layers = 1;  // per stage
  int32_t feed_forward = 32;
  std::vector<int32_t> contexts = {8, 16, 32, 64, 128};
  // Per stage, when given: inputs (the first is latent), widths, layers and
  // feed-forward widths; otherwise latent, d_model, layers and feed_forward.
  std::vector<int32_t> stage_inputs, stage_widths, stage_layers, stage_feed_forward;
  int32_t head_depth = 1;
  int32_t head_hidden = 32;
  int32_t head_taps = 5;      // depthwise taps of the output head's blocks
  int32_t sem_head_taps = 3;  // and of the semantic head's
  int32_t fir_kernel = 5;
  int32_t resample_width = 16;
  float max_log_magnitude = 3.0f;
  float headroom_db = 1.0f;
  bool residual_biases = true;
  ggml_type matrix_type = GGML_TYPE_F32;
  uint32_t seed = 11;
};

// The default shape without the residual codebooks' own biases.
inline DecoderShape without_residual_biases() {
  DecoderShape shape;
  shape.residual_biases = false;
  return shape;
}

// The decoder's file, seeded weights throughout.
BackboneFile make_decoder_file(const DecoderShape& shape = {});
// A decoder whose output is a known cosine of 240 Hz (one cycle per hop of
// 184 at 44,160 Hz): all weights 0, only the head's output biases set, a
// log-magnitude at bin 4 of branch 0 and at bin 12 of branch 1 (every other
// bin far below zero) with constant phase, mixed by the centre taps alone.
// Its amplitude at the internal rate is amplitude.
BackboneFile make_tone_decoder_file(float amplitude, float phase, const DecoderShape& shape = {});

// make_decoder_file, then mutate, then write.
bool write_decoder(const std::string& path, const DecoderShape& shape = {},
                   const std::function<void(BackboneFile&)>& mutate = {});

}  // namespace tavro::zezuz::testing
