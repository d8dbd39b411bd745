#pragma once
// The Russian units, currencies, minor units and scale words with their
// gender and noun forms, and the indexes by which the measure and money
// readers find the entries whose key ends or starts a text.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::ru {

enum class Gender : std::uint8_t { masculine, feminine, neuter };

struct UnitEntry {
    std::string key;
    std::vector<char32_t> key_chars;
    // After agreement form one, few, many, genitive one; then the
    // accusative after a preposition.
    std::array<std::string, 5> forms;
    Gender gender = Gender::masculine;
};

const std::vector<UnitEntry>& ru_units();
const std::vector<UnitEntry>& ru_currencies();
const std::vector<UnitEntry>& ru_minor_units();
// Keyed by the major currency; the forms are the minor unit's.
const std::vector<UnitEntry>& ru_minor_units_by_major();
const std::vector<UnitEntry>& ru_scale_words();

using LastCharIndex = std::unordered_map<char32_t, std::vector<const UnitEntry*>>;
struct EdgeCharIndex {
    using Listed = std::vector<std::pair<std::size_t, const UnitEntry*>>;
    std::unordered_map<char32_t, Listed> first;
    std::unordered_map<char32_t, Listed> last;
};

const LastCharIndex& ru_units_by_last_char();
const LastCharIndex& ru_scale_words_by_last_char();
const LastCharIndex& ru_currencies_by_last_char();
const LastCharIndex& ru_minor_units_by_last_char();
const EdgeCharIndex& ru_currencies_by_edge_char();
const EdgeCharIndex& ru_minor_units_by_major_by_edge_char();

// The entries whose key ends with the text's last character, in table
// order; callers still test that the key ends the text.
std::span<const UnitEntry* const> ru_last_char_candidates(const LastCharIndex& index, std::string_view text);
// Each entry listed under the text's first or last character once, in
// table order; the call stops when visit returns false.
void ru_for_each_edge_candidate(const EdgeCharIndex& index, std::string_view text,
                                const std::function<bool(const UnitEntry&)>& visit);
// Whether some key listed under the character at pos starts there.
bool ru_key_starts_at(const EdgeCharIndex& index, std::span<const char32_t> chars, std::size_t pos);

// Texts that may stand before a space inside a measure or money span,
// under their last character.
const std::unordered_map<char32_t, std::vector<std::string_view>>& ru_unit_words_by_last_char();
// Every character of a unit, currency, minor unit or scale word key.
bool ru_is_measure_char(char32_t c);

// The number part before a key that ends text: nothing, one space or one
// no-break space between; "N" is the whole text before the key otherwise.
std::string_view ru_number_before_key(std::string_view text, std::string_view key);

} // namespace tavro::normaliser::ru
