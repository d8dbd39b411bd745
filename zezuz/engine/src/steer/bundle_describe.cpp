/*
 * Turns a loaded steering bundle into JSON text and lists the controls that are disabled for a
 * speaker. The ordered JSON type keeps keys as they were inserted, so the order of the assignments
 * is the order of the output. Documents that the bundle keeps as text are parsed again here, so
 * that they appear as nested values rather than quoted strings.
 */
#include "steer/steering_bundle.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tavro::zezuz {
namespace {

using ordered = nlohmann::ordered_json;

const char* space_name(bool hidden) { return hidden ? "attnres_source" : "raw"; }

}  // namespace

// A missing bundle or release gives the JSON text null, which zezuz3_steer_describe can parse like
// any other result.
std::string zezuz3_steer_release_json(const SteeringBundle* b) {
  if (!b || !b->steer_release) return "null";
  ordered doc = ordered::object();
  doc["onset_seconds"] = b->steer_release->onset_seconds;
  doc["ramp_seconds"] = b->steer_release->ramp_seconds;
  doc["hold"] = b->steer_release->hold;
  doc["exempt"] = b->steer_release->exempt;
  return doc.dump();
}

std::string zezuz3_steer_describe(const SteeringBundle& b, int32_t embedding_dim) {
  ordered doc = ordered::object();
  doc["bundle"] = b.name;
  doc["embedding_dim"] = embedding_dim;
  ordered sets = ordered::object();
  for (const SteeringSet& set : b.sets) {
    ordered s = ordered::object();
    s["space"] = space_name(set.hidden);
    s["modes"] = set.hidden ? ordered::array({"embedding", "reference"}) : ordered::array({"embedding"});
    if (set.hidden) s["source_index"] = set.source;
    if (set.calibration) s["calibration"] = ordered::parse(set.calibration->normalized_text);
    sets[set.name] = std::move(s);
  }
  doc["sets"] = std::move(sets);
  ordered directions = ordered::object();
  for (const SteeringDirection& d : b.directions) {
    ordered e = ordered::object();
    e["set"] = d.set;
    e["space"] = space_name(d.hidden);
    e["kind"] = d.axis ? "axis" : "named";
    double squares = 0;
    // Summed in double so that squaring float values neither overflows nor loses much precision;
    // values 3 and 4 give 25 and a norm of 5.
    for (float v : d.values) squares += double{v} * v;
    e["norm"] = std::sqrt(squares);
    // Raw directions are written out in full, hidden ones only by their norm.
    if (!d.hidden) {
      ordered vector = ordered::array();
      for (float v : d.values) vector.push_back(double{v});
      e["vector"] = std::move(vector);
    }
    directions[d.id] = std::move(e);
  }
  doc["directions"] = std::move(directions);
  // Parsing throws on invalid text; read_documents has already parsed both texts for a bundle that
  // came from zezuz3_steer_load.
  doc["timing"] = ordered::parse(b.timing_text);
  doc["ui"] = ordered::parse(b.ui_text);
  doc["steer_release"] = ordered::parse(zezuz3_steer_release_json(&b));
  return doc.dump();
}

// Results have the form set.name, the same as a direction id. Sets without a calibration disable
// nothing.
std::vector<std::string> zezuz3_steer_disabled_controls(const SteeringBundle& b, const std::string& speaker) {
  std::vector<std::string> disabled;
  for (const SteeringSet& set : b.sets) {
    if (!set.calibration) continue;
    std::vector<std::string> names;
    for (const SteeringDirection& d : b.directions) {
      if (d.set == set.name) names.push_back(d.name);
    }
    for (const std::string& name : zezuz3_steer_disabled_names(*set.calibration, speaker, names)) {
      disabled.push_back(set.name + "." + name);
    }
  }
  return disabled;
}

}  // namespace tavro::zezuz
