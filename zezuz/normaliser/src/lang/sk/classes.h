#pragma once
// The Slovak class readers: each reads one span text. The lists give every
// reading of their class in order; the matchers give one reading or none.
// While the thread only proposes, the texts are empty.

#include "lang/sk/alternatives.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::sk {

Alternatives sk_whitelist_alternatives(std::string_view text);
Alternatives sk_date_alternatives(std::string_view text);
Alternatives sk_time_alternatives(std::string_view text);
Alternatives sk_numeric_readings(std::string_view text);
// The weight of a list of numbers apart by commas among them.
inline constexpr double sk_weight_list = 1.09;

Alternatives sk_measure_alternatives(std::string_view text);
// Web and e-mail addresses, domains, IPv4 addresses, dotted numbers and versions.
Alternatives sk_electronic_readings(std::string_view text);

// A number and a unit; with per_one a count of one is read in the genitive.
std::optional<std::string> sk_measure_reading(std::string_view text, bool per_one);
std::optional<std::string> sk_fraction_words(std::string_view text);
std::optional<std::string> sk_decimal_words(std::string_view text);
std::optional<std::string> sk_iso_date_token_text(std::string_view text);
std::optional<std::string> sk_telephone_words(std::string_view text);
std::optional<std::string> sk_time_reading(std::string_view text);
std::optional<std::string> sk_ordinal_words(std::string_view text);
std::optional<std::string> sk_roman_words(std::string_view text);

// Money: the currency rows written in a text (bit r: row r), the readings
// of a span for those rows, and the writer's alternative number variant.
std::uint64_t sk_currency_mask(std::string_view text);
Alternatives sk_money_readings(std::string_view text, std::uint64_t rows);
std::optional<std::string> sk_money_alternative(std::string_view text, std::uint64_t variant);
// The count words and the noun form that agrees with them.
std::optional<std::string> sk_count_with_noun(std::string_view digits, std::string_view singular,
                                              std::string_view plural, std::string_view genitive_plural,
                                              std::string_view gender);

} // namespace tavro::normaliser::sk
