/*
 * Peels the text from its ends, first the sign, then a kilogram word, then a written fraction, so
 * that what remains must be blank or a whole number.
 */
#include "lang/fi/fractions.h"

#include "lang/common/one_space.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"

namespace tavro::normaliser::fi {

std::optional<SpelledNumber> fi_spell_fraction(std::string_view text)
{
    const Unsigned u = fi_strip_sign(text);
    const std::string sign = u.negative ? std::string(fi_minus_words) : std::string();
    std::string_view rest = u.rest;
    std::string unit;
    for (std::string_view kilogram : fi_kilogram_words) {
        if (const auto before = fi_before_suffix(rest, kilogram)) {
            rest = *before;
            unit = " kilogrammaa";
            break;
        }
    }
    for (const FiPair& fraction : fi_fraction_words()) {
        // A row whose remainder is no cardinal does not end the search; later rows are still
        // tried.
        if (!rest.ends_with(fraction.written))
            continue;
        std::string_view whole = rest.substr(0, rest.size() - fraction.written.size());
        if (whole.empty() || whole == " ")
            return SpelledNumber{sign + fraction.words + unit, 0.0};
        // "-2 ¾" leaves "2 " here; the one trailing space must go before the cardinal parser sees
        // it.
        if (const auto number = fi_spell_cardinal(drop_one_trailing_space(whole)))
            return SpelledNumber{sign + number->words + " ja " + fraction.words + unit, number->penalty};
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::fi
