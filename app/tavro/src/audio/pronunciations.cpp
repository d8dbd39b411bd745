/*
 * Swaps listed words in a text for the way they are to be said, and keeps that list in the
 * project's metadata. Loading yields an empty list when no project is open or nothing usable is
 * stored. set() and remove() load the whole list, change it in memory and write all of it back
 * through save(). Words are matched without regard to letter case.
 */
#include "tavro/audio/pronunciations.hpp"

#include "tavro/audio/sentences.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace tavro::audio {

namespace {

constexpr const char* kPronunciationsName = "pronunciations";

std::u16string trimmedWord(const std::string& word) {
  return std::u16string(trimmedForSpeech(platform::toUtf16(word)));
}

std::u16string lowered(std::u16string_view text) { return platform::toLowerCase(text); }

}  // namespace

// All words go into one pattern and the text is passed over once, so a replacement is not itself
// searched for further listed words.
std::string Pronunciations::apply(const std::string& text) const {
  if (entries_.empty() || text.empty()) return text;
  std::vector<const Pronunciation*> kept;
  for (const auto& entry : entries_) {
    if (!trimmedWord(entry.word).empty()) kept.push_back(&entry);
  }
  if (kept.empty()) return text;
  // Alternation takes the first branch that fits, so longer words must stand first: with "Ann" and
  // "Ann Lee" listed the other way round, "Ann Lee" would be read as the replacement for "Ann"
  // followed by "Lee".
  std::stable_sort(kept.begin(), kept.end(), [](const Pronunciation* a, const Pronunciation* b) {
    return platform::toUtf16(a->word).size() > platform::toUtf16(b->word).size();
  });
  std::map<std::u16string, std::u16string> spoken;
  std::u16string alternatives;
  for (const Pronunciation* entry : kept) {
    const std::u16string word = trimmedWord(entry->word);
    // Words that differ only in case share one key, and the later one overwrites the earlier.
    spoken[lowered(word)] = platform::toUtf16(entry->say);
    if (!alternatives.empty()) alternatives += u'|';
    // Escaped so that the full stop in a word such as "Dr." matches a full stop and not any
    // character.
    alternatives += platform::Regex::escape(word);
  }
  // The lookarounds refuse a match that touches a letter or digit, so "Ann" is found in "Ann's"
  // but not in "Anna" or "Ann2".
  const platform::Regex pattern(u"(?<![\\p{L}\\p{N}])(" + alternatives + u")(?![\\p{L}\\p{N}])",
                                platform::RegexOptions{.caseInsensitive = true});
  const std::u16string text16 = platform::toUtf16(text);
  return platform::toUtf8(pattern.replaceAll(text16, [&](const platform::RegexMatch& match) {
    const std::u16string found = text16.substr(match.span.start, match.span.length());
    const auto said = spoken.find(lowered(found));
    return said == spoken.end() ? found : said->second;
  }));
}

platform::Task<Pronunciations> PronunciationRepository::load() {
  if (!session_.current()) co_return Pronunciations();
  platform::Task<std::optional<nlohmann::json>> reading = session_.folder().readMetaJson(kPronunciationsName);
  std::optional<nlohmann::json> json = co_await reading;
  std::vector<Pronunciation> entries;
  if (json && json->is_object()) {
    const auto list = json->find("entries");
    if (list != json->end() && list->is_array()) {
      for (const auto& item : *list) {
        // A malformed item is skipped by itself, and the rest of the list still loads.
        if (!item.is_object()) continue;
        const auto word = item.find("word");
        const auto say = item.find("say");
        if (word == item.end() || say == item.end() || !word->is_string() || !say->is_string()) continue;
        entries.push_back({word->get<std::string>(), say->get<std::string>()});
      }
    }
  }
  co_return Pronunciations(std::move(entries));
}

// Takes the place of an entry for the same word in other letter case: with "Ann" stored, setting
// "ANN" leaves one entry, spelled "ANN".
platform::Task<void> PronunciationRepository::set(std::string word, std::string say) {
  platform::Task<Pronunciations> loading = load();
  std::vector<Pronunciation> entries = (co_await loading).entries();
  const std::u16string key = lowered(trimmedWord(word));
  std::erase_if(entries, [&](const Pronunciation& entry) { return lowered(platform::toUtf16(entry.word)) == key; });
  entries.push_back({platform::toUtf8(trimmedWord(word)), platform::toUtf8(trimmedWord(say))});
  std::stable_sort(entries.begin(), entries.end(), [](const Pronunciation& a, const Pronunciation& b) {
    return lowered(platform::toUtf16(a.word)) < lowered(platform::toUtf16(b.word));
  });
  platform::Task<void> saving = save(std::move(entries));
  co_await saving;
}

platform::Task<void> PronunciationRepository::remove(std::string word) {
  platform::Task<Pronunciations> loading = load();
  std::vector<Pronunciation> entries = (co_await loading).entries();
  const std::u16string key = lowered(trimmedWord(word));
  std::erase_if(entries, [&](const Pronunciation& entry) { return lowered(platform::toUtf16(entry.word)) == key; });
  platform::Task<void> saving = save(std::move(entries));
  co_await saving;
}

platform::Task<void> PronunciationRepository::save(std::vector<Pronunciation> entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : entries) {
    const std::string word = platform::toUtf8(trimmedWord(entry.word));
    // An entry with a blank word is dropped here, but one with a blank say is kept, and apply()
    // then leaves that word out of the text.
    if (word.empty()) continue;
    list.push_back({{"word", word}, {"say", platform::toUtf8(trimmedWord(entry.say))}});
  }
  platform::Task<void> writing = session_.folder().writeMetaJson(kPronunciationsName, {{"entries", std::move(list)}});
  co_await writing;
}

}  // namespace tavro::audio
