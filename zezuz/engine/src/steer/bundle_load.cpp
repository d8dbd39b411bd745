// Loading a steering bundle. The header and tensor table are read first and
// checked against the file's size; each direction's tensor is checked for
// type, shape and place in the file before its values are read, so a
// damaged file fails with its message and nothing is sized from it.
#include "steer/steering_bundle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>

namespace tavro::zezuz {
namespace {

using json = nlohmann::json;

// A failure whose reason the loader wraps with the file's name.
struct FileFailure {
  // Ends up in parentheses inside a longer message, so it is a fragment without a full stop.
  std::string reason;
};

// The pointer refers into the file's table and is valid only as long as that table is unchanged.
const GgufTensor* find_tensor(const GgufFile& file, const std::string& name) {
  for (const GgufTensor& t : file.tensors) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// The vector is sized from the tensor's first dimension, so the caller must have checked shape and
// position beforehand. An unopened file or a short read gives false.
bool read_values(const std::string& path, const GgufTensor& t, std::vector<float>& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  out.resize(static_cast<size_t>(t.ne[0]));
  return in && fseeko(in.get(), static_cast<off_t>(t.offset), SEEK_SET) == 0 &&
         std::fread(out.data(), sizeof(float), out.size(), in.get()) == out.size();
}

// Fills the bundle's scalar fields and returns the per-set and per-direction arrays for the later
// steps, throwing at the first problem.
void read_metadata(SteeringBundle& b, const GgufFile& file, std::vector<int32_t>& set_sources,
                   std::vector<std::string>& set_names, std::vector<std::string>& spaces,
                   std::vector<std::string>& calibrations, std::vector<std::string>& ids,
                   std::vector<std::string>& kinds) {
  std::string architecture;
  if (!zezuz3_steer_meta_string(file, "general.architecture", architecture) || architecture != "zezuz3_steer") {
    throw FileFailure{"general.architecture is not zezuz3_steer"};
  }
  const GgufKeyValue* sources = file.find("zezuz3_steer.set.sources");
  const auto source_values = sources ? sources->as_int32_array() : std::nullopt;
  if (!source_values) throw FileFailure{"missing zezuz3_steer.set.sources"};
  set_sources = *source_values;
  // Leaves the output untouched when the key is absent or has another type.
  const auto u32 = [&](const char* key, uint32_t& out) {
    const GgufKeyValue* kv = file.find(key);
    const auto v = kv ? kv->as_uint32() : std::nullopt;
    if (v) out = *v;
    return v.has_value();
  };
  const bool complete = zezuz3_steer_meta_string(file, "zezuz3_steer.name", b.name) &&
                        u32("zezuz3_steer.speaker_dim", b.speaker_dim) &&
                        u32("zezuz3_steer.hidden_size", b.hidden_size) &&
                        zezuz3_steer_meta_strings(file, "zezuz3_steer.set.names", set_names) &&
                        zezuz3_steer_meta_strings(file, "zezuz3_steer.set.spaces", spaces) &&
                        zezuz3_steer_meta_strings(file, "zezuz3_steer.set.calibrations", calibrations) &&
                        zezuz3_steer_meta_strings(file, "zezuz3_steer.direction.ids", ids) &&
                        zezuz3_steer_meta_strings(file, "zezuz3_steer.direction.kinds", kinds) &&
                        zezuz3_steer_meta_string(file, "zezuz3_steer.timing", b.timing_text) &&
                        zezuz3_steer_meta_string(file, "zezuz3_steer.ui", b.ui_text);
  if (!complete) throw FileFailure{"missing or mistyped zezuz3_steer.* metadata"};
  const size_t n = set_names.size();
  // These arrays run in parallel, and read_sets and read_directions index them without further
  // checks. With 2 sets and 5 directions there must be 2 spaces, sources and calibrations, and 5
  // kinds and tensors.
  if (n == 0 || spaces.size() != n || set_sources.size() != n || calibrations.size() != n || ids.empty() ||
      kinds.size() != ids.size() || file.tensors.size() != ids.size()) {
    throw FileFailure{"inconsistent metadata array sizes"};
  }
}

void read_sets(SteeringBundle& b, const std::vector<int32_t>& sources, const std::vector<std::string>& names,
               const std::vector<std::string>& spaces, const std::vector<std::string>& calibrations) {
  std::set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // The dot separates set from name in a direction id, which is split at its first dot, so a set
    // name containing one could never be matched. Names must be unique because directions find
    // their set by name.
    if (name.empty() || name.find('.') != std::string::npos || !seen.insert(name).second) {
      throw FileFailure{"bad set name '" + name + "'"};
    }
    SteeringSet set;
    set.name = name;
    // The source counts only for hidden sets; for raw ones the array entry is ignored.
    if (spaces[i] == "attnres_source") {
      set.hidden = true;
      set.source = sources[i];
      if (set.source < 0) throw FileFailure{"set '" + name + "' has a negative source"};
    } else if (spaces[i] != "raw") {
      throw FileFailure{"set '" + name + "' has unknown space '" + spaces[i] + "'"};
    }
    // An empty string stands for a set without calibration, which keeps the array aligned with the
    // names.
    if (!calibrations[i].empty()) {
      std::string error;
      set.calibration.emplace();
      if (!zezuz3_steer_parse_calibration(calibrations[i], *set.calibration, error)) {
        throw FileFailure{"set '" + name + "': " + error};
      }
    }
    b.sets.push_back(std::move(set));
  }
  // A dimension may be zero only when no set uses that space. matches_backbone relies on this when
  // it skips zero dimensions.
  for (const SteeringSet& set : b.sets) {
    if ((!set.hidden && b.speaker_dim == 0) || (set.hidden && b.hidden_size == 0)) {
      throw FileFailure{"a set space has no dimension"};
    }
  }
}

// Needs the finished sets. Each direction copies its set's space and source, so later code can use
// it without looking the set up again.
void read_directions(SteeringBundle& b, const GgufFile& file, const std::string& path,
                     const std::vector<std::string>& ids, const std::vector<std::string>& kinds) {
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    const size_t dot = id.find('.');
    // Only the first dot splits, so mood.calm.soft belongs to set mood and is named calm.soft. An
    // id without a dot, or with nothing after it, is refused.
    if (dot == std::string::npos || dot + 1 >= id.size()) throw FileFailure{"bad direction id '" + id + "'"};
    SteeringDirection d;
    d.id = id;
    d.set = id.substr(0, dot);
    d.name = id.substr(dot + 1);
    const auto set = std::find_if(b.sets.begin(), b.sets.end(), [&](const SteeringSet& s) { return s.name == d.set; });
    if (set == b.sets.end()) throw FileFailure{"direction '" + id + "' names an unknown set"};
    if (kinds[i] != "named" && kinds[i] != "axis") throw FileFailure{"direction '" + id + "' has unknown kind"};
    d.axis = kinds[i] == "axis";
    d.hidden = set->hidden;
    d.source = set->source;
    const uint32_t n = d.hidden ? b.hidden_size : b.speaker_dim;
    // Tensors are named by the direction's position in the id array, not by its id, so steer.dir.0
    // belongs to the first id.
    const std::string tensor_name = "steer.dir." + std::to_string(i);
    const GgufTensor* t = find_tensor(file, tensor_name);
    // All of this must hold before read_values runs, because that sizes its output from ne[0];
    // here ne[0] is tied to the dimension of the direction's space.
    const bool fits = t && t->type == GGML_TYPE_F32 && t->n_dims == 1 && t->ne[0] == n && t->ne[1] == 1 &&
                      t->ne[2] == 1 && t->ne[3] == 1 && t->in_file;
    if (!fits) throw FileFailure{"tensor " + tensor_name + " is missing or is not F32 [" + std::to_string(n) + "]"};
    if (!read_values(path, *t, d.values)) throw FileFailure{"cannot read the file"};
    const bool finite = std::all_of(d.values.begin(), d.values.end(), [](float v) { return std::isfinite(v); });
    if (!finite) throw FileFailure{"tensor " + tensor_name + " has non-finite values"};
    b.directions.push_back(std::move(d));
  }
  // Built here because the timing, rate extension and release documents all look direction ids up
  // in the index.
  zezuz3_steer_index(b);
  // Equal ids share one index entry, so 5 directions with one id repeated leave 4 entries.
  if (b.index.size() < b.directions.size()) throw FileFailure{"duplicate direction ids"};
}

// False for an unknown id as well as for a raw direction.
bool hidden_direction(const SteeringBundle& b, const std::string& id) {
  const auto it = b.index.find(id);
  return it != b.index.end() && b.directions[it->second].hidden;
}

// Checks both texts and keeps the timing in parsed form. The FileFailure thrown inside the try
// block is not a json::exception, so it passes the handler and keeps its own reason.
void read_documents(SteeringBundle& b) {
  std::string reason;
  try {
    const json timing = json::parse(b.timing_text);
    if (!timing.is_object()) throw FileFailure{"bad timing/ui JSON: timing is not an object"};
    for (const auto& [id, table] : timing.items()) {
      if (!b.index.count(id)) throw FileFailure{"timing for unknown direction '" + id + "'"};
      if (!table.is_array() || table.empty()) throw FileFailure{"bad timing/ui JSON: empty timing table"};
      std::vector<std::pair<double, double>> pairs;
      for (const json& pair : table) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) {
          throw FileFailure{"bad timing/ui JSON: bad timing pair"};
        }
        const double x = pair[0].get<double>(), y = pair[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) throw FileFailure{"bad timing/ui JSON: non-finite timing value"};
        pairs.emplace_back(x, y);
      }
      // Later users get each table in ascending order of its first value, whatever the file's
      // order. The stable sort keeps pairs with equal first values as they were written.
      std::stable_sort(pairs.begin(), pairs.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
      b.timing[id] = std::move(pairs);
    }
    // Only the outer shape of the ui document is checked; its text stays in the bundle for
    // zezuz3_steer_describe.
    if (!json::parse(b.ui_text).is_object()) throw FileFailure{"bad timing/ui JSON: ui is not an object"};
  } catch (const json::exception& e) {
    throw FileFailure{std::string("bad timing/ui JSON: ") + e.what()};
  }
}

void read_rate_extension(SteeringBundle& b, const std::string& text) {
  try {
    const json doc = json::parse(text);
    // An empty object, or JSON that is not an object, counts as no extension and leaves the member
    // unset.
    if (!doc.is_object() || doc.empty()) return;
    SteeringRateExtension x;
    // Sets the default sides first, so that a document without reference_sides still has them.
    zezuz3_steer_rate_extension_init(x);
    x.direction = doc.at("direction").get<std::string>();
    if (!hidden_direction(b, x.direction)) {
      throw FileFailure{"rate_extension direction '" + x.direction + "' is not a hidden direction of the bundle"};
    }
    x.row_edges = doc.at("row_edges").get<std::vector<double>>();
    x.below = doc.at("below").get<std::vector<double>>();
    x.above = doc.at("above").get<std::vector<double>>();
    for (const auto& [language, table] : doc.at("languages").items()) {
      // JSON object keys are strings, so the integer key is converted here: "12" becomes 12. A key
      // that does not start with a number makes stoi throw.
      for (const auto& [key, value] : table.items()) x.languages[language][std::stoi(key)] = value.get<double>();
    }
    if (doc.contains("reference_sides")) x.reference_sides = doc.at("reference_sides").get<std::vector<std::string>>();
    // Stored only after everything has been read, so the bundle never holds a partly filled
    // extension.
    b.rate_extension = std::move(x);
  } catch (const json::exception& e) {
    throw FileFailure{std::string("bad rate_extension JSON: ") + e.what()};
  } catch (const std::logic_error& e) {  // the key conversion
    // json::exception does not derive from std::logic_error, whereas the exceptions of stoi do,
    // hence the second handler.
    throw FileFailure{std::string("bad rate_extension JSON: ") + e.what()};
  }
}

void read_steer_release(SteeringBundle& b, const std::string& text) {
  // Only builds the failure; each caller throws it.
  const auto bad = [](const std::string& reason) { return FileFailure{"bad steer_release JSON: " + reason}; };
  SteerRelease r;
  try {
    const json doc = json::parse(text);
    bool shaped =
        doc.is_object() && doc.contains("onset_seconds") && doc.contains("ramp_seconds") && doc.contains("hold");
    for (const auto& [key, value] : doc.items()) {
      (void)value;
      // A key outside these four fails the whole document, so a misspelt optional key is reported
      // instead of being silently ignored.
      shaped = shaped && (key == "onset_seconds" || key == "ramp_seconds" || key == "hold" || key == "exempt");
    }
    if (!shaped) throw bad("expected {onset_seconds, ramp_seconds, hold, exempt?}");
    r.onset_seconds = doc.at("onset_seconds").get<double>();
    r.ramp_seconds = doc.at("ramp_seconds").get<double>();
    r.hold = doc.at("hold").get<double>();
    if (doc.contains("exempt")) r.exempt = doc.at("exempt").get<std::vector<std::string>>();
  } catch (const json::exception& e) {
    throw bad(e.what());
  }
  // The finite test comes first because a NaN would pass both range comparisons. Both ends are
  // allowed: 0 and 1 pass, 1.2 fails.
  if (!std::isfinite(r.hold) || r.hold < 0 || r.hold > 1) throw bad("steer_hold must be in [0, 1]");
  if (!std::isfinite(r.onset_seconds) || r.onset_seconds < 0) throw bad("steer_onset_seconds must be finite and >= 0");
  if (!std::isfinite(r.ramp_seconds) || r.ramp_seconds < 0) throw bad("steer_ramp_seconds must be finite and >= 0");
  // Runs after the index is built, and accepts only hidden directions of this bundle.
  for (const std::string& id : r.exempt) {
    if (!hidden_direction(b, id)) {
      throw FileFailure{"steer_release exempts '" + id + "', which is not a hidden direction of the bundle"};
    }
  }
  b.steer_release = std::move(r);
}

// An optional document: present only as a non-empty string.
std::optional<std::string> optional_document(const GgufFile& file, const std::string& key) {
  std::string text;
  if (!zezuz3_steer_meta_string(file, key, text) || text.empty()) return std::nullopt;
  return text;
}

// Each step uses what the earlier ones stored: directions need the sets, and the documents need
// the direction index. Any failure leaves as an exception, with the bundle partly filled.
void load(SteeringBundle& b, const std::string& path) {
  GgufFile file;
  std::string why;
  if (!read_gguf_table(path, file, why)) throw FileFailure{"cannot read the file"};
  std::vector<int32_t> sources;
  std::vector<std::string> names, spaces, calibrations, ids, kinds;
  read_metadata(b, file, sources, names, spaces, calibrations, ids, kinds);
  read_sets(b, sources, names, spaces, calibrations);
  read_directions(b, file, path, ids, kinds);
  read_documents(b);
  if (const auto text = optional_document(file, "zezuz3_steer.rate_extension")) read_rate_extension(b, *text);
  if (const auto text = optional_document(file, "zezuz3_steer.steer_release")) read_steer_release(b, *text);
}

// The three ways a bundle can disagree with the backbone.
bool matches_backbone(const SteeringBundle& b, const Zezuz3Model& m, std::string& error) {
  // Zero means that the bundle has no set in this space, so there is nothing to compare.
  if (b.hidden_size != 0 && b.hidden_size != m.embedding_length) {
    error = "steering hidden directions have " + std::to_string(b.hidden_size) +
            " values; the backbone hidden size is " + std::to_string(m.embedding_length);
    return false;
  }
  if (b.speaker_dim != 0 && b.speaker_dim != m.speaker_embedding_length) {
    error = "steering speaker directions have " + std::to_string(b.speaker_dim) +
            " values; the backbone speaker embedding has " + std::to_string(m.speaker_embedding_length);
    return false;
  }
  // The highest valid source is twice the block count, so a model with 12 blocks accepts 0 to 24.
  // Negative sources were already refused by read_sets.
  const int64_t last = 2 * int64_t{m.block_count};
  for (int32_t s : b.sources) {
    if (s > last) {
      error = "steering source " + std::to_string(s) + " is outside the backbone's Full AttnRes bank (0.." +
              std::to_string(last) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string zezuz3_steer_file_error(const std::string& path, const std::string& reason) {
  return "'" + path + "' is not a valid zezuz3 steering GGUF (" + reason +
         "); reconvert with tools/convert_gguf.py steer";
}

// A key of another type is treated like a missing one, and the output is written only on success.
bool zezuz3_steer_meta_string(const GgufFile& file, const std::string& key, std::string& out) {
  const GgufKeyValue* kv = file.find(key);
  const auto value = kv ? kv->as_string() : std::nullopt;
  if (!value) return false;
  out = std::string(*value);
  return true;
}

bool zezuz3_steer_meta_strings(const GgufFile& file, const std::string& key, std::vector<std::string>& out) {
  const GgufKeyValue* kv = file.find(key);
  auto value = kv ? kv->as_string_array() : std::nullopt;
  if (!value) return false;
  out = std::move(*value);
  return true;
}

// Maps each id to its position in directions, so it has to be run again whenever that vector
// changes. The sources become a sorted list without repeats, taken from hidden directions only: 7,
// 3, 7 gives 3, 7. If an id occurs twice, the later position wins.
void zezuz3_steer_index(SteeringBundle& b) {
  b.index.clear();
  std::set<int32_t> sources;
  for (size_t i = 0; i < b.directions.size(); ++i) {
    b.index[b.directions[i].id] = i;
    if (b.directions[i].hidden) sources.insert(b.directions[i].source);
  }
  b.sources.assign(sources.begin(), sources.end());
}

void zezuz3_steer_rate_extension_init(SteeringRateExtension& x) {
  x = SteeringRateExtension{};
  x.reference_sides = {"slower", "faster"};
}

// Replaces whatever the bundle held before. After a false result the bundle may be partly filled
// and must not be used.
bool zezuz3_steer_load(SteeringBundle& bundle, const std::string& path, const Zezuz3Model& model, std::string& error) {
  bundle = SteeringBundle{};
  try {
    load(bundle, path);
  } catch (const FileFailure& failure) {
    error = zezuz3_steer_file_error(path, failure.reason);
    return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory while loading is reported to the caller as a file that could not be
    // read, rather than escaping as an exception.
    error = zezuz3_steer_file_error(path, "cannot read the file");
    return false;
  }
  // A mismatch here gets its own message without the advice to reconvert, since the file itself
  // was read correctly and just belongs to a different backbone.
  return matches_backbone(bundle, model, error);
}

}  // namespace tavro::zezuz
