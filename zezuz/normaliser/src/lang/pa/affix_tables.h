#pragma once
// The currency, magnitude and unit tables the money and measure readers
// look written forms up in, by their first or last character, with the
// prefixes of every written form for readers that grow a span.

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavro::normaliser::pa {

struct AffixEntry {
    std::string_view written;
    std::string_view spoken;
};

struct AffixTable {
    std::vector<AffixEntry> entries;
    std::array<bool, 128> ascii_first{};
    std::array<bool, 128> gurmukhi_first{};
    std::set<char32_t> other_first;
    std::map<char32_t, std::vector<std::size_t>> by_first;
    std::map<char32_t, std::vector<std::size_t>> by_last;
    std::unordered_set<std::string_view> prefixes;
};

AffixTable pa_affix_table_build(std::string_view text);
const AffixTable& pa_currency_table();
const AffixTable& pa_magnitude_table();
// The units by their last character, in table order.
const std::map<char32_t, std::vector<AffixEntry>>& pa_unit_table();
const std::unordered_set<std::string_view>& pa_unit_prefixes();

bool pa_affix_can_start(const AffixTable& table, char32_t c);
// The entries whose written form starts with the first character of a
// non-empty text.
const std::vector<std::size_t>& pa_affix_entries_by_first(const AffixTable& table, std::string_view text);
// The magnitude entries whose written form ends with the character that
// ends before byte end.
const std::vector<std::size_t>& pa_magnitude_entries_ending(std::string_view text, std::size_t end);
// The currency entries that start with the text's first character or end
// with its last, in ascending order without repeats.
std::vector<std::size_t> pa_currency_entries_around(std::string_view text);

} // namespace tavro::normaliser::pa
