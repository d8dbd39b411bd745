#pragma once
// The Indonesian word tables, each read once from its embedded TSV text:
// abbreviations, currencies, months, time zones, magnitude words and
// letters, regnal names, section words and the words a span runs on after.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro::normaliser::id {

using IdWordMap = std::unordered_map<std::string, std::string>;

struct IdPair {
    std::string written;
    std::string spoken;
};

// Rows listed under the last byte of their written form.
using IdLastByteIndex = std::array<std::vector<IdPair>, 256>;

struct IdAbbreviations {
    IdWordMap words;
    std::array<bool, 256> first_bytes{};
    std::vector<bool> lengths; // indexed by a key's length in bytes
};
const IdAbbreviations& id_abbreviations();

struct IdCurrency {
    std::string key;
    std::string spoken;
    bool home = false;         // Rp, Rp., IDR
    bool letters_only = false; // every character a letter
};
struct IdCurrencies {
    std::vector<IdCurrency> rows;
    std::array<std::vector<std::uint32_t>, 256> by_first_byte;
    std::array<std::vector<std::uint32_t>, 256> by_last_byte;
};
const IdCurrencies& id_currencies();

struct IdUnits {
    std::vector<IdPair> rows;
    // Rows under their key's last byte, shorter keys first, the first row
    // of a repeated key only.
    std::array<std::vector<std::uint32_t>, 256> by_last_byte;
    // The last characters of unit and rate keys: a span ending otherwise
    // holds no measure.
    std::vector<char32_t> final_chars; // sorted
};
const IdUnits& id_units();
bool id_is_unit_final_char(char32_t c);
// The spoken unit a rate after "/" names ("jam", "km", "L"); none for
// other text.
std::optional<std::string_view> id_rate_unit_word(std::string_view text);

// Domain endings (".com" → "titik com") and the marks of addresses
// ("@" → "et"), in table order.
const std::vector<IdPair>& id_domain_words();
const std::vector<IdPair>& id_symbol_words();
bool id_is_domain_ending(std::string_view text);

const IdWordMap& id_zone_words();
const IdLastByteIndex& id_magnitude_words();
const IdLastByteIndex& id_magnitude_letters();

// Month names by number ("1", "01" → "Januari"): none past 12 or with more
// than one leading zero.
std::optional<std::string_view> id_month_by_number(std::string_view text);
// Month names as written (Januari, januari, JANUARI) or abbreviated with an
// optional trailing "." (Jan, Jan.).
std::optional<std::string_view> id_month_by_name(std::string_view text);

bool id_is_regnal_name(std::string_view text);
bool id_is_section_word(std::string_view lower_case_text);
// Words, lower-cased, after which a span may run over whitespace.
const std::unordered_set<std::string>& id_known_words();

} // namespace tavro::normaliser::id
