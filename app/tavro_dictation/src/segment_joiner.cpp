#include "tavro_dictation/segment_joiner.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <array>

namespace tavro::dictation {

namespace {

using platform::Regex;
using platform::RegexMatch;

std::u16string group(std::u16string_view text, const RegexMatch& match, std::size_t index) {
  const auto& span = match.groups.at(index - 1);
  return span ? std::u16string(text.substr(span->start, span->length())) : std::u16string();
}

std::u16string trim(std::u16string_view text) {
  static const Regex ends(u"^\\s+|\\s+$");
  return ends.replaceAll(text, u"");
}

std::u16string trimEnd(std::u16string_view text) {
  static const Regex end(u"\\s+$");
  return end.replaceAll(text, u"");
}

bool endsWith(std::u16string_view text, std::u16string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The first character and the rest.
std::pair<std::u16string, std::u16string> splitFirst(std::u16string_view word) {
  const auto first = text::decodeUtf16(word, 0);
  return {std::u16string(word.substr(0, first.length)), std::u16string(word.substr(first.length))};
}

std::size_t codePoints(std::u16string_view text) { return text::utf16ToUtf32(text).size(); }

std::u16string capitaliseSentences(std::u16string_view text) {
  static const Regex sentence(u"(\\S*?)([.?!])([\"”’)\\]]?)(\\s+)([\"“‘(]?)(\\p{Ll})");
  static const std::array<std::u16string_view, 8> abbreviations{u"e.g", u"i.e",    u"etc", u"vs",
                                                                u"cf",  u"approx", u"a.m", u"p.m"};
  return sentence.replaceAll(text, [&](const RegexMatch& m) {
    const std::u16string before = group(text, m, 1);
    const std::u16string mark = group(text, m, 2);
    std::u16string letter = group(text, m, 6);
    const std::u16string lower = platform::toLowerCase(before);
    const bool abbreviation =
        mark == u"." &&
        (endsWith(before, u".") || std::find(abbreviations.begin(), abbreviations.end(), lower) != abbreviations.end());
    if (!abbreviation) letter = platform::toUpperCase(letter);
    return before + mark + group(text, m, 3) + group(text, m, 4) + group(text, m, 5) + letter;
  });
}

// Whether a word after a clause mark keeps its capital: "I", acronyms,
// words with an inner capital and the names of the vocabulary, also when
// the segment goes on with the rest of a name of several words.
bool keepCapital(std::u16string_view word, const std::set<std::string>& vocabulary, std::u16string_view rest) {
  static const Regex notWordish(u"[^\\p{L}\\p{N}’']");
  static const Regex pronounI(u"^I['’]");
  static const Regex notLetter(u"[^\\p{L}]");
  static const Regex possessive(u"['’]s$");
  static const Regex leadingSpace(u"^\\s+");
  const std::u16string cleaned = notWordish.replaceAll(word, u"");
  if (cleaned.empty()) return true;
  if (cleaned == u"I" || pronounI.hasMatch(cleaned)) return true;
  const std::u16string letters = notLetter.replaceAll(cleaned, u"");
  if (codePoints(letters) >= 2) {
    if (letters == platform::toUpperCase(letters)) return true;
    const std::u16string afterFirst = splitFirst(letters).second;
    if (afterFirst != platform::toLowerCase(afterFirst)) return true;
  }
  const std::string cleanedText = platform::toUtf8(cleaned);
  const std::string base = platform::toUtf8(possessive.replaceAll(cleaned, u""));
  const std::string continued = " " + platform::toUtf8(leadingSpace.replaceAll(rest, u""));
  for (const auto& term : vocabulary) {
    if (term == cleanedText || term == base) return true;
    const auto space = term.find(' ');
    if (space != std::string::npos && space > 0 && term.substr(0, space) == cleanedText &&
        continued.rfind(" " + term.substr(space + 1), 0) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string collapseDoubledPunctuation(const std::string& text) {
  static const Regex clauseRun(u"([,;:])(\\s*[,;:])+");
  static const Regex clauseBeforeSentence(u"[,;:]\\s*([.?!])");
  static const Regex twoPeriods(u"(^|[^.])\\.\\s*\\.(?!\\.)");
  static const Regex periodAfterMark(u"([?!])\\s*\\.");
  static const Regex spaceBefore(u"\\s+([,;:.?!])");
  std::u16string out = platform::toUtf16(text);
  out = clauseRun.replaceAll(out, u"$1");
  out = clauseBeforeSentence.replaceAll(out, u"$1");
  out = twoPeriods.replaceAll(out, u"$1.");
  out = periodAfterMark.replaceAll(out, u"$1");
  out = spaceBefore.replaceAll(out, u"$1");
  return platform::toUtf8(out);
}

std::string joinMoonshineSegment(const std::string& recognised, const std::set<std::string>& vocabulary,
                                 const std::string& precedingText) {
  static const Regex spaces(u"\\s+");
  static const Regex leadingClauseMark(u"^[,;:]\\s*");
  static const Regex firstWord(u"^([\"“‘(]?)(\\S+)");
  static const Regex clauseEnd(u"[,;:—–-][\"”’)]?$");
  static const Regex sentenceEnd(u"[.?!][\"”’)\\]]?$");

  std::u16string text = spaces.replaceAll(trim(platform::toUtf16(recognised)), u" ");
  if (text.empty()) return {};
  text = platform::toUtf16(collapseDoubledPunctuation(platform::toUtf8(text)));
  if (const auto lead = leadingClauseMark.firstMatch(text)) text.erase(lead->span.start, lead->span.length());
  if (text.empty()) return {};
  text = capitaliseSentences(text);

  const std::u16string before = trimEnd(platform::toUtf16(precedingText));
  const auto match = firstWord.firstMatch(text);
  if (!match) return platform::toUtf8(text);
  const std::u16string opening = group(text, *match, 1);
  const std::u16string word = group(text, *match, 2);
  const std::u16string rest = text.substr(match->span.end);
  const auto [first, remainder] = splitFirst(word);

  const bool ellipsis = endsWith(before, u"...");
  if (!before.empty() && clauseEnd.hasMatch(before) && !ellipsis) {
    if (keepCapital(word, vocabulary, rest)) return platform::toUtf8(text);
    return platform::toUtf8(opening + platform::toLowerCase(first) + remainder + rest);
  }
  if (!before.empty() && (!sentenceEnd.hasMatch(before) || ellipsis)) return platform::toUtf8(text);
  if (platform::toLowerCase(first) != first || platform::toUpperCase(first) == first) return platform::toUtf8(text);
  return platform::toUtf8(opening + platform::toUpperCase(first) + remainder + rest);
}

}  // namespace tavro::dictation
