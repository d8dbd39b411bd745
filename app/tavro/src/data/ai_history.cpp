#include "tavro/data/ai_history.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <algorithm>
#include <cctype>

namespace tavro::data {

using platform::Task;

std::vector<std::string> AiHistory::all() const {
  const std::optional<std::string> stored = store_.getString(kPreference);
  if (!stored) return saved_;
  const std::optional<nlohmann::json> parsed = platform::tryReadJson(*stored);
  std::vector<std::string> texts;
  if (!parsed || !parsed->is_array()) return texts;
  for (const auto& text : *parsed) {
    if (text.is_string()) texts.push_back(text.get<std::string>());
  }
  return texts;
}

Task<void> AiHistory::add(std::string text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), space);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
  const std::string trimmed = first < last ? std::string(first, last) : std::string();
  if (trimmed.empty()) co_return;
  std::vector<std::string> texts{trimmed};
  for (std::string& older : all()) {
    if (older != trimmed && texts.size() < kLimit) texts.push_back(std::move(older));
  }
  Task<void> saving = save(std::move(texts));
  co_await saving;
}

Task<void> AiHistory::remove(std::string text) {
  std::vector<std::string> texts = all();
  std::erase(texts, text);
  Task<void> saving = save(std::move(texts));
  co_await saving;
}

Task<void> AiHistory::save(std::vector<std::string> texts) {
  saved_ = texts;
  Task<void> writing = store_.setString(kPreference, nlohmann::json(texts).dump());
  co_await writing;
}

}  // namespace tavro::data
