/*
 * Sorts a field by its instruction text: a well-formed HYPERLINK has its quoted target matched
 * against a table of known prefixes, and anything else stays a plain field. The parsing works on
 * views into the caller's text, and only the final result is copied into a string of its own.
 */
#include "field_instruction.hpp"

#include <array>
#include <optional>
#include <utility>

namespace tavro::rtf {
namespace {

bool isLowerLetter(char16_t c) { return c >= u'a' && c <= u'z'; }

std::size_t skipSpaces(std::u16string_view text, std::size_t i) {
  while (i < text.size() && isRtfSpace(text[i])) ++i;
  return i;
}

// Matches: spaces, HYPERLINK, spaces, any number of switches (a backslash,
// lower-case letters, spaces), then a target in double quotes. Every part is
// a maximal run of its own class, so a single forward pass decides.
std::optional<std::u16string_view> hyperlinkTarget(std::u16string_view text) {
  constexpr std::u16string_view kWord = u"HYPERLINK";
  std::size_t i = skipSpaces(text, 0);
  // The match is case-sensitive, and at least one space must follow the word.
  if (text.substr(i, kWord.size()) != kWord) return std::nullopt;
  i += kWord.size();
  const std::size_t afterWord = i;
  i = skipSpaces(text, i);
  if (i == afterWord) return std::nullopt;
  // In HYPERLINK \l "x" the index moves from the backslash to the quote. A switch without letters
  // or without a following space leaves it on the backslash, so the quote test below fails.
  while (i < text.size() && text[i] == u'\\') {
    std::size_t j = i + 1;
    while (j < text.size() && isLowerLetter(text[j])) ++j;
    if (j == i + 1) break;
    const std::size_t k = skipSpaces(text, j);
    if (k == j) break;
    i = k;
  }
  if (i >= text.size() || text[i] != u'"') return std::nullopt;
  const std::size_t close = text.find(u'"', i + 1);
  if (close == std::u16string_view::npos) return std::nullopt;
  // The target may be empty, and text after the closing quote is ignored.
  return text.substr(i + 1, close - i - 1);
}

}  // namespace

bool isRtfSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string_view trimRtfSpace(std::u16string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isRtfSpace(text[first])) ++first;
  while (last > first && isRtfSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

FieldMeaning classifyFieldInstruction(std::u16string_view instruction) {
  const std::u16string_view trimmed = trimRtfSpace(instruction);
  const auto target = hyperlinkTarget(trimmed);
  if (!target) return {AtomKind::field, std::u16string(trimmed)};
  constexpr std::array<std::pair<std::u16string_view, AtomKind>, 3> kSchemes = {{
      {u"scrivcmt://", AtomKind::comment},
      {u"scrivlnk://", AtomKind::documentLink},
      {u"x-scrivener-item:", AtomKind::documentLink},
  }};
  for (const auto& [scheme, kind] : kSchemes) {
    if (target->starts_with(scheme)) return {kind, std::u16string(target->substr(scheme.size()))};
  }
  return {AtomKind::hyperlink, std::u16string(*target)};
}

}  // namespace tavro::rtf
