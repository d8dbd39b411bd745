#include "lang/es/number_forms.h"
#include "lang/es/tables.h"
#include "lang/es/verbalizers/best_reading.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/field_reading.h"
#include "lang/es/verbalizers/verbalizers.h"

namespace tavro::normaliser::es {
namespace {

bool masculine(std::string_view currency)
{
    return es_unit_known(es_currencies_masculine(), currency);
}

bool feminine(std::string_view currency)
{
    return es_unit_known(es_currencies_feminine(), currency);
}

void offer_first(EsBestReading& best, std::string text)
{
    if (!best.text)
        best.text = std::move(text);
}

void minor_readings(EsBestReading& best, std::string_view minor, std::string_view fraction, const std::string& major)
{
    if (masculine(minor))
        offer_first(best, major + " " + std::string(fraction) + " " + std::string(minor));
    if (feminine(minor))
        offer_first(best, major + " " + es_feminine(fraction) + " " + std::string(minor));
}

void integer_and_major(const FieldList& fields, EsBestReading& best)
{
    const auto integer = es_nonempty_string_at(fields, 0, "integer_part");
    const auto major = es_nonempty_string_at(fields, 1, "currency_maj");
    if (!integer || !major)
        return;
    const std::string m(*major);
    if (fields.size() == 2) {
        if (feminine(m))
            offer_first(best, es_feminine(*integer) + " " + m);
        else if (masculine(m))
            offer_first(best, std::string(*integer) + " " + m);
        return;
    }
    const auto fraction = es_nonempty_string_at(fields, 2, "fractional_part");
    if (!fraction)
        return;
    const auto minor = es_nonempty_string_at(fields, 3, "currency_min");
    if (!es_only_preserve_order_from(fields, minor ? 4 : 3))
        return;
    if (feminine(m)) {
        const std::string major_words = es_feminine(*integer) + " " + m;
        if (!minor)
            offer_first(best, major_words + " " + es_feminine(*fraction));
        else
            minor_readings(best, *minor, *fraction, major_words);
    } else if (masculine(m)) {
        const std::string major_words = std::string(*integer) + " " + m;
        if (!minor)
            offer_first(best, major_words + " " + es_full_uno(*fraction));
        else
            minor_readings(best, *minor, *fraction, major_words);
    }
}

void decimal_and_major(const FieldList& fields, EsBestReading& best)
{
    FieldCursor cursor{&fields};
    auto decimal = es_read_decimal(cursor);
    if (!decimal)
        return;
    while (skip_preserve_order(cursor)) {
    }
    if (cursor.index + 1 != fields.size())
        return;
    const auto major = es_nonempty_string_at(fields, cursor.index, "currency_maj");
    if (!major)
        return;
    std::string quantity;
    if (decimal->quantity) {
        quantity = std::string(*decimal->quantity) + " de";
        decimal->quantity = quantity;
    }
    const std::string m(*major);
    if (feminine(m)) {
        if (decimal->fractional_part && !decimal->quantity)
            offer_first(best, es_decimal_words_fem(*decimal).value() + " " + m);
        else if (decimal->quantity)
            offer_first(best, es_decimal_words(*decimal) + " " + m);
    } else if (masculine(m)) {
        offer_first(best, es_decimal_words(*decimal) + " " + m);
    }
}

void minor_alone(const FieldList& fields, EsBestReading& best)
{
    const auto fraction = es_nonempty_string_at(fields, 0, "fractional_part");
    const auto minor = es_nonempty_string_at(fields, 1, "currency_min");
    if (!fraction || !minor || !es_only_preserve_order_from(fields, 2))
        return;
    if (feminine(*minor))
        offer_first(best, es_feminine(*fraction) + " " + std::string(*minor));
    if (masculine(*minor))
        offer_first(best, std::string(*fraction) + " " + std::string(*minor));
}

} // namespace

bool es_unit_known(const WordTable& table, std::string_view text)
{
    WordLookup lookup = word_table_get(table, text);
    if (lookup.next() != nullptr)
        return true;
    for (const WordTableEntry& row : table.entries)
        if (row.spoken == text)
            return true;
    return false;
}

std::optional<std::string> es_verbalize_money(const FieldList& fields)
{
    EsBestReading best;
    integer_and_major(fields, best);
    if (!best.text)
        decimal_and_major(fields, best);
    if (!best.text && fields.size() >= 2)
        minor_alone(fields, best);
    return best.text;
}

} // namespace tavro::normaliser::es
