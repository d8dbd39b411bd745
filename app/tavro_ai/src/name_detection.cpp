/*
 * Finds which known entries a text mentions, and which capitalised words in it may be names nobody
 * has listed yet. Both searches work on UTF-16 text, so entry names, held as UTF-8, are converted
 * before they are split or looked up. detectNames first counts how many entries share each word,
 * then uses those counts to decide which single words can stand for a character.
 * unknownNameCandidates works from capitalisation and repetition alone and needs no entries.
 */
#include "blanks.hpp"
#include "regex_cache.hpp"
#include "tavro_ai/context.hpp"
#include "tavro_platform/text/any_whole_word.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/whole_words.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace tavro::ai {
namespace {

namespace patterns = detail::patterns;

// Takes the stretches between matches of the blanks pattern. Leading, trailing and adjacent blanks
// give no empty words, because a piece is kept only when it has length.
std::vector<std::u16string> wordsOf(const std::u16string& name) {
  static const platform::Regex& blanks = detail::fixedRegex(patterns::kBlanks);
  std::vector<std::u16string> words;
  std::size_t start = 0;
  for (const auto& match : blanks.allMatches(name)) {
    if (match.span.start > start) words.push_back(name.substr(start, match.span.start - start));
    start = match.span.end;
  }
  if (start < name.size()) words.push_back(name.substr(start));
  return words;
}

// Where the text first names this as a whole, or none.
std::optional<std::size_t> firstWhole(std::u16string_view text, const std::u16string& name, bool ignoreCase) {
  const std::optional<platform::TextSpan> found = platform::findWholeWords(text, name, {.caseInsensitive = ignoreCase});
  if (!found) return std::nullopt;
  return found->start;
}

}  // namespace

// Returns copies of the mentioned entries, ordered by where each is first named. An entry appears
// once however often the text names it.
std::vector<NamedEntry> detectNames(std::u16string_view text, const std::vector<NamedEntry>& entries) {
  static const platform::Regex& startsUpper = detail::fixedRegex(patterns::kStartsUpperCase);
  // How many entries use each word of their names.
  std::map<std::u16string, int> wordCounts;
  for (const auto& entry : entries) {
    // The set makes a word count once per entry, even when it recurs in several of that entry's
    // names. A count of 1 therefore means that a single entry uses the word.
    std::set<std::u16string> words;
    for (const auto& name : entry.allNames()) {
      for (auto& word : wordsOf(platform::toUtf16(name))) words.insert(std::move(word));
    }
    for (const auto& word : words) ++wordCounts[word];
  }

  std::vector<std::pair<std::size_t, std::size_t>> mentions;  // position, entry index
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const NamedEntry& entry = entries[e];
    std::optional<std::size_t> first;
    // Keeps the smallest position seen, so the order in which words and full names are tried does
    // not matter.
    const auto consider = [&](std::optional<std::size_t> at) {
      if (at && (!first || *at < *first)) first = at;
    };
    if (entry.isCharacter) {
      // The words of the name are looked for together, in one reading of
      // the text however many words the name has.
      std::vector<std::u16string> ownWords;
      for (auto& word : wordsOf(platform::toUtf16(entry.name))) {
        // A single word stands for the character only if it has at least three UTF-16 units,
        // belongs to one entry and starts with a capital. With "Anna Bell" and "Tom Bell", "Bell"
        // has a count of 2 and is dropped, while "Anna" and "Tom" remain usable.
        if (word.size() >= 3 && wordCounts[word] == 1 && startsUpper.hasMatch(word))
          ownWords.push_back(std::move(word));
      }
      if (!ownWords.empty()) {
        const std::optional<platform::TextSpan> found = platform::AnyWholeWordFinder(ownWords).first(text);
        if (found) consider(found->start);
      }
    }
    for (const auto& name : entry.allNames()) {
      if (trimBlanks(name).empty()) continue;
      consider(firstWhole(text, platform::toUtf16(name), true));
    }
    if (first) mentions.emplace_back(*first, e);
  }
  // Entries were added in index order, so the stable sort leaves those first named at the same
  // position in the caller's order.
  std::stable_sort(mentions.begin(), mentions.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NamedEntry> named;
  for (const auto& [position, index] : mentions) named.push_back(entries[index]);
  return named;
}

std::vector<std::u16string> unknownNameCandidates(std::u16string_view text, const std::vector<std::u16string>& known) {
  static const platform::Regex& sentenceStart = detail::fixedRegex(patterns::kNameAtSentenceStart);
  static const platform::Regex& capitalised = detail::fixedRegex(patterns::kCapitalisedWord);
  // Positions where a capital may come from the sentence rather than from a name. Matches there
  // are not counted.
  std::set<std::size_t> starts;
  for (const auto& match : sentenceStart.allMatches(text)) {
    if (match.groups[0]) starts.insert(match.groups[0]->start);
  }
  std::set<std::u16string> knownLower;
  for (const auto& name : known) knownLower.insert(platform::toLowerCase(name));

  // The map sorts by word, so this list keeps the order of first appearance for the result.
  std::vector<std::u16string> order;
  std::map<std::u16string, int> counts;
  for (const auto& match : capitalised.allMatches(text)) {
    if (starts.count(match.span.start)) continue;
    std::u16string word(text.substr(match.span.start, match.span.length()));
    if (knownLower.count(platform::toLowerCase(word))) continue;
    if (counts[word]++ == 0) order.push_back(word);
  }
  std::vector<std::u16string> candidates;
  for (const auto& word : order) {
    // Three counted uses are needed: a word seen twice inside sentences and five times at their
    // start has a count of 2 and is left out.
    if (counts[word] >= 3) candidates.push_back(word);
  }
  return candidates;
}

}  // namespace tavro::ai
