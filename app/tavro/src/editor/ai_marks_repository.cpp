#include "tavro/editor/ai_marks_repository.hpp"

#include <nlohmann/json.hpp>
#include <tavro_format/deterministic_json.hpp>

namespace tavro::editor {
namespace {

using Marks = AiMarksRepository::Marks;

nlohmann::json encode(const Marks& marks) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [docId, ids] : marks) {
    if (!ids.empty()) json[docId] = ids;  // std::set keeps each list sorted
  }
  return json;
}

}  // namespace

Marks AiMarksRepository::decode(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return {};
  Marks marks;
  for (const auto& [docId, ids] : json.items()) {
    if (!ids.is_array()) return {};
    auto& set = marks[docId];
    for (const auto& id : ids) {
      if (!id.is_string()) return {};
      set.insert(id.get<std::string>());
    }
  }
  return marks;
}

platform::Task<Marks> AiMarksRepository::read() {
  format::ProjectFolder& folder = project_.folder();  // no project open: the caller's failure
  std::optional<format::Bytes> bytes;
  try {
    bytes = co_await folder.backend().read(kPath);
  } catch (const std::exception&) {
    co_return Marks{};  // an unreadable file is no marks
  }
  co_return bytes ? decode(format::stringOf(*bytes)) : Marks{};
}

platform::Task<void> AiMarksRepository::write(Marks marks) {
  co_await project_.folder().backend().write(kPath, format::bytesOf(format::encodeDeterministicJson(encode(marks))));
}

platform::Task<std::set<std::string>> AiMarksRepository::marksFor(std::string docId) {
  auto turn = co_await turns_.acquire();
  auto marks = co_await read();
  co_return marks[docId];
}

platform::Task<void> AiMarksRepository::add(Marks marks) {
  if (marks.empty()) co_return;
  auto turn = co_await turns_.acquire();
  auto stored = co_await read();
  for (const auto& [docId, ids] : marks) stored[docId].insert(ids.begin(), ids.end());
  co_await write(std::move(stored));
}

platform::Task<void> AiMarksRepository::remove(Marks marks) {
  if (marks.empty()) co_return;
  auto turn = co_await turns_.acquire();
  auto stored = co_await read();
  for (const auto& [docId, ids] : marks) {
    for (const auto& id : ids) stored[docId].erase(id);
  }
  co_await write(std::move(stored));
}

platform::Task<void> AiMarksRepository::clear(std::optional<std::string> docId) {
  auto turn = co_await turns_.acquire();
  Marks stored;
  if (docId) {
    stored = co_await read();
    stored.erase(*docId);
  }
  co_await write(std::move(stored));
}

platform::Task<void> AiMarksRepository::prune(std::string docId, std::set<std::string> paragraphIds) {
  auto turn = co_await turns_.acquire();
  auto stored = co_await read();
  const auto found = stored.find(docId);
  if (found == stored.end() || found->second.empty()) co_return;
  std::erase_if(found->second, [&](const std::string& id) { return paragraphIds.count(id) == 0; });
  co_await write(std::move(stored));
}

}  // namespace tavro::editor
