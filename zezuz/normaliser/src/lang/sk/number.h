#pragma once
// Slovak cardinal number words, in the masculine nominative. While the
// thread only proposes (ReadingMode::propose_only) the readers decide
// exactly as when writing but give the empty string instead of the words.

#include "lang/common/minus_sign.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::sk {

inline constexpr std::u32string_view sk_group_separators = U" \u00A0\u202F.";
inline constexpr std::u32string_view sk_money_group_separators = U" \u00A0\u202F.,";

// Takes a leading "-" or minus sign off the text: "mínus " for it, else
// nothing.
inline std::string_view sk_take_minus(std::string_view& text)
{
    const auto rest = after_minus(text);
    if (!rest)
        return {};
    text = *rest;
    return "mínus ";
}

// Whether the thread only proposes spans and builds no words.
bool sk_recognise_only();

// 1 to 12 ASCII digits without a leading zero, or "0".
std::optional<std::string> sk_number_words(std::string_view digits);
// 0..999, and t thousand for t in 1..999; always the words.
std::string sk_below_thousand_words(unsigned n);
std::string sk_thousands_words(unsigned t);
// Digit groups ("1 000 000", "12.500") apart by the given separators.
std::optional<std::string> sk_grouped_number_words(std::string_view text, std::u32string_view separators);
// An optional minus, then plain, zero-led or grouped digits.
std::optional<std::string> sk_cardinal_words(std::string_view text);
// Digit by digit ("007": "nula nula sedem").
std::optional<std::string> sk_digit_words(std::string_view digits);


} // namespace tavro::normaliser::sk
