/*
 * Turns the fields of a fraction token into French words. The sign and whole part form a prefix,
 * the denominator goes through fr_ordinal_readings, and the resulting wordings are weighed so that
 * fr_lowest_reading can pick one. Fields are read through one cursor, so they must come in the
 * order the function asks for them.
 */
#include "lang/fr/verbalize/fields.h"
#include "lang/fr/verbalize/verbalizers.h"
#include "lang/fr/word_tables.h"

namespace tavro::normaliser::fr {
namespace {

// A fraction's own word ("quart") beats the plain ordinal ("quatrième").
constexpr std::int64_t fraction_word_bonus = -10000;
constexpr std::string_view one_half_ending = "et un demi";

} // namespace

std::optional<std::string> fr_verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto sign = fr_sign_words(cursor);
    if (!sign)
        return std::nullopt;
    std::string prefix(*sign);
    const OptionalFieldValue whole = fr_optional_string_field(cursor, "integer_part");
    if (whole.outcome == OptionalField::error)
        return std::nullopt;
    if (whole.outcome == OptionalField::present) {
        prefix += whole.value;
        prefix += " et ";
    }
    const auto numerator = next_string_or_empty_field(cursor, "numerator");
    const auto denominator = next_string_or_empty_field(cursor, "denominator");
    const auto ending = next_string_or_empty_field(cursor, "morphosyntactic_features");
    // An empty value passes here; a field that could not be read, or one left over, refuses the
    // token.
    if (!numerator || !denominator || !ending || !fr_fields_done(cursor))
        return std::nullopt;

    std::vector<FrReading> denominators;
    for (const FrReading& reading : fr_ordinal_readings(*denominator, *ending)) {
        WordLookup lookup = word_table_get(fr_fraction_denominators(), reading.text);
        if (const WordTableEntry* row = lookup.next())
            denominators.push_back({row->spoken, row->weight + reading.weight + fraction_word_bonus});
        // The plain ordinal stays in the list, so a denominator without a word of its own is still
        // spoken.
        denominators.push_back(reading);
    }
    std::vector<FrReading> spoken;
    for (const FrReading& d : denominators) {
        std::string text = prefix + std::string(*numerator) + " " + d.text;
        // The bonus counts twice here: with table and ordinal weights of 0, "deux et un demi"
        // weighs -10000 and "deux et demi" -20000, so the short form wins.
        if (text.ends_with(one_half_ending))
            spoken.push_back({text.substr(0, text.size() - one_half_ending.size()) + "et demi",
                              d.weight + fraction_word_bonus});
        spoken.push_back({std::move(text), d.weight});
    }
    return fr_lowest_reading(spoken);
}

} // namespace tavro::normaliser::fr
