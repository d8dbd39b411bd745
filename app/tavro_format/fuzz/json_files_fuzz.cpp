// The JSON files of a project folder from outside: each reader refuses a bad
// file with a FormatException, never a crash, and what it reads round-trips.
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
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A file one reader takes is written and read back to the same record, and
// written again to the same bytes. Only the first read may refuse: a file
// of our own writing that reads back otherwise, or not at all, ends the run.
template <typename Record>
void roundTrip(const nlohmann::json& object) {
  std::optional<Record> first;
  try {
    first = Record::fromJson(object);
  } catch (const tavro::format::FormatException&) {
    return;
  }
  const std::string written = tavro::format::encodeDeterministicJson(first->toJson());
  const Record again = Record::fromJson(tavro::format::parseJsonObject(written, "again.json"));
  if (!(again == *first) || tavro::format::encodeDeterministicJson(again.toJson()) != written) std::abort();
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
  roundTrip<Structure>(object);
  roundTrip<ProjectMeta>(object);
  roundTrip<MindMapNode>(object);
  roundTrip<SnapshotManifest>(object);
  roundTrip<PlanNoteRef>(object);
  return 0;
}
