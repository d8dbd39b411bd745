// A steering bundle: direction vectors that shift the backbone's hidden
// states at chosen Full AttnRes banks or move the speaker embedding, grouped
// in sets with per-speaker calibrations, speaking-rate tables and the JSON
// documents that describe them; loaded from a GGUF file and checked against
// a loaded backbone.
#pragma once

#include "gguf_file.h"
#include "zezuz3/model.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::zezuz {

struct SteeringCalibration {
  std::map<std::string, std::map<std::string, double>> speaker_values;
  std::map<std::string, double> default_values;
  double global_default = 1.0;
  std::string normalized_text;
};

struct SteeringSet {
  std::string name;
  bool hidden = false;  // hidden space; false for the speaker space
  int32_t source = -1;  // its bank index, -1 for the speaker space
  std::optional<SteeringCalibration> calibration;
};

struct SteeringDirection {
  std::string id;  // set "." name
  std::string set;
  std::string name;
  bool axis = false;  // kind "axis"; false for "named"
  bool hidden = false;
  int32_t source = -1;
  std::vector<float> values;
};

struct SteeringRateExtension {
  std::string direction;
  std::vector<double> row_edges, below, above;
  std::map<std::string, std::map<int32_t, double>> languages;
  std::vector<std::string> reference_sides;
};

struct SteerRelease {
  double onset_seconds = 0;
  double ramp_seconds = 0;
  double hold = 1;
  std::vector<std::string> exempt;
};

struct SteeringBundle {
  std::string name;
  uint32_t speaker_dim = 0;
  uint32_t hidden_size = 0;
  std::vector<SteeringSet> sets;
  std::vector<SteeringDirection> directions;
  std::map<std::string, std::vector<std::pair<double, double>>> timing;  // ascending in x
  std::string timing_text;
  std::string ui_text;
  std::map<std::string, size_t> index;  // direction id -> position
  std::vector<int32_t> sources;         // the hidden directions' banks, ascending, distinct
  std::optional<SteeringRateExtension> rate_extension;
  std::optional<SteerRelease> steer_release;
};

// Parses a set's calibration document; false with "invalid calibration: ..." in error.
bool zezuz3_steer_parse_calibration(const std::string& text, SteeringCalibration& out, std::string& error);
// The speaker's value of a name, else the default's; false when neither has it.
bool zezuz3_steer_calibration_lookup(const SteeringCalibration& calibration, const std::string& speaker,
                                     const std::string& name, double& value);
double zezuz3_steer_calibration_value(const SteeringCalibration& calibration, const std::string& speaker,
                                      const std::string& name);
// The names a value of exactly 0 disables for the speaker; a disabled
// negative side is the name followed by "-".
std::vector<std::string> zezuz3_steer_disabled_names(const SteeringCalibration& calibration, const std::string& speaker,
                                                     const std::vector<std::string>& names);

// Loads and checks the bundle at path against the loaded model; false with
// the reason in error. Reads nothing before its size and shape are checked.
bool zezuz3_steer_load(SteeringBundle& bundle, const std::string& path, const Zezuz3Model& model, std::string& error);
std::string zezuz3_steer_file_error(const std::string& path, const std::string& reason);
bool zezuz3_steer_meta_string(const GgufFile& file, const std::string& key, std::string& out);
bool zezuz3_steer_meta_strings(const GgufFile& file, const std::string& key, std::vector<std::string>& out);
// Rebuilds the index and the sources from the directions.
void zezuz3_steer_index(SteeringBundle& bundle);
void zezuz3_steer_rate_extension_init(SteeringRateExtension& extension);

// The bundle as compact JSON: sets, directions, timing, UI and release defaults.
std::string zezuz3_steer_describe(const SteeringBundle& bundle, int32_t embedding_dim);
// The release defaults as compact JSON, "null" without them.
std::string zezuz3_steer_release_json(const SteeringBundle* bundle);
// The control ids the calibrations disable for the speaker.
std::vector<std::string> zezuz3_steer_disabled_controls(const SteeringBundle& bundle, const std::string& speaker);

}  // namespace tavro::zezuz
