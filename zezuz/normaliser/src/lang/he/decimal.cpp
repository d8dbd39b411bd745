// Decimal numbers ("3.14", "-0.5"), numbers with a magnitude letter ("5k",
// "1.5M", "2B") and ranges of decimals.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/common/spoken_digits.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

#include <array>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t digits_weight = 950'000;
constexpr std::int64_t decimal_pair_weight = 1'050'000;
// The raises are added to the weights from he_decimal_words: "3.14" read by digits ends at 950,000
// + 2,000,000 = 2,950,000.
constexpr std::int64_t decimal_raise = 2'000'000;
constexpr std::int64_t decimal_magnitude_raise = 900'000;
constexpr std::int64_t decimal_range_raise = 1'950'000;
constexpr std::array<std::pair<char, std::string_view>, 3> magnitudes{{{'B', "מיליארד"}, {'k', "אלף"}, {'M', "מיליון"}}};

} // namespace

void he_decimal_words(std::string_view t, HeReadings& out)
{
    const std::string_view sign = he_sign_words(t);
    const std::string_view rest = t.substr(he_sign_length(t));
    const std::size_t point = rest.find('.');
    if (point == std::string_view::npos)
        return;
    const std::string_view fraction = rest.substr(point + 1);
    // Only the first point splits the text, so "1.2.3" leaves "2.3" as its fraction and is refused
    // here.
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return;
    const auto integer = he_cardinal_words(rest.substr(0, point), false);
    // An integer part is required: "0.5" is read, ".5" is not.
    if (!integer)
        return;
    std::string head = std::string(sign) + *integer + " נקודה ";
    const std::string digits = *spoken_digits(fraction, he_ones(false));
    out.push_back({head + digits, digits_weight});
    // "3.14" is also read with fourteen as one number. "3.05" is not, because that would lose the
    // zero.
    if (fraction.size() == 2 && fraction[0] != '0')
        out.push_back({head + *he_cardinal_words(fraction, false), decimal_pair_weight});
}

void he_decimal_readings(std::string_view t, HeReadings& out)
{
    HeReadings words;
    he_decimal_words(t, words);
    for (HeReading& r : words)
        out.push_back({std::move(r.words), r.weight + decimal_raise});
    for (const auto& [letter, word] : magnitudes) {
        if (t.size() < 2 || t.back() != letter)
            continue;
        const std::string_view number = drop_one_trailing_space(t.substr(0, t.size() - 1));
        HeReadings scaled;
        he_decimal_words(number, scaled);
        for (const HeReading& r : scaled)
            out.push_back({r.words + " " + std::string(word), r.weight + decimal_magnitude_raise});
        // Whole numbers such as "5k" come in here, since he_decimal_words needs a point. "1.5M"
        // fails here, so it is not read twice.
        if (const auto whole = he_cardinal_words(number.substr(he_sign_length(number)), false))
            out.push_back(
                {std::string(he_sign_words(number)) + *whole + " " + std::string(word), decimal_magnitude_raise});
    }
    // Starting at one keeps a leading minus out of the search: "-1.5-2.5" splits at its second
    // hyphen.
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::size_t dash = he_dash_length(t, i);
        if (dash == 0)
            continue;
        HeReadings left;
        HeReadings right;
        he_decimal_words(t.substr(0, i), left);
        he_decimal_words(t.substr(i + dash), right);
        // Both sides must be decimals, so "1-2.5" gives nothing. Each pair of readings is
        // combined: "1.5-2.5" weighs 950,000 + 950,000 + 1,950,000 = 3,850,000.
        for (const HeReading& l : left)
            for (const HeReading& r : right)
                out.push_back({l.words + " עד " + r.words, l.weight + r.weight + decimal_range_raise});
    }
}

} // namespace tavro::normaliser::he
