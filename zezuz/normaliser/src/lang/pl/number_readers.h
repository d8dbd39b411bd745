#pragma once
// Readers of plain written numbers: the sign in front, digits one by one,
// cardinals written with group separators, decimals; and two tests that
// tell a tagger, building no text, whether a span is a number they read.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::pl {

struct SignSplit {
    std::string_view rest;
    std::string_view sign_word; // "minus ", "około ", "plus minus " or empty
};
SignSplit pl_split_sign(std::string_view span);

// Every byte an ASCII digit: each digit's masculine cardinal, joined by spaces.
std::optional<std::string> pl_digit_words(std::string_view span);
// A cardinal written plain or in groups of three after a head of one to
// three (space, no-break space, and the full stop when dots are allowed).
std::optional<std::string> pl_grouped_cardinal_words(std::string_view span, bool feminine, bool genitive,
                                                     bool dots_allowed = true);
bool pl_is_number_text(std::string_view span);
// pl_is_number_text with the genitive's limit (below 2,000).
bool pl_can_read_cardinal(std::string_view span, bool genitive);

struct Decimal {
    std::string words;
    double cost; // 0 after a comma, 0.2 after a full stop
};
std::optional<Decimal> pl_decimal_words(std::string_view span);

} // namespace tavro::normaliser::pl
