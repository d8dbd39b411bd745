#include "tavro_platform/text/whole_words.hpp"

#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/word_characters.hpp"

namespace tavro::platform {
namespace {

bool sameCharacter(char32_t inText, char32_t inWords, WholeWordOptions options) {
  if (inText == inWords) return true;
  if (options.anyApostrophe && inWords == U'\'' && inText == U'\u2019') return true;
  return options.caseInsensitive && foldCase(inText) == foldCase(inWords);
}

}  // namespace

std::optional<std::size_t> wordsEndAt(std::u16string_view text, std::size_t at, std::u16string_view words,
                                      WholeWordOptions options) {
  std::size_t inText = at;
  for (std::size_t inWords = 0; inWords < words.size();) {
    if (inText >= text.size()) return std::nullopt;
    const text::Decoded read = text::decodeUtf16(text, inText);
    const text::Decoded wanted = text::decodeUtf16(words, inWords);
    if (!read.wellFormed || !sameCharacter(read.codePoint, wanted.codePoint, options)) return std::nullopt;
    inText += read.length;
    inWords += wanted.length;
  }
  return inText;
}

bool standsAlone(std::u16string_view text, std::size_t start, std::size_t end) {
  if (start > 0 && isWordCharacter(text::decodeUtf16Before(text, start).codePoint)) return false;
  return end >= text.size() || !isWordCharacter(text::decodeUtf16(text, end).codePoint);
}

std::optional<TextSpan> findWholeWords(std::u16string_view text, std::u16string_view words, WholeWordOptions options,
                                       std::size_t from) {
  if (words.empty()) return std::nullopt;
  for (std::size_t at = clampOffset(text, from); at < text.size(); at += text::decodeUtf16(text, at).length) {
    const std::optional<std::size_t> end = wordsEndAt(text, at, words, options);
    if (end && standsAlone(text, at, *end)) return TextSpan{at, *end};
  }
  return std::nullopt;
}

}  // namespace tavro::platform
