// Clock times with optional seconds and zone, and ranges of them.

#include "lang/sk/classes.h"
#include "lang/common/one_space.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::sk {
namespace {

constexpr double weight_clock = 0.08;
constexpr double weight_clock_range = 0.05;

struct UnitForms {
    std::string_view one, few, many;
};
constexpr UnitForms hours{"hodina", "hodiny", "hodín"};
constexpr UnitForms minutes{"minúta", "minúty", "minút"};
constexpr UnitForms seconds{"sekunda", "sekundy", "sekúnd"};
constexpr std::array<std::string_view, 5> zones{"UTC", "GMT", "CET", "CEST", "EET"};

// Joins a count to the noun form it asks for: 1 takes one, 2 to 4 take few, and the rest, 0 and 21
// included, take many. 1 and 2 are spelled out here because the three nouns are feminine: "jedna
// hodina", "dve hodiny".
std::string unit_count(unsigned n, const UnitForms& unit)
{
    const std::string count = n == 1 ? "jedna" : n == 2 ? "dve" : *sk_number_words(std::to_string(n));
    return join_words(count, n == 1 ? unit.one : (n >= 2 && n <= 4) ? unit.few : unit.many);
}

// Reads a field of shortest to two digits, with largest itself allowed. The length check comes
// first, so the sum cannot overflow.
std::optional<unsigned> clock_field(std::string_view field, std::size_t shortest, unsigned largest)
{
    if (field.size() < shortest || field.size() > 2 || !is_ascii_digits(field))
        return std::nullopt;
    unsigned value = 0;
    for (char c : field)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value <= largest ? std::optional<unsigned>(value) : std::nullopt;
}

} // namespace

// Strips a zone, splits at the colons and checks every field before any words are made. "9:05 CET"
// loses four characters and leaves "9:05"; "9:5" and "24:00" have no reading.
std::optional<std::string> sk_time_reading(std::string_view text)
{
    std::string_view zone;
    for (std::string_view candidate : zones) {
        // The size test keeps the index of the space before the zone in range.
        if (text.size() > candidate.size() && text.ends_with(candidate) &&
            text[text.size() - candidate.size() - 1] == ' ') {
            zone = candidate;
            text.remove_suffix(candidate.size() + 1);
            break;
        }
    }
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find(':', first + 1);
    if (second != std::string_view::npos && text.find(':', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto hour = clock_field(text.substr(0, first), 1, 23);
    const auto minute = clock_field(text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                            : second - first - 1),
                                    2, 59);
    std::optional<unsigned> second_value;
    // A bad seconds field rejects the text here, so further down an empty second_value means only
    // that no seconds were written.
    if (second != std::string_view::npos) {
        second_value = clock_field(text.substr(second + 1), 2, 59);
        if (!second_value)
            return std::nullopt;
    }
    if (!hour || !minute)
        return std::nullopt;
    // An empty string still means the text was accepted, so callers must test the optional and not
    // its content.
    if (sk_recognise_only())
        return std::string();
    std::string out = unit_count(*hour, hours);
    // Zero minutes are dropped on a full hour, as in "8:00", but spoken when seconds follow, as in
    // "8:00:05".
    if (second_value || *minute != 0)
        out = join_words(out, unit_count(*minute, minutes));
    if (second_value)
        out = join_words(out, unit_count(*second_value, seconds));
    return zone.empty() ? out : join_words(out, zone);
}

Alternatives sk_time_alternatives(std::string_view text)
{
    Alternatives list;
    if (const auto reading = sk_time_reading(text))
        add_alternative(list, weight_clock, [&] { return *reading; });
    // Neither side may itself contain a dash, so at most one position gives a range and
    // "8:00-9:00-10:00" gives none. Each side may carry its own zone.
    for (std::size_t dash : sk_dash_positions(text, U"-\u2013")) {
        const auto left = sk_time_reading(drop_one_trailing_space(text.substr(0, dash)));
        // The en dash takes three bytes in UTF-8, so the right side starts after the character's
        // length, not one byte on.
        const auto right = sk_time_reading(drop_one_leading_space(text.substr(dash + sk_char_length(text, dash))));
        if (left && right)
            add_alternative(list, weight_clock_range, [&] { return *left + " až " + *right; });
    }
    return list;
}

} // namespace tavro::normaliser::sk
