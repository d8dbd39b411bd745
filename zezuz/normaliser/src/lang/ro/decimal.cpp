// Decimal numbers with an optional sign and percent or per-mille sign.

#include "lang/ro/readers.h"
#include "lang/common/one_space.h"
#include "text/split.h"

#include <algorithm>

namespace tavro::normaliser::ro {
namespace {

// From this many digits after the separator on, the fraction is read digit by digit: "3,141" reads
// 141 as one number, "3,1415" reads four single digits.
constexpr std::size_t digits_read_one_by_one = 4;
constexpr std::size_t longest_first_group = 3;
constexpr std::size_t group_length = 3;

// Whether the text is a whole number in groups of thousands, cut at the
// first separator character found.
bool is_grouped_whole_number(std::string_view text)
{
    std::size_t first = std::string_view::npos;
    std::string_view separator;
    // Keeps the earliest separator; npos is the largest value, so the first hit always replaces
    // it. In "1.234,5" the cut is at ".", and the group "234,5" then fails the digit test, which
    // leaves the text to be read as a decimal.
    for (const std::string_view candidate : {" ", ",", ".", "\u00A0"}) {
        const std::size_t at = text.find(candidate);
        if (at < first) {
            first = at;
            separator = candidate;
        }
    }
    if (first == std::string_view::npos)
        return false;
    std::vector<std::string_view> groups = split_all(text, separator);
    // "0.234" and "1234.567" fail here and so stay decimals, while "1.234" counts as a whole
    // number.
    if (groups[0].empty() || groups[0].size() > longest_first_group || groups[0][0] == '0')
        return false;
    // The first group is known by its data pointer, since the groups are views into the same text.
    // It alone may be shorter than three digits.
    return std::all_of(groups.begin(), groups.end(), [&](std::string_view g) {
        return !g.empty() && all_ascii_digits(g) && (g.data() == groups[0].data() || g.size() == group_length);
    });
}

std::optional<std::string> fraction_part_words(std::string_view digits)
{
    std::string out;
    if (digits.size() >= digits_read_one_by_one) {
        for (const char c : digits) {
            if (!out.empty())
                out.push_back(' ');
            out += ro_digit_word(static_cast<unsigned>(c - '0'));
        }
        return out;
    }
    // Leading zeros are spoken one by one, because ro_number_words refuses them. The last digit is
    // left out of the count so that something remains to be read: "05" is "zero" and then 5, "00"
    // is "zero" and then 0.
    std::size_t zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == '0')
        ++zeros;
    for (std::size_t i = 0; i < zeros; ++i)
        out += i == 0 ? "zero" : " zero";
    const auto rest = ro_number_words(digits.substr(zeros), masculine);
    if (!rest)
        return std::nullopt;
    if (zeros != 0)
        out.push_back(' ');
    out += *rest;
    return out;
}

} // namespace

Words ro_decimal_readings(std::string_view text)
{
    Words out;
    std::string_view rest = text;
    const std::string sign(ro_take_minus(rest));
    std::string suffix;
    if (rest.ends_with('%')) {
        rest = drop_one_trailing_space(rest.substr(0, rest.size() - 1));
        suffix = " la sută";
    } else if (rest.ends_with("‰")) {
        rest = drop_one_trailing_space(rest.substr(0, rest.size() - std::string_view("‰").size()));
        suffix = " la mie";
    }
    // A grouped whole number gets no decimal reading, with or without a percent sign.
    if (is_grouped_whole_number(rest))
        return out;
    // Every separator is tried, but only the last can have nothing but digits after it. In
    // "1.234,5" the "." is passed over and the "," leaves "1.234" as the whole part.
    for (std::size_t at = 0; at < rest.size(); ++at) {
        if (rest[at] != ',' && rest[at] != '.')
            continue;
        const std::string_view fraction = rest.substr(at + 1);
        if (fraction.empty() || !all_ascii_digits(fraction))
            continue;
        const auto fraction_words = fraction_part_words(fraction);
        if (!fraction_words)
            continue;
        const std::string_view whole = rest.substr(0, at);
        // Before a percent or per-mille sign the whole part is read in both genders, so "2,5%"
        // gives "două virgulă" and "doi virgulă".
        for (const std::uint8_t form : suffix.empty() ? std::vector<std::uint8_t>{masculine}
                                                      : std::vector<std::uint8_t>{feminine, masculine}) {
            const auto whole_words = ro_number_words(whole, form);
            if (!whole_words)
                continue;
            std::string reading = sign + *whole_words + " virgulă " + *fraction_words + suffix;
            // The two forms differ only where the number ends in one, two or twelve; "5,5%" would
            // otherwise be listed twice.
            if (std::find(out.begin(), out.end(), reading) == out.end())
                out.push_back(std::move(reading));
        }
    }
    return out;
}

} // namespace tavro::normaliser::ro
