/*
 * Reads a calibration document into per-speaker, default and global numbers, and answers which
 * value applies to a name for a speaker. Parsing fills the struct, and the other functions just
 * read it. A speaker's own value comes first, then the default; the value function adds
 * global_default as the last fallback.
 */
#include "steer/steering_bundle.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace tavro::zezuz {
namespace {

using ordered = nlohmann::ordered_json;

// Reads each member of an object of numbers, in document order.
void read_numbers(const ordered& object, ordered& normalized,
                  const std::function<void(const std::string&, double)>& store) {
  normalized = ordered::object();
  for (const auto& [name, value] : object.items()) {
    const double number = value.get<double>();
    store(name, number);
    normalized[name] = number;
  }
}

}  // namespace

bool zezuz3_steer_parse_calibration(const std::string& text, SteeringCalibration& out, std::string& error) {
  out = SteeringCalibration{};
  try {
    const ordered root = ordered::parse(text);
    ordered defaults = ordered::object(), by_speaker = ordered::object();
    // A root that is not an object, such as [], still succeeds: both maps stay empty and
    // global_default stays 1.0.
    if (root.is_object()) {
      if (const auto it = root.find("by_speaker"); it != root.end()) {
        for (const auto& [speaker, inner] : it->items()) {
          // A speaker with an empty object stays in the normalized text but gets no entry in
          // speaker_values, since only the callback creates one.
          read_numbers(inner, by_speaker[speaker],
                       [&](const std::string& name, double v) { out.speaker_values[speaker][name] = v; });
        }
      }
      if (const auto it = root.find("default"); it != root.end()) {
        read_numbers(*it, defaults, [&](const std::string& name, double v) { out.default_values[name] = v; });
      }
      if (const auto it = root.find("global_default"); it != root.end()) out.global_default = it->get<double>();
    }
    // Insertion order fixes the key order of the dump, and a member written as 1 comes out as 1.0.
    ordered normalized = ordered::object();
    normalized["default"] = defaults;
    normalized["by_speaker"] = by_speaker;
    normalized["global_default"] = out.global_default;
    out.normalized_text = normalized.dump();
    return true;
  } catch (const nlohmann::json::exception& e) {
    // Values read before the failing member stay in out, so use it only after a true result.
    error = std::string("invalid calibration: ") + e.what();
    return false;
  }
}

bool zezuz3_steer_calibration_lookup(const SteeringCalibration& c, const std::string& speaker, const std::string& name,
                                     double& value) {
  if (!speaker.empty()) {
    if (const auto s = c.speaker_values.find(speaker); s != c.speaker_values.end()) {
      if (const auto v = s->second.find(name); v != s->second.end()) {
        value = v->second;
        return true;
      }
    }
  }
  if (const auto v = c.default_values.find(name); v != c.default_values.end()) {
    value = v->second;
    return true;
  }
  return false;
}

double zezuz3_steer_calibration_value(const SteeringCalibration& c, const std::string& speaker,
                                      const std::string& name) {
  double value = c.global_default;
  // A miss leaves value untouched, which is what lets global_default through.
  zezuz3_steer_calibration_lookup(c, speaker, name, value);
  return value;
}

std::vector<std::string> zezuz3_steer_disabled_names(const SteeringCalibration& c, const std::string& speaker,
                                                     const std::vector<std::string>& names) {
  std::vector<std::string> disabled;
  for (const std::string& name : names) {
    if (zezuz3_steer_calibration_value(c, speaker, name) == 0.0) {
      disabled.push_back(name);
      continue;
    }
    double negative = 1.0;
    // Uses the lookup directly, so global_default cannot disable a negative side. With x at 0.5
    // and x- at 0, the result is x-.
    if (zezuz3_steer_calibration_lookup(c, speaker, name + "-", negative) && negative == 0.0) {
      disabled.push_back(name + "-");
    }
  }
  return disabled;
}

}  // namespace tavro::zezuz
