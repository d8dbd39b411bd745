// The English date, time, unit and currency tables: their sizes, the order
// of entries that share a key, and the forms they must and must not match.

#include "lang/en/date_time_tables.h"
#include "lang/en/plural.h"
#include "lang/en/taggers/money_amounts.h"
#include "lang/en/taggers/units.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en {
namespace {

std::vector<std::string> spoken_of(const WordTable& table, std::string_view key)
{
    std::vector<std::string> out;
    WordLookup lookup = word_table_get(table, key);
    while (const WordTableEntry* e = lookup.next())
        out.push_back(e->spoken + "/" + std::to_string(e->weight));
    return out;
}

TEST(DateTimeTables, MonthFormsAbbreviationWeightsAndNumbers)
{
    const WordTable& months = en_month_table();
    EXPECT_EQ(months.entries.size(), 72u);
    for (std::string_view key : {"Sept", "SEPT", "sept"})
        EXPECT_EQ(spoken_of(months, key), std::vector<std::string>{"september/1"}) << key;
    EXPECT_TRUE(spoken_of(months, "sEPT").empty());
    EXPECT_EQ(spoken_of(months, "May"), std::vector<std::string>{"may/0"});
    for (const WordTableEntry& e : months.entries)
        EXPECT_NE(e.written.back(), '.') << e.written;
    EXPECT_EQ(spoken_of(en_month_number_table(), "12"), (std::vector<std::string>{"december/0", "december/0"}));
    EXPECT_EQ(en_month_number_table().entries.size(), 24u);
}

TEST(DateTimeTables, PeriodRuleAddsTheDottedSpokenFormAfterThePlainOne)
{
    EXPECT_EQ(en_era_table().entries.size(), 24u);
    EXPECT_TRUE(spoken_of(en_era_table(), "AD").empty());
    EXPECT_EQ(spoken_of(en_era_table(), "B.C."), (std::vector<std::string>{"BC/0", "BC./0"}));
    EXPECT_EQ(en_time_suffix_table().entries.size(), 16u);
    EXPECT_EQ(spoken_of(en_time_suffix_table(), "p.m."), (std::vector<std::string>{"PM/0", "PM./0"}));
    EXPECT_EQ(spoken_of(en_time_suffix_table(), "pm"), std::vector<std::string>{"PM/0"});
    EXPECT_EQ(en_time_zone_table().entries.size(), 14u);
}

TEST(DateTimeTables, SymbolStartCharactersSkipTheCommentLine)
{
    EXPECT_EQ(en_symbol_word_table().entries.size(), 18u);
    EXPECT_EQ(to_utf8(std::u32string(en_symbol_start_chars().begin(), en_symbol_start_chars().end())),
              "!$%&'*+,-./=?^_`|~");
}

TEST(UnitTables, RowsFormsAndTheLowerCaseIndex)
{
    const WordTable& units = en_unit_table();
    EXPECT_EQ(units.entries.size(), 147u);
    EXPECT_EQ(spoken_of(units, "l"), (std::vector<std::string>{"liter/0"}));
    EXPECT_EQ(spoken_of(units, "L"), (std::vector<std::string>{"liter/0"}));
    EXPECT_EQ(spoken_of(units, "in"), (std::vector<std::string>{"inch/0"}));
    EXPECT_EQ(spoken_of(units, "tb"), (std::vector<std::string>{"terabyte/0", "TB/0", "YB/0"}));
    EXPECT_EQ(spoken_of(units, "\"").size(), 1u);
    const auto& forms = en_unit_forms_table();
    std::size_t celsius = 0;
    while (units.entries[celsius].written != "°C")
        ++celsius;
    EXPECT_EQ(forms[celsius].second, "degrees\xC2\xA0" "Celsius");
    EXPECT_EQ(en_unit_lowercase_index().entries.size(), units.entries.size());
    EXPECT_EQ(spoken_of(en_unit_lowercase_index(), "kw").size(), 2u); // kw and kW
}

TEST(MoneyTables, CurrenciesPluralsMinorUnitsAndPerUnits)
{
    EXPECT_EQ(en_currency_table().entries.size(), 39u);
    EXPECT_EQ(word_table_best_value(en_currency_table(), "$"), "dollar");
    EXPECT_EQ(word_table_best_value(en_currency_plural_table(), "$"), "dollars");
    EXPECT_EQ(word_table_best_value(en_currency_plural_table(), "₩"), "won");
    EXPECT_EQ(word_table_best_value(en_minor_currency_singular_table(), "US$"), std::nullopt);
    EXPECT_EQ(word_table_best_value(en_minor_currency_plural_table(), "£"), "pence");
    EXPECT_EQ(en_per_unit_table().entries.size(), 70u);
    EXPECT_EQ(word_table_best_value(en_per_unit_table(), "/\""), "per inch");
}

} // namespace
} // namespace tavro::normaliser::en
