#pragma once

#include "tavro_platform/text/regex.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Literal words (a name, a phrase) found in UTF-16 text as a whole, as the
// pattern "(?<![\p{L}\p{N}])" + the escaped words + "(?![\p{L}\p{N}])" finds
// them, without making a pattern of them: a pattern grows with its words
// past what the regular expression library compiles (a name of 39,000
// letters), so words from files and the author are looked for here.
namespace tavro::platform {

struct WholeWordOptions {
  // Unicode simple case folding, as caseless patterns match.
  bool caseInsensitive = false;
  // A straight apostrophe in the words also matches a curly one (U+2019),
  // unless the words write a curly one themselves: then each stands for
  // itself.
  bool anyApostrophe = false;
};

// Where the words stand whole in texts: made once for the words, so that a
// text is read once however long the words are (a name of 40,000 letters
// over a paragraph of 40,000 "a"), and again for each text searched.
class WholeWordsFinder {
 public:
  explicit WholeWordsFinder(std::u16string_view words, WholeWordOptions options = {});

  // The first whole occurrence that starts at or after from; none for
  // empty words.
  std::optional<TextSpan> find(std::u16string_view text, std::size_t from = 0) const;
  // Every whole occurrence, left to right, those that overlap too.
  std::vector<TextSpan> every(std::u16string_view text) const;

  // How many times the search for every occurrence compares a character of
  // the text with one of the words: never more than twice the text's
  // characters, which is what keeps it linear.
  std::size_t comparisonsToReadWhole(std::u16string_view text) const;

 private:
  // Calls found with each whole occurrence from there on while it asks for
  // more; gives back the comparisons made.
  template <typename Found>
  std::size_t search(std::u16string_view text, std::size_t from, Found found) const;

  std::u32string words_;
  // For n of the words' characters matched, at n - 1: the length of the
  // longest start of the words, shorter than n, that those n end with, which
  // is still matched when the next character read is not the words' next.
  std::vector<std::size_t> fallBack_;
  bool caseInsensitive_;
  bool curlyAsStraight_;
};

// The first whole occurrence of the words that starts at or after from;
// none for empty words.
std::optional<TextSpan> findWholeWords(std::u16string_view text, std::u16string_view words,
                                       WholeWordOptions options = {}, std::size_t from = 0);

}  // namespace tavro::platform
