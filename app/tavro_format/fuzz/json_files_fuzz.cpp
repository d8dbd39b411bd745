// The JSON files of a project folder from outside: each reader refuses a bad
// file with a FormatException, never a crash.
#include "tavro_format/deterministic_json.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/mind_map.hpp"
#include "tavro_format/project_folder.hpp"
#include "tavro_format/project_meta.hpp"
#include "tavro_format/snapshots.hpp"
#include "tavro_format/structure.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace {

void attempt(const std::function<void()>& read) {
  try {
    read();
  } catch (const tavro::format::FormatException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::format;
  nlohmann::json object;
  try {
    object = parseJsonObject(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const FormatException&) {
    return 0;
  }
  attempt([&] { encodeDeterministicJson(Structure::fromJson(object).toJson()); });
  attempt([&] { encodeDeterministicJson(ProjectMeta::fromJson(object).toJson()); });
  attempt([&] { encodeDeterministicJson(MindMapNode::fromJson(object).toJson()); });
  attempt([&] { encodeDeterministicJson(SnapshotManifest::fromJson(object).toJson()); });
  attempt([&] { encodeDeterministicJson(PlanNoteRef::fromJson(object).toJson()); });
  return 0;
}
