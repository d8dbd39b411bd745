#include "tavro_platform/text/whole_words.hpp"

#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/word_characters.hpp"

namespace tavro::platform {
namespace {

constexpr char32_t kCurlyApostrophe = U'\u2019';

bool standsAlone(std::u16string_view text, std::size_t start, std::size_t end) {
  if (start > 0 && isWordCharacter(text::decodeUtf16Before(text, start).codePoint)) return false;
  return end >= text.size() || !isWordCharacter(text::decodeUtf16(text, end).codePoint);
}

}  // namespace

WholeWordsFinder::WholeWordsFinder(std::u16string_view words, WholeWordOptions options)
    : caseInsensitive_(options.caseInsensitive),
      curlyAsStraight_(options.anyApostrophe && words.find(kCurlyApostrophe) == std::u16string_view::npos) {
  for (std::size_t at = 0; at < words.size();) {
    const text::Decoded read = text::decodeUtf16(words, at);
    words_.push_back(caseInsensitive_ ? foldCase(read.codePoint) : read.codePoint);
    at += read.length;
  }
  fallBack_.assign(words_.size(), 0);
  for (std::size_t i = 1, matched = 0; i < words_.size(); ++i) {
    while (matched > 0 && words_[i] != words_[matched]) matched = fallBack_[matched - 1];
    if (words_[i] == words_[matched]) ++matched;
    fallBack_[i] = matched;
  }
}

// The words' characters are matched against the text as it is read, each
// character of the text once; where the next one differs, the search goes
// on with the longest start of the words that the text read still ends
// with, so no character is read again.
template <typename Found>
std::size_t WholeWordsFinder::search(std::u16string_view text, std::size_t from, Found found) const {
  std::size_t comparisons = 0;
  if (words_.empty()) return comparisons;
  // Where each of the last characters read begins, by its count mod the
  // words' length: the start of an occurrence once it ends.
  std::vector<std::size_t> begins(words_.size());
  std::size_t matched = 0;
  for (std::size_t at = clampOffset(text, from), read = 0; at < text.size(); ++read) {
    const text::Decoded next = text::decodeUtf16(text, at);
    begins[read % words_.size()] = at;
    at += next.length;
    if (!next.wellFormed) {
      matched = 0;
      continue;
    }
    char32_t c = curlyAsStraight_ && next.codePoint == kCurlyApostrophe ? U'\'' : next.codePoint;
    if (caseInsensitive_) c = foldCase(c);
    for (;; matched = fallBack_[matched - 1]) {
      ++comparisons;
      if (c == words_[matched]) {
        ++matched;
        break;
      }
      if (matched == 0) break;
    }
    if (matched < words_.size()) continue;
    const std::size_t start = begins[(read + 1) % words_.size()];
    if (standsAlone(text, start, at) && !found(TextSpan{start, at})) break;
    matched = fallBack_[matched - 1];
  }
  return comparisons;
}

std::optional<TextSpan> WholeWordsFinder::find(std::u16string_view text, std::size_t from) const {
  std::optional<TextSpan> first;
  search(text, from, [&](TextSpan span) {
    first = span;
    return false;
  });
  return first;
}

std::vector<TextSpan> WholeWordsFinder::every(std::u16string_view text) const {
  std::vector<TextSpan> all;
  search(text, 0, [&](TextSpan span) {
    all.push_back(span);
    return true;
  });
  return all;
}

std::size_t WholeWordsFinder::comparisonsToReadWhole(std::u16string_view text) const {
  return search(text, 0, [](TextSpan) { return true; });
}

std::optional<TextSpan> findWholeWords(std::u16string_view text, std::u16string_view words, WholeWordOptions options,
                                       std::size_t from) {
  return WholeWordsFinder(words, options).find(text, from);
}

}  // namespace tavro::platform
