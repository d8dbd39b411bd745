// The engine's languages: the request language codes and the text
// normaliser's language for each, read once from the languages document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

struct LanguageEntry {
  std::string code;
  std::string nemo;  // the normaliser's language code
  std::string lexicon;
};

struct EspeakVoiceEntry {
  std::string lexicon;
  std::string voice;
};

struct LanguageTable {
  std::vector<LanguageEntry> entries;
  std::vector<std::string> codes;
  std::vector<EspeakVoiceEntry> espeak_voices;
};

// Parses a languages document; throws the JSON library's error on a bad one.
LanguageTable parse_language_table(std::string_view document);

// The process's table, read from the compiled-in document on first use.
const LanguageTable& language_table();

// The first entry whose code equals the request code byte for byte, or null.
const LanguageEntry* find_language(const LanguageTable& table, std::string_view code);

}  // namespace tavro::zezuz
