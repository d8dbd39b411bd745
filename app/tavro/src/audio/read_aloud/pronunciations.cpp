#include "tavro/audio/read_aloud/pronunciations.hpp"

#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/whole_words.hpp>

#include <algorithm>
#include <map>

namespace tavro::audio {

namespace {

std::u16string trimmedWord(const std::string& word) {
  return std::u16string(trimmedForSpeech(platform::toUtf16(word)));
}

std::u16string lowered(std::u16string_view text) { return platform::toLowerCase(text); }

// A listed word standing whole at a place of the text: where it ends, and
// which of the words it is.
struct WordAt {
  std::size_t end = std::u16string_view::npos;
  std::size_t word = 0;
};

// For each place of the text, the first of the words (longest first) that
// stands whole there, ignoring case, and a straight apostrophe of a word
// standing for a curly one too, as authors' text is typed with either.
// Each word's occurrences are found in one reading of the text.
std::vector<WordAt> wholeWordsAt(std::u16string_view text, const std::vector<std::u16string>& words) {
  std::vector<WordAt> at(text.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    const platform::WholeWordsFinder finder(words[w], {.caseInsensitive = true, .anyApostrophe = true});
    for (const platform::TextSpan& found : finder.every(text)) {
      if (at[found.start].end == std::u16string_view::npos) at[found.start] = {found.end, w};
    }
  }
  return at;
}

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
  std::vector<std::u16string> words;
  for (const data::Pronunciation* entry : kept) {
    words.push_back(trimmedWord(entry->word));
    spoken[lowered(words.back())] = platform::toUtf16(entry->say);
  }
  const std::u16string text16 = platform::toUtf16(text);
  const std::vector<WordAt> found = wholeWordsAt(text16, words);
  std::u16string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text16.size();) {
    const std::size_t end = found[at].end;
    if (end == std::u16string_view::npos) {
      at += tavro::text::decodeUtf16(text16, at).length;
      continue;
    }
    out.append(text16, copied, at - copied);
    out += spoken.at(lowered(words[found[at].word]));
    at = copied = end;
  }
  out.append(text16, copied);
  return platform::toUtf8(out);
}

platform::Task<Pronunciations> loadPronunciations(data::PronunciationRepository& repository) {
  platform::Task<std::vector<data::Pronunciation>> loading = repository.load();
  co_return Pronunciations(co_await loading);
}

}  // namespace tavro::audio
