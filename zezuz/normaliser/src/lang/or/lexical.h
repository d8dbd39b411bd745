#pragma once
// Whole words the Odia tagger reads: abbreviations and symbols, roman
// numerals up to XC, short web names, and roman numerals beside a chapter,
// regnal or century word.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::odia {

std::optional<std::string_view> or_abbreviation_word(std::string_view text);
std::optional<unsigned> or_roman_value(std::string_view text);
// A name of ASCII letters, a dot and a known top-level domain.
std::optional<std::string> or_domain_words(std::string_view text);

// The words after which a numeral is read, and before which it is.
std::span<const std::string_view> or_lexical_words();
// A numeral beside such a word, its words in place of the numeral.
std::optional<std::string> or_roman_readings(std::string_view span);

} // namespace tavro::normaliser::odia
