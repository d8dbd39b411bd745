/*
 * Turns a number with a percent sign, a permille sign or a unit into words by cutting the ending
 * off and reading what is left. el_recognize_measure takes off a leading sign and calls
 * el_measure_words, which finds the ending and hands the number to percent_words or unit_words.
 * Both try a range before a single amount, but only where the caller allows ranges.
 */
#include "lang/el/measure.h"

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"

namespace tavro::normaliser::el {
namespace {

// The flag false asks for feminine forms and true for masculine; the number readers already give
// neuter ones, so other units need no change.
std::string unit_gender_words(const std::string& words, const ElUnit& unit)
{
    if (unit.feminine)
        return el_gendered_number_words(words, false);
    if (unit.masculine)
        return el_gendered_number_words(words, true);
    return words;
}

// A single vulgar fraction character's words.
Words vulgar_fraction_words(std::string_view text)
{
    const std::string* words = el_vulgar_fraction_words(text);
    if (words == nullptr)
        return std::nullopt;
    return accepted([&] { return *words; });
}

Words amount_words(std::string_view text)
{
    if (Words words = el_number_words(text))
        return words;
    if (Words words = el_plain_decimal_words(text))
        return words;
    return vulgar_fraction_words(text);
}

// Kept as two strings so that unit_words can put each side in the unit's gender before joining
// them.
struct RangeWords {
    std::string left;
    std::string right;
};

// Both sides of a range read as cardinals; none when the text holds no
// range of two cardinals.
std::optional<RangeWords> range_words(std::string_view text)
{
    const auto split = el_range_split(text, true);
    if (!split)
        return std::nullopt;
    Words left = el_number_words(split->left);
    Words right = el_number_words(split->right);
    if (!left || !right)
        return std::nullopt;
    return RangeWords{std::move(*left), std::move(*right)};
}

Words percent_words(std::string_view number, std::string_view unit, bool ranges_allowed)
{
    // A text that is no range falls through to the single amount. "5-10%" gives "πέντε έως δέκα
    // τοις εκατό".
    if (ranges_allowed)
        if (const auto range = range_words(number))
            return accepted([&] { return range->left + " έως " + range->right + " " + std::string(unit); });
    const Words words = amount_words(number);
    if (!words)
        return std::nullopt;
    return accepted([&] { return *words + " " + std::string(unit); });
}

Words unit_words(std::string_view number, const ElUnit& unit, bool ranges_allowed)
{
    if (ranges_allowed)
        if (const auto range = range_words(number))
            return accepted([&] {
                return unit_gender_words(range->left, unit) + " έως " + unit_gender_words(range->right, unit) + " " +
                       unit.plural;
            });
    // Must come before the integer step below, which would put the unit in the plural after "1".
    if (number == "1")
        return accepted([&] {
            const std::string one = unit.feminine ? "μία" : unit.masculine ? "ένας" : "ένα";
            return one + " " + unit.singular;
        });
    // Thousands apart by "." as before a noun ("5.600 χλμ").
    if (const Words words = el_integer_words(number))
        return accepted([&] { return unit_gender_words(*words, unit) + " " + unit.plural; });
    // Decimals and fractions keep the words they were read with; only whole counts are put in the
    // unit's gender.
    if (const Words words = el_plain_decimal_words(number))
        return accepted([&] { return *words + " " + unit.plural; });
    if (const Words words = vulgar_fraction_words(number))
        return accepted([&] { return *words + " " + unit.plural; });
    return std::nullopt;
}

} // namespace

Words el_measure_words(std::string_view text, bool ranges_allowed)
{
    if (text.empty())
        return std::nullopt;
    if (text.ends_with("%"))
        return percent_words(drop_one_trailing_space(text.substr(0, text.size() - 1)), "τοις εκατό", ranges_allowed);
    // The sign takes several bytes in UTF-8, so its length comes from the literal and not from a
    // count of 1.
    if (text.ends_with("‰"))
        return percent_words(drop_one_trailing_space(text.substr(0, text.size() - std::string_view("‰").size())),
                             "τοις χιλίοις", ranges_allowed);
    const auto& table = el_unit_table();
    // Units are grouped by their last character, so only those that could end this text are tried.
    const auto entries = table.find(last_code_point(text));
    if (entries == table.end())
        return std::nullopt;
    for (const ElUnit& unit : entries->second) {
        if (!text.ends_with(unit.written))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - unit.written.size()));
        // A refused number moves on to the next unit: where "m" is tried before "km", "5 km"
        // leaves "5 k", which is no number.
        if (Words words = unit_words(number, unit, ranges_allowed))
            return words;
    }
    return std::nullopt;
}

Words el_recognize_measure(std::string_view span)
{
    if (const auto sign = el_sign_prefix(span)) {
        // After a sign no range is read, and a failure here does not fall back to the unsigned
        // reading. Nothing is put between sign and number, so the spoken sign must bring its own
        // space.
        const Words words = el_measure_words(sign->rest, false);
        if (!words)
            return std::nullopt;
        return accepted([&] { return std::string(sign->spoken) + *words; });
    }
    return el_measure_words(span, true);
}

} // namespace tavro::normaliser::el
