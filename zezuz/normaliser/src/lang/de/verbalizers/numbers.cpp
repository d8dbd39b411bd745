/*
 * Speaks cardinal, ordinal, decimal and fraction tokens, and holds the helpers for stems and
 * trailing flags that they share with the other verbalisers. Ordinals and fraction denominators
 * both swap the last number word for a stem and then add their own ending. Each verbaliser reads
 * its fields in a fixed order through a cursor and returns nothing on a mismatch. A fraction
 * lowers its cost for each "eins" it shortens, and an ordinal has a fixed cost.
 */
#include "built_once.h"
#include "lang/common/verbalizers.h"
#include "lang/de/tables.h"
#include "lang/de/verbalizers/verbalizers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavro::normaliser::de {
namespace {

using StemList = std::vector<std::pair<std::string, std::string>>; // (cardinal ending, stem)

StemList build_stem_list()
{
    StemList out;
    for (const WordTable* table : {&de_ordinal_ones_table(), &de_ordinal_tens_table(), &de_ordinal_scales_table()})
        for (const WordTableEntry& row : table->entries)
            out.emplace_back(row.spoken, row.written);
    // The lookup takes the first match, so longer endings must come before any shorter ending they
    // contain. The sort is stable, so if two tables list the same ending, the ones table wins over
    // tens, and tens over scales.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return out;
}

const StemList& de_ordinal_stem_list()
{
    return built_once<StemList, build_stem_list>();
}

// "eins" is said "ein" before another word, at a cost that favours it.
std::string_view one_before_word(std::string_view value, std::int64_t& cost)
{
    // Only the whole value "eins" changes; a longer number that ends in it is left alone.
    if (value == "eins") {
        cost -= 100;
        return "ein";
    }
    return value;
}

bool is_quantity(std::string_view word)
{
    WordLookup lookup = word_table_get(de_quantity_table(), word);
    return lookup.next() != nullptr;
}

} // namespace

// Moves the cursor past the flags even when the answer is false, so call it once every expected
// field has been read.
bool de_only_flags_left(FieldCursor& cursor)
{
    while (skip_preserve_order(cursor)) {
    }
    return cursor.index == cursor.fields->size();
}

std::optional<std::string> de_ordinal_stem(std::string_view words)
{
    // Only the ending is replaced and the words before it stay: with "drei" → "drit",
    // "hundertdrei" gives "hundertdrit".
    for (const auto& [ending, stem] : de_ordinal_stem_list())
        if (words.ends_with(ending))
            return std::string(words.substr(0, words.size() - ending.size())) + stem;
    return std::nullopt;
}

std::string de_fraction_words(std::string_view numerator, std::string_view denominator)
{
    // "drei" gives "drit" and then "drittel". A denominator with no listed ending takes "tel" as
    // it is.
    std::string e = de_ordinal_stem(denominator).value_or(std::string(denominator)) + "tel";
    // The comparison is with the whole word, so a longer denominator that ends in "zweitel" keeps
    // that form.
    if (e == "zweitel")
        e = "halbe";
    std::string text = std::string(numerator) + " " + e;
    // Matches only if the caller has already shortened "eins" to "ein", as de_verbalize_fraction
    // does.
    if (text == "ein halbe")
        text = "ein halb";
    return text;
}

std::optional<DeSpoken> de_verbalize_cardinal(const FieldList& children)
{
    FieldCursor cursor{&children};
    auto text = signed_integer(cursor, "minus ");
    if (!text)
        return std::nullopt;
    return DeSpoken{std::move(*text), 0};
}

std::optional<DeSpoken> de_verbalize_ordinal(const FieldList& children)
{
    FieldCursor cursor{&children};
    const auto integer = next_string_field(cursor, "integer");
    if (!integer || cursor.index != children.size())
        return std::nullopt;
    // "drei" becomes "drit" and then "dritte"; words with no listed ending take "te" directly.
    return DeSpoken{de_ordinal_stem(*integer).value_or(std::string(*integer)) + "te", 10000};
}

std::optional<DeSpoken> de_verbalize_decimal(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::string text;
    const std::optional<bool> negative = read_negative_flag(cursor);
    if (!negative || (*negative && cursor.index == children.size()))
        return std::nullopt;
    if (*negative)
        text = "minus ";
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    text += *integer;
    const auto fraction = next_optional_string_field(cursor, "fractional_part");
    if (fraction.outcome == OptionalField::error)
        return std::nullopt;
    if (fraction.outcome == OptionalField::present)
        text += " komma " + std::string(fraction.value);
    const auto quantity = next_optional_string_field(cursor, "quantity");
    if (quantity.outcome == OptionalField::error)
        return std::nullopt;
    if (quantity.outcome == OptionalField::present) {
        // A quantity word outside the table refuses the whole token instead of being passed
        // through.
        if (!is_quantity(quantity.value))
            return std::nullopt;
        text += " " + std::string(quantity.value);
    }
    if (!de_only_flags_left(cursor))
        return std::nullopt;
    return DeSpoken{text, 0};
}

std::optional<DeSpoken> de_verbalize_fraction(const FieldList& children)
{
    FieldCursor cursor{&children};
    std::string text;
    std::int64_t cost = 0;
    const std::optional<bool> negative = read_negative_flag(cursor);
    if (!negative)
        return std::nullopt;
    if (*negative)
        text = "minus ";
    const auto integer = next_optional_string_field(cursor, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    if (integer.outcome == OptionalField::present)
        text += std::string(one_before_word(integer.value, cost)) + " ";
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = numerator ? next_string_field(cursor, "denominator") : std::nullopt;
    if (!denominator || !de_only_flags_left(cursor))
        return std::nullopt;
    // Integer "eins", numerator "eins" and denominator "zwei" give "ein ein halb" at cost -200, as
    // both ones were shortened.
    text += de_fraction_words(one_before_word(*numerator, cost), *denominator);
    return DeSpoken{text, cost};
}

} // namespace tavro::normaliser::de
