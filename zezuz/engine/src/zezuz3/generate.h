// The generation loop: a prompt in, frames of codes out, one frame per step,
// on the cached decode path or by recomputing the whole sequence each frame,
// with optional speaker guidance, steering and alignment probe.
#pragma once

#include "models.h"
#include "steer/steering_plan.h"
#include "zezuz3/prompt.h"
#include "zezuz3/sampling.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavro::zezuz {

struct AlignmentProbe {
  std::vector<std::array<int32_t, 2>> heads;  // (layer, head)
  int32_t text_start = 0;
  int32_t text_length = 0;
  std::vector<std::array<int32_t, 4>> window_heads;           // (layer, head, window start, window end)
  std::vector<std::pair<int32_t, float>>* results = nullptr;  // per step: peak, centroid
  std::vector<float>* step_logits = nullptr;                  // per step: the conditional logits

  bool active() const { return !heads.empty() && text_length > 0; }
};

// Generates up to max_frames frames after the prompt, appending their codes to
// codes_out and passing each to the callback; the frame count, or -1 with
// codes_out as it was. end_frame_out: where end of audio was found, or -1.
// cfg_scale 1 runs the conditional sequence alone; any other scale guides it
// by the prompt without its speaker. rows_out, when given, receives the whole
// row table. status, when given, tells an abort from an ordinary failure.
int32_t zezuz3_generate(const Zezuz3Model& model, const Zezuz3Prompt& prompt, int32_t max_frames,
                        const SamplerOptions& options, std::vector<int32_t>& codes_out, int32_t* end_frame_out,
                        float cfg_scale, bool use_kv, std::vector<int32_t>* rows_out, const FrameCallback& callback,
                        const SteeringPlan* plan, const AlignmentProbe* probe, ModelResult* status = nullptr);

}  // namespace tavro::zezuz
