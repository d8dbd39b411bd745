#pragma once

#include "tavro_platform/text/regex.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

// Literal words (a name, a phrase) found in UTF-16 text as a whole, as the
// pattern "(?<![\p{L}\p{N}])" + the escaped words + "(?![\p{L}\p{N}])" finds
// them, without making a pattern of them: a pattern grows with its words
// past what the regular expression library compiles (a name of 39,000
// letters), so words from files and the author are looked for here.
namespace tavro::platform {

struct WholeWordOptions {
  // Unicode simple case folding, as caseless patterns match.
  bool caseInsensitive = false;
  // A straight apostrophe in the words also matches a curly one (U+2019).
  bool anyApostrophe = false;
};

// The end of the words read in the text from at, or none where the text
// there reads otherwise. Lone surrogates in the text match nothing.
std::optional<std::size_t> wordsEndAt(std::u16string_view text, std::size_t at, std::u16string_view words,
                                      WholeWordOptions options = {});

// Whether no letter or digit stands just before start and just after end.
bool standsAlone(std::u16string_view text, std::size_t start, std::size_t end);

// The first whole occurrence of the words that starts at or after from;
// none for empty words.
std::optional<TextSpan> findWholeWords(std::u16string_view text, std::u16string_view words,
                                       WholeWordOptions options = {}, std::size_t from = 0);

}  // namespace tavro::platform
