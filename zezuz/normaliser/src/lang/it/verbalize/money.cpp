/*
 * Turns the fields of a money token into an Italian phrase, taking one of three paths according to
 * the leading fields: a major amount, minor units alone, or a decimal with its currency. Each path
 * reads fields in a fixed order through a cursor and gives none when a needed field is missing,
 * something is left over, or the gender of a unit is unknown. That gender comes from the currency
 * tables and decides whether the number words are put in the feminine.
 */
#include "lang/it/currency.h"
#include "lang/it/number_words.h"
#include "lang/it/verbalize/verbalizers.h"

namespace tavro::normaliser::it {
namespace {

// Compares the word with both columns, so the singular and the plural of a unit are found alike.
bool listed(const WordTable& table, std::string_view word)
{
    for (const WordTableEntry& row : table.entries)
        if (row.written == word || row.spoken == word)
            return true;
    return false;
}

// Whether a unit word is feminine, masculine, or of no gender known (none).
std::optional<bool> feminine_unit(std::string_view word)
{
    // The extra table is asked first, so a word listed in both counts as feminine.
    if (listed(it_money_plurals_extra(), word))
        return true;
    if (listed(it_money_plurals(), word))
        return false;
    return std::nullopt;
}

std::string gendered(std::string_view words, bool feminine)
{
    return feminine ? it_feminine_una(words) : std::string(words);
}

std::optional<std::string> minor_alone(FieldCursor& cursor)
{
    const auto fraction = next_string_field(cursor, "fractional_part");
    const auto unit = fraction ? next_string_field(cursor, "currency_min") : std::nullopt;
    if (!unit || !at_end_past_preserve_order(cursor))
        return std::nullopt;
    const auto feminine = feminine_unit(*unit);
    if (!feminine)
        return std::nullopt;
    return gendered(*fraction, *feminine) + ' ' + std::string(*unit);
}

std::optional<std::string> major_amount(FieldCursor& cursor)
{
    const auto integer = next_string_field(cursor, "integer_part");
    const auto unit = integer ? next_string_field(cursor, "currency_maj") : std::nullopt;
    if (!unit)
        return std::nullopt;
    const auto feminine = feminine_unit(*unit);
    if (at_end_past_preserve_order(cursor)) {
        if (!feminine)
            return std::nullopt;
        return gendered(*integer, *feminine) + ' ' + std::string(*unit);
    }
    const auto fraction = next_string_field(cursor, "fractional_part");
    if (!fraction)
        return std::nullopt;
    // The minor unit may be missing, but one that is present and unreadable rejects the whole
    // amount.
    const OptionalFieldValue minor = next_optional_string_field(cursor, "currency_min");
    if (minor.outcome == OptionalField::error || !at_end_past_preserve_order(cursor) || !feminine)
        return std::nullopt;
    std::string out = gendered(*integer, *feminine) + ' ' + std::string(*unit) + ' ';
    if (minor.outcome == OptionalField::present) {
        // The fraction agrees with its own unit here, not with the major one: each number takes
        // the gender of the noun that follows it.
        const auto minor_feminine = feminine_unit(minor.value);
        if (!minor_feminine)
            return std::nullopt;
        return out + gendered(*fraction, *minor_feminine) + ' ' + std::string(minor.value);
    }
    // With no minor unit named, the fraction takes its form from the major unit's gender.
    return out + (*feminine ? it_feminine_una(*fraction) : it_string_with_uno(*fraction));
}

std::optional<std::string> decimal_amount(FieldCursor& cursor)
{
    // The true asks for "di" after a quantity, as in "due milioni di euro".
    auto text = it_verbalize_decimal(cursor, true);
    if (!text)
        return std::nullopt;
    skip_preserve_order(cursor);
    const auto unit = next_string_field(cursor, "currency_maj");
    // The unit must be the last field. Its gender changes nothing in the words here, but an
    // unlisted unit is still refused.
    if (!unit || cursor.index != cursor.fields->size() || !feminine_unit(*unit))
        return std::nullopt;
    return *text + ' ' + std::string(*unit);
}

} // namespace

std::optional<std::string> it_verbalize_money(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    FieldCursor cursor{&fields};
    // Both keys are tested because a decimal amount can also begin with integer_part; without
    // currency_maj right after it, the fields go to decimal_amount.
    if (fields[0].key == "integer_part" && fields.size() >= 2 && fields[1].key == "currency_maj")
        return major_amount(cursor);
    if (fields[0].key == "fractional_part")
        return minor_alone(cursor);
    return decimal_amount(cursor);
}

} // namespace tavro::normaliser::it
