#pragma once
// Tagalog number texts: the token text of a cardinal, a decimal and a
// fraction, with their words already spelt, and the tests that decide which
// spans read as whole numbers or decimals.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

struct SignSplit {
    std::string_view rest;
    std::optional<std::string_view> sign_word; // "true", "humigit-kumulang" or "plus-minus"
};

// One leading "-", "−", "~" or "±" (the last two with one space after).
SignSplit tl_split_sign(std::string_view text);

std::optional<std::string> tl_cardinal_text(std::string_view text);
std::optional<std::string> tl_decimal_text(std::string_view text);
std::optional<std::string> tl_fraction_text(std::string_view text);

bool tl_is_whole_number(std::string_view text);
bool tl_is_decimal(std::string_view text);

// A cardinal read another way: a range, a score, digits one by one or a
// list of three, with its score (a cost before × 1,000,000).
struct CardinalVariant {
    double score;
    std::string text;
};
std::vector<CardinalVariant> tl_cardinal_variants(std::string_view text);
// The costs of the variants tl_cardinal_variants would give, for proposing
// without building their words.
std::vector<std::int64_t> tl_cardinal_variant_costs(std::string_view text);

} // namespace tavro::normaliser::tl
