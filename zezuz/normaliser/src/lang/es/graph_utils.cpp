/*
 * Turns a Roman numeral into decimal digits by a recursive search over four place tables, from
 * thousands to units. es_roman_to_int checks the case, lowers the letters and starts the search
 * once at each place, and RomanParse::at follows every table prefix and keeps the paths that use
 * up the whole numeral.
 */
#include "lang/es/graph_utils.h"

#include "lang/es/tables.h"

#include <array>

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t skipped_place_weight = 10000;

struct RomanParse {
    const std::u32string& text;
    std::array<const WordTable*, 4> places;
    std::vector<EsRomanReading>& out;

    void at(std::size_t place, std::size_t pos, std::string digits, std::int64_t weight, bool first)
    {
        if (place == places.size()) {
            if (pos == text.size())
                out.push_back({std::move(digits), weight});
            return;
        }
        PrefixWalk walk = word_table_prefix_walk(*places[place], text, pos);
        while (const auto match = word_table_prefix_next(walk))
            at(place + 1, pos + match->consumed, digits + match->entry->spoken, weight + match->entry->weight, false);
        // A skipped place writes "0" to keep the columns: "mx" gives "1010", with 20,000 for its
        // two skipped places. The first place may not be skipped, which keeps out leading zeros.
        if (!first)
            at(place + 1, pos, digits + "0", weight + skipped_place_weight, false);
    }
};

} // namespace

std::vector<EsRomanReading> es_roman_to_int(std::span<const char32_t> numeral)
{
    std::vector<EsRomanReading> out;
    if (numeral.empty())
        return out;
    // The first letter sets the case for the rest. A first character that is no letter fails the
    // lower-case test below.
    const bool upper = numeral[0] >= 'A' && numeral[0] <= 'Z';
    std::u32string lowered;
    for (const char32_t c : numeral) {
        const bool is_upper = c >= 'A' && c <= 'Z';
        const bool is_lower = c >= 'a' && c <= 'z';
        if (upper ? !is_upper : !is_lower)
            return out;
        lowered += upper ? c - 'A' + 'a' : c;
    }
    RomanParse parse{lowered,
                     {&es_roman_thousands(), &es_roman_hundreds(), &es_roman_tens(), &es_roman_units()},
                     out};
    for (std::size_t first = 0; first < parse.places.size(); ++first)
        parse.at(first, 0, "", 0, true);
    return out;
}

} // namespace tavro::normaliser::es
