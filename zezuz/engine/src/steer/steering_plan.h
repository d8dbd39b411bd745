// A request's hidden-space steering: per Full AttnRes bank source, a constant
// part, a part that a release fades, and time spans that fade in and out,
// and the delta they add up to at one frame.
#pragma once

#include <cstdint>
#include <vector>

namespace tavro::zezuz {

struct SteeringSpan {
  int32_t start_frame = 0;
  int32_t end_frame = 0;
  int32_t ramp_frames = 3;
  std::vector<float> delta;  // sources x hidden_size
  int32_t text_start = 0;
  int32_t text_end = 0;
};

struct SteeringPlan {
  std::vector<int32_t> sources;  // ascending bank indices, one delta row each
  int32_t hidden_size = 0;
  std::vector<float> base_delta;     // empty, or sources x hidden_size
  std::vector<float> release_delta;  // likewise; faded by the release
  int32_t onset_frames = 0;
  int32_t ramp_frames = 0;
  double hold = 1.0;
  std::vector<SteeringSpan> spans;  // ascending by text start
};

// Whether the plan adds anything at all.
bool steering_plan_active(const SteeringPlan& plan);

// 1 before the onset, a straight ramp to hold over ramp_frames, then hold.
double zezuz3_steer_release_factor(const SteeringPlan& plan, int32_t frame);

// The base part plus the release part at frame f.
void steering_release_delta(const SteeringPlan& plan, int32_t frame, std::vector<float>& out);

// The whole delta at frame f; empty when nothing applies then.
void steering_delta_at(const SteeringPlan& plan, int32_t frame, std::vector<float>& out);

}  // namespace tavro::zezuz
