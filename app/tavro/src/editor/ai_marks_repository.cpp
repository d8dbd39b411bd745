/*
 * Keeps a set of ids per document in one JSON file of the project. A change reads the whole file,
 * edits the map and writes it all back, so each public operation holds a turn until it returns;
 * otherwise two calls could read the same state and the later write would lose the earlier one's
 * change. The backend is fetched before waiting for the turn, so a call stays with the one it
 * started with.
 */
#include "tavro/editor/ai_marks_repository.hpp"

#include <nlohmann/json.hpp>
#include <tavro_format/deterministic_json.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/json/bounded_json.hpp>

namespace tavro::editor {
namespace {

using Marks = AiMarksRepository::Marks;

// Documents with no ids are left out, so callers may leave empty sets behind: {"a": {}, "b": {"2",
// "1"}} is written as {"b": ["1", "2"]}.
nlohmann::json encode(const Marks& marks) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [docId, ids] : marks) {
    if (!ids.empty()) json[docId] = ids;  // std::set keeps each list sorted
  }
  return json;
}

}  // namespace

// Ids repeated in a list collapse in the set. An exception thrown here ends the calling operation
// before its write, which leaves the file as it is.
Marks AiMarksRepository::decode(const std::string& text) {
  // A damaged file is replaced by the next write; one of another shape may be
  // a newer version's, so it is not.
  const std::optional<nlohmann::json> json = platform::tryReadJson(text);
  if (!json) return {};
  const std::string where = std::string(kPath) + ": ";
  if (!json->is_object()) throw format::FormatException(where + "the marks must be an object");
  Marks marks;
  for (const auto& [docId, ids] : json->items()) {
    if (!ids.is_array()) throw format::FormatException(where + "the marks of " + docId + " must be a list");
    auto& set = marks[docId];
    for (const auto& id : ids) {
      if (!id.is_string()) throw format::FormatException(where + "the marks of " + docId + " must be texts");
      set.insert(id.get<std::string>());
    }
  }
  return marks;
}

platform::Task<Marks> AiMarksRepository::read(Backend backend) {
  const std::optional<format::Bytes> bytes = co_await backend->read(kPath);
  co_return bytes ? decode(format::stringOf(*bytes)) : Marks{};
}

platform::Task<void> AiMarksRepository::write(Backend backend, Marks marks) {
  co_await backend->write(kPath, format::bytesOf(format::encodeDeterministicJson(encode(marks))));
}

platform::Task<std::set<std::string>> AiMarksRepository::marksFor(std::string docId) {
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  auto marks = co_await read(backend);
  // An unknown document gives an empty set; the entry this lookup adds is in the local copy alone.
  co_return marks[docId];
}

platform::Task<void> AiMarksRepository::add(Marks marks) {
  if (marks.empty()) co_return;
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  auto stored = co_await read(backend);
  for (const auto& [docId, ids] : marks) stored[docId].insert(ids.begin(), ids.end());
  co_await write(backend, std::move(stored));
}

// Ids that are not stored are ignored. The lookup may add an empty set for an unknown document,
// which encode drops again.
platform::Task<void> AiMarksRepository::remove(Marks marks) {
  if (marks.empty()) co_return;
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  auto stored = co_await read(backend);
  for (const auto& [docId, ids] : marks) {
    for (const auto& id : ids) stored[docId].erase(id);
  }
  co_await write(backend, std::move(stored));
}

// Removes the given marks and returns those that were really stored. With {"a": {"1", "2"}}
// stored, taking {"a": {"2", "3"}} returns {"a": {"2"}} and leaves "1".
platform::Task<Marks> AiMarksRepository::take(Marks marks) {
  if (marks.empty()) co_return Marks{};
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  auto stored = co_await read(backend);
  Marks taken;
  for (const auto& [docId, ids] : marks) {
    const auto found = stored.find(docId);
    if (found == stored.end()) continue;
    for (const auto& id : ids) {
      if (found->second.erase(id) > 0) taken[docId].insert(id);
    }
  }
  if (!taken.empty()) co_await write(backend, std::move(stored));
  co_return taken;
}

platform::Task<void> AiMarksRepository::clear(std::optional<std::string> docId) {
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  // Without a document id this stays empty and is written as it is, so clearing everything never
  // reads the old file.
  Marks stored;
  if (docId) {
    stored = co_await read(backend);
    stored.erase(*docId);
  }
  co_await write(backend, std::move(stored));
}

platform::Task<void> AiMarksRepository::prune(std::string docId, std::set<std::string> paragraphIds) {
  Backend backend = openProject();
  auto turn = co_await turns_.acquire();
  auto stored = co_await read(backend);
  const auto found = stored.find(docId);
  if (found == stored.end() || found->second.empty()) co_return;
  // Keeps the marks whose paragraph is still listed: stored {"1", "2"} with paragraphs {"2", "3"}
  // leaves {"2"}.
  std::erase_if(found->second, [&](const std::string& id) { return paragraphIds.count(id) == 0; });
  co_await write(backend, std::move(stored));
}

}  // namespace tavro::editor
