/*
 * Checks a request's controls and turns them into per-bank deltas, a moved speaker embedding and
 * spans measured in frames. The plan function drives the rest: it validates ids and values,
 * rewrites the embedding, builds the constant and releasable deltas, and then places the spans on
 * a running sum of speaking rates. Release timing is resolved by a separate function, whose result
 * the plan takes as an optional argument. The helpers that dereference a direction rely on the id
 * check having run first.
 */
#include "steer/request_controls.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::zezuz {
namespace {

// Rounded to the nearest integer, ties to even, and held inside int32.
int32_t nearest_frame(double x) {
  const double r = std::nearbyint(x);
  // The negated comparison also catches NaN, which would otherwise reach the cast, where its
  // conversion is undefined.
  if (!(r > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// JSON has no NaN or infinity, so these print as null in the error messages.
std::string as_json_number(double value) { return nlohmann::json(value).dump(); }

// Interpolates linearly between neighbouring points and holds the end values outside the table,
// which must be non-empty and ascending. With points (-1, 0.8) and (1, 1.2), v = 0.5 gives 0.8 +
// 0.75 * 0.4 = 1.1.
double table_value(const std::vector<std::pair<double, double>>& t, double v) {
  if (v <= t.front().first) return t.front().second;
  if (v >= t.back().first) return t.back().second;
  for (size_t i = 1; i < t.size(); ++i) {
    if (v <= t[i].first) {
      const auto [x0, y0] = t[i - 1];
      const auto [x1, y1] = t[i];
      return x1 == x0 ? y1 : y0 + (v - x0) / (x1 - x0) * (y1 - y0);
    }
  }
  return t.back().second;
}

// The pointer refers into b.directions, so it lasts only as long as that vector is left unchanged;
// null means the id is not indexed.
const SteeringDirection* direction(const SteeringBundle& b, const std::string& id) {
  const auto it = b.index.find(id);
  return it == b.index.end() ? nullptr : &b.directions[it->second];
}

Controls non_zero(const Controls& controls) {
  Controls out;
  for (const auto& [id, v] : controls) {
    // NaN compares unequal to 0, so it is kept here and refused later by the finite checks.
    if (v != 0.0) out.emplace(id, v);
  }
  return out;
}

bool unknown_control(const SteeringBundle& b, const std::string& id, std::string& error) {
  if (direction(b, id)) return false;
  error = "Unknown control '" + id + "'; see /v2/controls.";
  return true;
}

// Adds the weighted speaker directions to the embedding and scales the sum back to the embedding's
// former length. For (3, 4) and a total shift of (5, -4), the sum (8, 0) is scaled by 5/8 to (5,
// 0). The embedding is written only in the last loop, so a failure here leaves it as it was.
bool rewrite_speaker(const SteeringBundle& b, const Controls& c, std::vector<float>* embedding, std::string& error) {
  std::vector<std::string> speaker_ids;
  for (const auto& [id, v] : c) {
    if (!direction(b, id)->hidden) speaker_ids.push_back(id);
  }
  if (speaker_ids.empty()) return true;
  if (!embedding) {
    std::string joined;
    for (const std::string& id : speaker_ids) joined += (joined.empty() ? "" : ", ") + id;
    error = "Controls " + joined + " move the speaker embedding and need speaker_mode=embedding.";
    return false;
  }
  std::vector<float> s(embedding->size(), 0.0f);
  for (const std::string& id : speaker_ids) {
    const SteeringDirection& d = *direction(b, id);
    if (d.values.size() != embedding->size()) {
      error = "Control '" + id + "' has dim " + std::to_string(d.values.size()) + ", the speaker embedding has " +
              std::to_string(embedding->size()) + ".";
      return false;
    }
    const float v = static_cast<float>(c.at(id));
    for (size_t j = 0; j < s.size(); ++j) s[j] += v * d.values[j];
  }
  double before = 0, after = 0;
  for (size_t j = 0; j < s.size(); ++j) {
    s[j] += (*embedding)[j];
    before += double{(*embedding)[j]} * (*embedding)[j];
    after += double{s[j]} * s[j];
  }
  // The floor keeps the division defined when the shift cancels the embedding.
  const float k = static_cast<float>(std::sqrt(before) / std::max(1e-8, std::sqrt(after)));
  for (size_t j = 0; j < s.size(); ++j) (*embedding)[j] = s[j] * k;
  return true;
}

struct KeptSpan {
  int32_t start, end;
  Controls controls;
};

}  // namespace

double zezuz3_steer_timing_factor(const SteeringBundle& b, const Controls& controls) {
  double factor = 1.0;
  for (const auto& [id, table] : b.timing) {
    const auto it = controls.find(id);
    // Absent or zero controls and empty tables leave the factor alone; a zero control does so
    // whatever its table holds at 0.
    if (it == controls.end() || it->second == 0.0 || table.empty()) continue;
    factor *= table_value(table, it->second);
  }
  return factor;
}

// Lays the result out as one row of hidden_size floats per entry of sources. It stays empty when
// no non-zero hidden control is present, which callers take as nothing to add.
std::vector<float> zezuz3_steer_hidden_delta(const SteeringBundle& b, const Controls& controls) {
  std::vector<float> delta;
  const size_t E = b.hidden_size;
  for (const auto& [id, v] : controls) {
    const SteeringDirection* d = v != 0.0 ? direction(b, id) : nullptr;
    if (!d || !d->hidden) continue;
    if (delta.empty()) delta.assign(b.sources.size() * E, 0.0f);
    // The search needs sources ascending and holding each hidden direction's bank, because a miss
    // is not detected as such. With sources {4, 9} and E = 3, bank 9 is row 1 and fills elements 3
    // to 5.
    const size_t row =
        static_cast<size_t>(std::lower_bound(b.sources.begin(), b.sources.end(), d->source) - b.sources.begin());
    const float value = static_cast<float>(v);
    for (size_t j = 0; j < E && j < d->values.size() && row < b.sources.size(); ++j) {
      delta[row * E + j] += d->values[j] * value;
    }
  }
  return delta;
}

bool zezuz3_steer_plan(const SteeringBundle& b, const Controls& controls, const std::vector<ControlSpan>& spans,
                       int32_t text_len, std::vector<float>* speaker_embedding, SteeringPlan& plan,
                       double control_span_rate, std::string& error, const ReleaseTiming* release) {
  plan = SteeringPlan{};
  plan.sources = b.sources;
  plan.hidden_size = static_cast<int32_t>(b.hidden_size);
  const Controls c = non_zero(controls);
  for (const auto& [id, v] : c) {
    if (unknown_control(b, id, error)) return false;
  }
  for (const ControlSpan& span : spans) {
    // Span ids are checked with their zeros still in place, whereas a zero in the request's own
    // controls was dropped before its id was checked.
    for (const auto& [id, v] : span.controls) {
      if (unknown_control(b, id, error)) return false;
    }
  }
  for (const auto& [id, v] : c) {
    if (!std::isfinite(v)) {
      error = "Control '" + id + "' must be finite.";
      return false;
    }
  }
  if (!rewrite_speaker(b, c, speaker_embedding, error)) return false;
  // The pointer decides, not release->active. With hold at 1.0 the two parts simply add up to the
  // undivided delta.
  if (!release) {
    plan.base_delta = zezuz3_steer_hidden_delta(b, c);
  } else {
    const std::vector<std::string> none;
    const std::vector<std::string>& exempt = b.steer_release ? b.steer_release->exempt : none;
    Controls kept, released;
    for (const auto& [id, v] : c) {
      (std::find(exempt.begin(), exempt.end(), id) != exempt.end() ? kept : released).emplace(id, v);
    }
    plan.base_delta = zezuz3_steer_hidden_delta(b, kept);
    plan.release_delta = zezuz3_steer_hidden_delta(b, released);
    if (!plan.release_delta.empty()) {
      plan.onset_frames = release->onset_frames;
      plan.ramp_frames = release->ramp_frames;
      plan.hold = release->hold;
    }
  }
  if (spans.empty()) return true;

  // A zero, negative or NaN rate counts as 1.0.
  const double rate = control_span_rate > 0 ? control_span_rate : 1.0;
  const double base_rate = zezuz3_steer_timing_factor(b, c) * rate;
  if (!(base_rate > 0)) {
    error = "control_span_rate must be positive.";
    return false;
  }
  std::vector<KeptSpan> kept;
  for (const ControlSpan& span : spans) {
    const Controls z = non_zero(span.controls);
    // Spans are half-open. Passing this test also means text_len is at least 1, so the casts to
    // size_t below cannot wrap.
    if (span.start < 0 || span.start >= span.end || span.end > text_len) {
      error = "control span [" + std::to_string(span.start) + ", " + std::to_string(span.end) +
              ") is outside the text (0.." + std::to_string(text_len) + ").";
      return false;
    }
    for (const auto& [id, v] : z) {
      if (!std::isfinite(v)) {
        error = "Control '" + id + "' must be finite.";
        return false;
      }
      if (!direction(b, id)->hidden) {
        error =
            "Control '" + id +
            "' moves the speaker embedding and cannot vary inside a request; only hidden-space controls take spans.";
        return false;
      }
    }
    kept.push_back({span.start, span.end, z});
  }
  // Once sorted by start, comparing neighbours is enough to find an overlap. Touching spans such
  // as [2, 5) and [5, 8) pass.
  std::stable_sort(kept.begin(), kept.end(), [](const KeptSpan& l, const KeptSpan& r) {
    return l.start != r.start ? l.start < r.start : l.end < r.end;
  });
  for (size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].start < kept[i - 1].end) {
      error = "control spans [" + std::to_string(kept[i - 1].start) + ", " + std::to_string(kept[i - 1].end) +
              ") and [" + std::to_string(kept[i].start) + ", ...) overlap.";
      return false;
    }
  }
  std::vector<double> rates(static_cast<size_t>(text_len), base_rate);
  for (const KeptSpan& span : kept) {
    const double r = zezuz3_steer_timing_factor(b, span.controls) * base_rate;
    std::fill(rates.begin() + span.start, rates.begin() + span.end, r);
  }
  // x[k] is the unrounded frame at which text position k begins. With base rate 2, four positions
  // and a span [1, 3) of factor 1.5, the rates 2, 3, 3, 2 give x = 0, 2, 5, 8, 10, so the span
  // covers frames 2 to 8. Rounding only at the end keeps errors from building up.
  std::vector<double> x(static_cast<size_t>(text_len) + 1, 0.0);
  for (size_t k = 0; k < rates.size(); ++k) x[k + 1] = x[k] + rates[k];
  for (const KeptSpan& span : kept) {
    std::vector<float> delta = zezuz3_steer_hidden_delta(b, span.controls);
    // A span whose controls are all zero gets this far, since it still takes part in the range and
    // overlap checks.
    if (delta.empty()) continue;
    plan.spans.push_back(
        {nearest_frame(x[span.start]), nearest_frame(x[span.end]), 3, std::move(delta), span.start, span.end});
  }
  return true;
}

bool zezuz3_steer_resolve_release(const SteeringBundle* b, ReleaseTiming& out, std::string& error, double hold,
                                  double onset_seconds, double ramp_seconds, double frames_per_second) {
  // Cleared first, so that each early return, failed or not, leaves the release inactive.
  out.active = false;
  if (!b || !b->steer_release) {
    if (std::isnan(hold) || hold == 1.0) return true;
    error = b ? "steer_hold below 1 needs a steering bundle with steer_release; this server's bundle has none."
              : "steer_hold below 1 needs a steering bundle with steer_release.";
    return false;
  }
  const SteerRelease& defaults = *b->steer_release;
  // NaN is replaced before the range checks, so the bundle's defaults are held to the same limits
  // as request values.
  if (std::isnan(hold)) hold = defaults.hold;
  if (std::isnan(onset_seconds)) onset_seconds = defaults.onset_seconds;
  if (std::isnan(ramp_seconds)) ramp_seconds = defaults.ramp_seconds;
  if (!std::isfinite(hold) || hold < 0 || hold > 1) {
    error = "steer_hold must be in [0, 1], got " + as_json_number(hold) + ".";
    return false;
  }
  if (!std::isfinite(onset_seconds) || onset_seconds < 0) {
    error = "steer_onset_seconds must be finite and >= 0, got " + as_json_number(onset_seconds) + ".";
    return false;
  }
  if (!std::isfinite(ramp_seconds) || ramp_seconds < 0) {
    error = "steer_ramp_seconds must be finite and >= 0, got " + as_json_number(ramp_seconds) + ".";
    return false;
  }
  // A full hold means nothing is released, but a bad onset or ramp has already been refused by
  // then.
  if (hold == 1.0) return true;
  // Half a second at 25 frames per second is 12.5, which rounds to 12.
  out.onset_frames = nearest_frame(onset_seconds * frames_per_second);
  out.ramp_frames = nearest_frame(ramp_seconds * frames_per_second);
  out.hold = hold;
  out.active = true;
  return true;
}

}  // namespace tavro::zezuz
