// The Italian pieces the golden tables reach only indirectly: the thread's
// table of currency-key starts, the currency rows and plurals, the word
// endings the money verbaliser uses, and the group's tie-break between two
// readings of one span.

#include "lang/it/currency.h"
#include "lang/it/italian.h"
#include "lang/it/number_words.h"
#include "lang/it/tagger_group.h"
#include "text/utf8.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::it {
namespace {

std::vector<SpanCandidate> propose_at(std::string_view text, std::size_t pos)
{
    return testing::proposed_in_walk(it_tagger_group(), to_code_points(text), pos);
}

TEST(ItalianCurrencyStarts, EachPositionKnowsTheNextKey)
{
    propose_at("ab €cdefg €xy", 0);
    const std::vector<std::uint32_t> expected{3, 3, 3, 3, 10, 10, 10, 10, 10, 10, 10, 13, 13, 13};
    EXPECT_EQ(it_currency_starts_snapshot(), expected);
}

TEST(ItalianCurrencyStarts, ATextStartingWithSpaceStillGetsItsTable)
{
    propose_at("€ 5", 0);
    EXPECT_TRUE(propose_at(" $", 0).empty());
    const std::vector<std::uint32_t> expected{1, 1, 2};
    EXPECT_EQ(it_currency_starts_snapshot(), expected);
    const CodePoints chars = to_code_points(" $");
    EXPECT_TRUE(it_money_key_in(chars, 0, 1));
    EXPECT_FALSE(it_money_key_in(chars, 0, 0));
    EXPECT_FALSE(it_money_key_in(chars, 2, 9));
}

TEST(ItalianCurrencyTables, KeysPluralsAndUnitRows)
{
    const CodePoints keys = to_code_points("€ $ £ ¥ ₽ usd eur cad chf hkd rs EUR USD Rs");
    const std::vector<bool> expected{true, true, true, true, true, true, true, true, true, true, true, false, false, false};
    std::size_t word = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i == 0 || keys[i - 1] == ' ') {
            EXPECT_EQ(it_money_key_at(keys, i), expected.at(word)) << "word " << word;
            ++word;
        }
    }
    EXPECT_EQ(it_money_plural("dollaro di hong kong"), "dollari di hong kong");
    EXPECT_EQ(it_money_plural("euro"), "euro");
    EXPECT_EQ(it_money_plural("yen"), std::nullopt);
    EXPECT_EQ(it_money_plural("paisa"), std::nullopt);
    const auto& rows = it_currency_units();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[11].major, "euro");
    EXPECT_EQ(rows[11].minor, "centesimo");
    EXPECT_EQ(rows[8].major, "yen");
    EXPECT_EQ(rows[8].major_plural, std::nullopt);
    EXPECT_EQ(rows[8].minor_plural, std::nullopt);
    EXPECT_EQ(rows[9].minor, "paisa");
    EXPECT_EQ(rows[9].minor_plural, std::nullopt);
    EXPECT_EQ(rows[2].minor_plural, "penny");
}

TEST(ItalianNumberWords, EndingsOfOne)
{
    EXPECT_EQ(it_feminine_una("ventuno"), "ventuna");
    EXPECT_EQ(it_feminine_una("un"), "una");
    EXPECT_EQ(it_feminine_una("due"), "due");
    EXPECT_EQ(it_string_with_uno("ventun"), "ventuno");
    EXPECT_EQ(it_string_with_uno("tre"), "tre");
    std::string out;
    EXPECT_TRUE(it_spell_two_digits("05", out));
    EXPECT_EQ(out, " cinque");
    out.clear();
    EXPECT_FALSE(it_spell_two_digits("00", out));
    EXPECT_FALSE(it_spell_two_digits("123", out));
}

// Ranks follow the readers' order, so where two readings tie the earlier
// reader wins (a cardinal before a decimal); a reading that cuts a digit
// run ranks behind every one that does not, whatever its reader.
TEST(ItalianTaggerGroup, RanksFollowTheReadersAndCutsRankLast)
{
    std::optional<std::int32_t> cardinal, decimal;
    for (const SpanCandidate& c : propose_at("25 milioni", 0)) {
        if (c.end == 2 && c.weight == 1100000 && c.rank / 1000 == 2)
            cardinal = c.rank;
        if (c.end == 10 && c.rank / 1000 == 3)
            decimal = c.rank;
    }
    ASSERT_TRUE(cardinal && decimal);
    EXPECT_EQ(*cardinal, 2000);
    EXPECT_EQ(*decimal, 3000);
    std::size_t cut = 0;
    for (const SpanCandidate& c : propose_at("1234", 0)) {
        if (c.end < 4) {
            EXPECT_GE(c.rank, it_digit_cut_rank) << "a reading ending at " << c.end << " cuts the digits";
            ++cut;
        } else {
            EXPECT_LT(c.rank, it_digit_cut_rank);
        }
    }
    EXPECT_GT(cut, 0u);
}

} // namespace
} // namespace tavro::normaliser::it
