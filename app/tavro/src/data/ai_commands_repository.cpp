#include "tavro/data/ai_commands_repository.hpp"

#include <tavro_ai/humaniser.hpp>
#include <tavro_ai/prompts.hpp>

#include <nlohmann/json.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <algorithm>

namespace tavro::data {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string textForm(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Anything but a JSON object counts as no rewordings.
Entries decode(const std::optional<std::string>& stored) {
  Entries entries;
  if (!stored) return entries;
  const std::optional<nlohmann::ordered_json> json = platform::tryReadOrderedJson(*stored);
  if (!json || !json->is_object()) return entries;
  for (const auto& [key, value] : json->items()) entries.emplace_back(key, textForm(value));
  return entries;
}

std::string encode(const Entries& entries) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [id, text] : entries) json[id] = text;
  return json.dump();
}

Entries::iterator findEntry(Entries& entries, const std::string& id) {
  return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == id; });
}

}  // namespace

platform::Task<void> AiCommandsRepository::load(std::optional<std::string> olderFuzzing) {
  Entries entries = decode(store_.getString(preferenceKey));
  const std::string fuzzing = olderFuzzing ? trimmed(*olderFuzzing) : "";
  if (findEntry(entries, "fuzz") == entries.end() && !fuzzing.empty() && fuzzing != ai::Humaniser::kDefaultFuzzing) {
    entries.emplace_back("fuzz", fuzzing);
    co_await store_.setString(preferenceKey, encode(entries));
  }
  set(std::move(entries));
}

platform::Task<void> AiCommandsRepository::save(const ai::AiCommand& command, std::string text) {
  const std::string rewording = trimmed(text);
  Entries entries = entries_;
  auto existing = findEntry(entries, command.id);
  if (rewording.empty() || rewording == command.builtIn) {
    if (existing != entries.end()) entries.erase(existing);
  } else if (existing != entries.end()) {
    existing->second = rewording;
  } else {
    entries.emplace_back(command.id, rewording);
  }
  co_await store_.setString(preferenceKey, encode(entries));
  set(std::move(entries));
}

void AiCommandsRepository::set(Entries entries) {
  entries_ = std::move(entries);
  ai::Prompts::setOverrides(ai::Prompts::Overrides(entries_.begin(), entries_.end()));
  ++changeCount_;
  changes_.add(changeCount_);
}

}  // namespace tavro::data
