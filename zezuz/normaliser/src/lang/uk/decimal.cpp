// Decimal fractions, alone and before a quantity word, a scale word or a
// currency.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::uk {

// Yields nothing unless both sides of the separator can be read; a caller therefore strips any
// unit or currency first.
std::optional<std::string> uk_decimal_words(std::string_view text)
{
    const std::string sign = uk_take_minus(text) ? "мінус " : "";
    const std::size_t separator = text.find_first_of(".,");
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction = text.substr(separator + 1);
    // A second separator is refused here: "1.2.3" leaves "2.3" as the fraction, which is not all
    // digits. The length, now 1 to 6, also picks the row of place names below, so a longer limit
    // needs more rows.
    if (fraction.empty() || fraction.size() > 6 || !is_ascii_digits(fraction))
        return std::nullopt;
    const auto whole_words = uk_cardinal_words(whole, Gender::feminine);
    if (!whole_words)
        return std::nullopt;
    // Leading zeros count for the place but not for the number: "2,05" reads the fraction as "5"
    // yet takes row 1, that of two digits. A fraction of zeros alone is read as "0".
    const std::size_t first = fraction.find_first_not_of('0');
    const auto fraction_words =
        uk_cardinal_words(first == std::string_view::npos ? "0" : fraction.substr(first), Gender::feminine);
    const TsvRow& place = uk_decimal_place_rows().at(fraction.size() - 1);
    return sign + *whole_words + (uk_ends_in_one(whole) ? " ціла " : " цілих ") + *fraction_words + " " +
           (uk_ends_in_one(fraction) ? place.at(0) : place.at(1));
}

void uk_decimal_readings(std::string_view text, WeightedTexts& out)
{
    if (auto words = uk_decimal_words(text))
        out.push_back({std::move(*words), 117});
    for (const TsvRow& quantity : uk_decimal_quantity_rows()) {
        if (quantity.size() != 3 || !uk_ends_with(text, quantity[0]))
            continue;
        // One space before the quantity word is optional; the rest must be a whole decimal.
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - quantity[0].size()));
        if (const auto words = uk_decimal_words(number))
            out.push_back({*words + " " + quantity[1], 107 + std::stoi(quantity[2])});
    }
    for (const TsvRow& currency : uk_decimal_currency_rows()) {
        if (!uk_ends_with(text, currency[0]))
            continue;
        const std::string_view rest = drop_one_trailing_space(text.substr(0, text.size() - currency[0].size()));
        // Endings come off from the right, currency first and then scale. Without a scale word
        // this loop adds nothing, and every pair that fits adds its own reading.
        for (const TsvRow& scale : uk_decimal_scale_rows()) {
            if (!uk_ends_with(rest, scale[0]))
                continue;
            const std::string_view number = drop_one_trailing_space(rest.substr(0, rest.size() - scale[0].size()));
            if (const auto words = uk_decimal_words(number))
                out.push_back({*words + " " + scale[1] + " " + currency[1], 112});
        }
    }
}

} // namespace tavro::normaliser::uk
