#include "tavro/audio/read_aloud/pronunciations.hpp"

#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <map>

namespace tavro::audio {

namespace {

std::u16string trimmedWord(const std::string& word) {
  return std::u16string(trimmedForSpeech(platform::toUtf16(word)));
}

std::u16string lowered(std::u16string_view text) { return platform::toLowerCase(text); }

}  // namespace

std::string Pronunciations::apply(const std::string& text) const {
  if (entries_.empty() || text.empty()) return text;
  std::vector<const data::Pronunciation*> kept;
  for (const auto& entry : entries_) {
    if (!trimmedWord(entry.word).empty()) kept.push_back(&entry);
  }
  if (kept.empty()) return text;
  std::stable_sort(kept.begin(), kept.end(), [](const data::Pronunciation* a, const data::Pronunciation* b) {
    return platform::toUtf16(a->word).size() > platform::toUtf16(b->word).size();
  });
  std::map<std::u16string, std::u16string> spoken;
  std::u16string alternatives;
  for (const data::Pronunciation* entry : kept) {
    const std::u16string word = trimmedWord(entry->word);
    spoken[lowered(word)] = platform::toUtf16(entry->say);
    if (!alternatives.empty()) alternatives += u'|';
    alternatives += platform::Regex::escape(word);
  }
  const platform::Regex pattern(u"(?<![\\p{L}\\p{N}])(" + alternatives + u")(?![\\p{L}\\p{N}])",
                                platform::RegexOptions{.caseInsensitive = true});
  const std::u16string text16 = platform::toUtf16(text);
  return platform::toUtf8(pattern.replaceAll(text16, [&](const platform::RegexMatch& match) {
    const std::u16string found = text16.substr(match.span.start, match.span.length());
    const auto said = spoken.find(lowered(found));
    return said == spoken.end() ? found : said->second;
  }));
}

platform::Task<Pronunciations> loadPronunciations(data::PronunciationRepository& repository) {
  platform::Task<std::vector<data::Pronunciation>> loading = repository.load();
  co_return Pronunciations(co_await loading);
}

}  // namespace tavro::audio
