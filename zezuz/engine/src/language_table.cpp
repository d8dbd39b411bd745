#include "language_table.h"

#include "embedded_documents.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>

namespace tavro::zezuz {

LanguageTable parse_language_table(std::string_view document) {
  // Insertion order matters: the espeak voices keep the document's order.
  const auto doc = nlohmann::ordered_json::parse(document.begin(), document.end());
  LanguageTable table;
  for (const auto& row : doc.at("server")) {
    LanguageEntry entry;
    entry.code = row.at("code").get<std::string>();
    entry.nemo = row.at("nemo").get<std::string>();
    entry.lexicon = row.at("lexicon").get<std::string>();
    table.codes.push_back(entry.code);
    table.entries.push_back(std::move(entry));
  }
  for (const auto& [lexicon, voice] : doc.at("espeak").items()) {
    table.espeak_voices.push_back({lexicon, voice.get<std::string>()});
  }
  return table;
}

const LanguageTable& language_table() {
  // call_once leaves the flag unset when reading throws, so the next call tries again.
  static std::once_flag once;
  static std::optional<LanguageTable> table;
  std::call_once(once, [] { table = parse_language_table(languages_document()); });
  return *table;
}

const LanguageEntry* find_language(const LanguageTable& table, std::string_view code) {
  for (const LanguageEntry& entry : table.entries) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

}  // namespace tavro::zezuz
