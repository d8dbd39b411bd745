/*
 * Works out the delta to apply at one frame of a plan. The constant base comes first, then the
 * release part scaled by its factor for that frame, then the spans weighted by their distance from
 * it. An empty result means there is nothing to add.
 */
#include "steer/steering_plan.h"

#include <algorithm>
#include <cmath>

namespace tavro::zezuz {

bool steering_plan_active(const SteeringPlan& plan) {
  return !plan.base_delta.empty() || !plan.release_delta.empty() || !plan.spans.empty();
}

double zezuz3_steer_release_factor(const SteeringPlan& plan, int32_t frame) {
  if (frame < plan.onset_frames) return 1.0;
  // The sum is widened because onset and ramp may each be near the int32 limit. A zero ramp never
  // enters the branch, so it never divides by zero. With onset 10, ramp 4 and hold 0.2, frame 12
  // gives 0.6.
  if (frame < int64_t{plan.onset_frames} + plan.ramp_frames) {
    return 1.0 + (frame - plan.onset_frames) * (plan.hold - 1.0) / plan.ramp_frames;
  }
  return plan.hold;
}

void steering_release_delta(const SteeringPlan& plan, int32_t frame, std::vector<float>& out) {
  out = plan.base_delta;
  if (plan.release_delta.empty()) return;
  if (out.empty()) out.assign(plan.release_delta.size(), 0.0f);
  const float h = static_cast<float>(zezuz3_steer_release_factor(plan, frame));
  const size_t n = std::min(out.size(), plan.release_delta.size());
  for (size_t i = 0; i < n; ++i) out[i] += plan.release_delta[i] * h;
}

void steering_delta_at(const SteeringPlan& plan, int32_t frame, std::vector<float>& out) {
  const size_t n = plan.sources.size() * static_cast<size_t>(std::max(0, plan.hidden_size));
  const bool constant = !plan.base_delta.empty() || !plan.release_delta.empty();
  if (!plan.release_delta.empty()) {
    steering_release_delta(plan, frame, out);
  } else if (!plan.base_delta.empty()) {
    out = plan.base_delta;
  } else if (!plan.spans.empty()) {
    out.assign(n, 0.0f);
  } else {
    out.clear();
    return;
  }
  bool span_applied = false;
  for (const SteeringSpan& span : plan.spans) {
    const float d = static_cast<float>(span.ramp_frames > 0 ? span.ramp_frames : 1);
    const float f = static_cast<float>(frame);
    // The fades lie outside the span. For frames 10 to 20 with d = 3, the weight is 1/3 at frame
    // 8, 1 from 10 through 20, and 2/3 at 21.
    const float rising = (f - (static_cast<float>(span.start_frame) - d)) / d;
    const float falling = (static_cast<float>(span.end_frame) + d - f) / d;
    float w = std::min(falling, rising);
    if (!(w > 0)) continue;
    w = std::min(w, 1.0f);
    const size_t count = std::min({n, out.size(), span.delta.size()});
    for (size_t i = 0; i < count; ++i) out[i] += span.delta[i] * w;
    span_applied = true;
  }
  // Without a constant part, a frame that no span reaches returns empty instead of zeros.
  if (!constant && !span_applied) out.clear();
}

}  // namespace tavro::zezuz
