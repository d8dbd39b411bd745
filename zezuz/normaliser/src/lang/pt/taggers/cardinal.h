#pragma once
// The Portuguese number engine: the cardinal word set built once from the
// number tables, the speller of digit lists (short scale with "bilhão" and
// "trilhão" up to fifteen digits, the long-scale layout up to 24), its two
// text readers and the cardinal token.

#include "lang/pt/graph_utils.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::pt {

struct PtMagnitude {
    std::string one_label;     // "um milhão"
    std::string plural_suffix; // " milhões"
    std::uint64_t magnitude_zeros = 0;
};

struct PtCardinalWords {
    std::array<std::string, 10> unit_words;    // index 0 empty
    std::array<std::string, 10> teen_words;    // "dez" .. "dezenove"
    std::array<std::string, 10> ten_words;     // indexes 0 and 1 empty
    std::array<std::string, 10> hundred_words; // indexes 0 and 1 empty
    std::string zero_word;
    std::string connector; // " e "
    std::string thousand;
    std::string hundred_100;
    std::string hundred_1;
    std::vector<PtMagnitude> magnitude_rows;
};

const PtCardinalWords& pt_cardinal_words();
// "zero" .. "nove", by digit value.
const std::array<std::string, 10>& pt_digit_words();

// Digit values, most significant first.
std::optional<PtReading> pt_spell_digits(std::span<const std::uint8_t> digits);
// 1 to 32 ASCII digits, or 1 to 3 digits followed by groups of a space or
// full stop and three digits.
std::optional<PtReading> pt_spell_number(Chars text);
// 1 to 32 ASCII digits only.
std::optional<PtReading> pt_spell_plain_digits(Chars text);
// An optional leading "-", then a text for pt_spell_number: the cardinal
// token text and the speller's adjustment.
std::optional<PtReading> pt_cardinal_token(Chars text);
// Appends the words of a two-digit value; false for a tens digit of 0.
bool pt_tens_words(int tens, int units, std::string& out);

} // namespace tavro::normaliser::pt
