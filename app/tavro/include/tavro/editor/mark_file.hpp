#pragma once

#include "tavro/editor/mark_json.hpp"
#include "tavro/editor/project_access.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/async/task.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// A meta file of marks ("meta/speakers.json", "meta/spoken.json"): one key
// "documents" mapping each document id to its array of spans.
namespace tavro::editor::mark_file {

template <class Span>
using Documents = std::map<std::string, std::vector<Span>>;

// Throws std::invalid_argument for a value of the wrong type.
template <class Span>
Documents<Span> decode(const std::optional<nlohmann::json>& json) {
  Documents<Span> documents;
  if (!json) return documents;
  mark_json::requireObject(*json, "The marks file");
  const auto found = json->find("documents");
  if (found == json->end()) return documents;
  mark_json::requireObject(*found, "The marks file's \"documents\"");
  for (const auto& [docId, list] : found->items()) {
    if (!list.is_array()) throw std::invalid_argument("The marks of " + docId + " are not a list.");
    auto& spans = documents[docId];
    for (const auto& span : list) spans.push_back(Span::fromJson(span));
  }
  return documents;
}

// keepEmpty keeps documents whose list is empty.
template <class Span>
nlohmann::json encode(const Documents<Span>& documents, bool keepEmpty) {
  nlohmann::json byDocument = nlohmann::json::object();
  for (const auto& [docId, spans] : documents) {
    if (spans.empty() && !keepEmpty) continue;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& span : spans) list.push_back(span.toJson());
    byDocument[docId] = std::move(list);
  }
  return nlohmann::json{{"documents", std::move(byDocument)}};
}

template <class Span>
platform::Task<Documents<Span>> read(std::shared_ptr<format::ProjectFolder> folder, std::string name) {
  platform::Task<std::optional<nlohmann::json>> reading = folder->readMetaJson(std::move(name));
  const std::optional<nlohmann::json> json = co_await reading;
  co_return decode<Span>(json);
}

template <class Span>
platform::Task<Documents<Span>> read(ProjectAccess& project, std::string name) {
  platform::Task<Documents<Span>> reading = read<Span>(project.folder(), std::move(name));
  co_return co_await reading;
}

// Writes the document's spans unless they equal the stored ones; an empty
// list removes the document. The file read and the file written are of the
// project open when it began, though another opens meanwhile.
template <class Span>
platform::Task<void> save(ProjectAccess& project, std::string name, std::string docId, std::vector<Span> spans,
                          bool keepEmpty) {
  const std::shared_ptr<format::ProjectFolder> folder = project.folder();
  platform::Task<Documents<Span>> reading = read<Span>(folder, name);
  auto documents = co_await reading;
  const auto found = documents.find(docId);
  const std::vector<Span> stored = found == documents.end() ? std::vector<Span>{} : found->second;
  if (stored == spans) co_return;
  if (spans.empty()) {
    documents.erase(docId);
  } else {
    documents[docId] = std::move(spans);
  }
  platform::Task<void> writing = folder->writeMetaJson(std::move(name), encode(documents, keepEmpty));
  co_await writing;
}

}  // namespace tavro::editor::mark_file
