// A request's steering controls turned into a plan: speaker-space controls
// rewrite the speaker embedding at once, hidden-space ones become deltas per
// bank, spans of text become spans of frames through the speaking rate, and
// the steer release is resolved against the bundle's defaults.
#pragma once

#include "steer/steering_bundle.h"
#include "steer/steering_plan.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavro::zezuz {

struct ControlSpan {
  int32_t start = 0;
  int32_t end = 0;
  std::map<std::string, double> controls;
};

struct ReleaseTiming {
  int32_t onset_frames = 0;
  int32_t ramp_frames = 0;
  double hold = 1.0;
  bool active = false;
};

using Controls = std::map<std::string, double>;

// False with the first problem in error; the embedding may be rewritten even then.
bool zezuz3_steer_plan(const SteeringBundle& bundle, const Controls& controls, const std::vector<ControlSpan>& spans,
                       int32_t text_len, std::vector<float>* speaker_embedding, SteeringPlan& plan,
                       double control_span_rate, std::string& error, const ReleaseTiming* release);

// hold, onset_seconds and ramp_seconds: NaN when the request leaves them to the bundle.
bool zezuz3_steer_resolve_release(const SteeringBundle* bundle, ReleaseTiming& out, std::string& error, double hold,
                                  double onset_seconds, double ramp_seconds, double frames_per_second);

double zezuz3_steer_timing_factor(const SteeringBundle& bundle, const Controls& controls);
std::vector<float> zezuz3_steer_hidden_delta(const SteeringBundle& bundle, const Controls& controls);

}  // namespace tavro::zezuz
