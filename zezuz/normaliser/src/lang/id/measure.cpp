/*
 * Reads a number with a unit behind it by working back from the end of the span: it finds the
 * units the text ends with, then tries what stands before each as a number, a decimal and a
 * fraction. Where a known rate follows the last "/", units that end at that slash are tried too.
 * Matches hold offsets into the span and rows of id_units(), and one span may give several
 * readings.
 */
#include "lang/id/measure.h"

#include "lang/id/numeric.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::id {
namespace {

constexpr double measure_cost = 0.01;
// Units read only with a space before them: after a digit they are too
// often something else ("5A", "3s").
constexpr std::array<std::string_view, 6> spaced_only_units{"A", "J", "N", "s", "t", "cd"};

struct UnitMatch {
    std::size_t start = 0; // where the unit, or the space before it, begins
    std::uint32_t row = 0;
    std::string_view rate; // spoken; empty: none
    bool spaced = false;
};

// The space (U+0020, U+00A0, U+202F) that ends just before offset s, if
// any: where it begins.
std::optional<std::size_t> space_before(std::string_view span, std::size_t s)
{
    for (std::string_view space : {" ", "\u00A0", "\u202F"})
        if (s >= space.size() && span.substr(s - space.size(), space.size()) == space)
            return s - space.size();
    return std::nullopt;
}

void collect_unit_matches(std::string_view span, std::size_t end, std::string_view rate, std::vector<UnitMatch>& out)
{
    if (end == 0)
        return;
    const IdUnits& units = id_units();
    const std::string_view text = span.substr(0, end);
    // Only units with the same last byte can match; text is not empty here, so back() is valid.
    for (std::uint32_t row : units.by_last_byte[static_cast<unsigned char>(text.back())]) {
        const std::string& key = units.rows[row].written;
        if (!text.ends_with(key))
            continue;
        const std::size_t s = end - key.size();
        // A unit needs something before it and has to begin at a character, not in the middle of
        // one.
        if (s == 0 || is_continuation_byte(span[s]))
            continue;
        // A unit after a space is entered twice: "12 km" gives start 2 with the number "12", and
        // start 3 with "12 ", which yields no reading. The spaced flag lets "5 A" through where
        // "5A" is dropped.
        if (const auto p = space_before(span, s); p && *p > 0)
            out.push_back({*p, row, rate, true});
        out.push_back({s, row, rate, false});
    }
}

std::string spoken_unit(const UnitMatch& match)
{
    std::string out = no_break_spaces(id_units().rows[match.row].spoken);
    if (!match.rate.empty())
        out += "\u00A0per\u00A0" + no_break_spaces(match.rate);
    return out;
}

bool starts_like_a_number(std::string_view span)
{
    // front() needs a non-empty span, which id_read_measure checks first.
    if (span.front() >= '0' && span.front() <= '9')
        return true;
    for (std::string_view mark : {"-", "\u2212", "~", "\u00B1"})
        if (span.starts_with(mark))
            return true;
    return id_is_vulgar_fraction(first_code_point(span));
}

} // namespace

void id_read_measure(std::string_view span, IdEmitter& out)
{
    if (span.empty() || !starts_like_a_number(span))
        return;
    std::vector<UnitMatch> matches;
    collect_unit_matches(span, span.size(), {}, matches);
    if (const std::size_t slash = span.rfind('/'); slash != std::string_view::npos)
        if (const auto rate = id_rate_unit_word(span.substr(slash + 1)))
            collect_unit_matches(span, slash, *rate, matches);
    // Shorter numbers come first; equal starts keep the order of finding, so matches without a
    // rate stay before those with one.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const UnitMatch& a, const UnitMatch& b) { return a.start < b.start; });
    NumberReadings readings;
    for (const UnitMatch& match : matches) {
        const std::string& key = id_units().rows[match.row].written;
        if (match.rate.empty() && !match.spaced &&
            std::find(spaced_only_units.begin(), spaced_only_units.end(), key) != spaced_only_units.end())
            continue;
        const std::string_view number = span.substr(0, match.start);
        readings.clear();
        id_number_readings(number, readings);
        id_decimal_readings(number, readings);
        id_fraction_readings(number, readings);
        // The lambda borrows r and match, so it has to be called before the loop moves on.
        for (const NumberReading& r : readings)
            out.push(r.score + measure_cost + number_base_cost, reading::measure, [&r, &match] {
                return "measure { " + id_number_reading_text(r) + " units: \"" + spoken_unit(match) +
                       "\" preserve_order: true }";
            });
    }
}

} // namespace tavro::normaliser::id
