// The Italian pieces the golden tables reach only indirectly: the thread's
// table of currency-key starts, the currency rows and plurals, the word
// endings the money verbaliser uses, and the group's tie-break between two
// readings of one span.

#include "lang/it/currency.h"
#include "lang/it/italian.h"
#include "lang/it/number_words.h"
#include "lang/it/tagger_group.h"
#include "lang/it/taggers/taggers.h"
#include "text/utf8.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <tuple>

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

// The ends the word reader offers at each position of a text, asked
// position after position from the first, or from the last back to the
// first (once what it keeps is emptied, as at a new text).
std::vector<std::vector<std::uint32_t>> word_ends(const CodePoints& chars, bool backwards)
{
    const ItWordTagger word;
    std::vector<std::vector<std::uint32_t>> ends(chars.size());
    it_word_begin_text();
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::size_t pos = backwards ? chars.size() - 1 - k : k;
        for (const SpanCandidate& candidate : testing::proposed_at(word, chars, pos))
            ends[pos].push_back(candidate.end);
    }
    return ends;
}

// A word's bounds, and whether the word before it holds a number, are
// found once for the starts inside it: a word offers itself and its cut
// pieces from its first character, and from inside only after a word with
// a digit or a currency key, whatever order the starts are asked in.
TEST(ItalianWordReader, EveryStartInAWordOffersItsOwnPieces)
{
    const CodePoints chars = to_code_points("ab-c 5 kg/h-x $ a1 q");
    const auto forwards = word_ends(chars, false);
    EXPECT_EQ(word_ends(chars, true), forwards);
    const std::vector<std::vector<std::uint32_t>> expected{
        {2, 4}, {}, {}, {}, {}, {6}, {}, {11, 13}, {11, 13}, {11, 13}, {11, 13}, {13}, {13}, {}, {15}, {},
        {17, 18}, {18}, {}, {20}};
    EXPECT_EQ(forwards, expected);
}

// What the word reader, and the decimal reader's runs of full stops and of
// full stops and spaces, keep of a text is emptied at the next text's first
// position, even where that one is a space: a text of the same length in
// the same place reads its own.
TEST(ItalianTaggerGroup, KeepsNothingOfTheLastTextInTheSamePlace)
{
    const auto walk = [](const CodePoints& chars) {
        std::vector<std::vector<std::string>> offers;
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<std::string> here;
            for (const SpanCandidate& c : testing::proposed_at(it_tagger_group(), chars, pos))
                here.push_back(std::to_string(c.end) + " " + std::to_string(c.weight) + " " + std::to_string(c.rank));
            offers.push_back(here);
        }
        return offers;
    };
    // The last text, the text and a start that offers a reading.
    const std::vector<std::tuple<std::string_view, std::string_view, std::size_t>> cases{
        {"5 abcdefg", "  abc  xy", 2},
        {"x...............", "ab ....5 milioni", 3},
        {". . . . . . . . xxx", "x 5,5 xxxxxxxxxxxxx", 2}};
    for (const auto& [last, text, start] : cases) {
        const CodePoints next = to_code_points(text);
        CodePoints chars = to_code_points(last);
        ASSERT_EQ(chars.size(), next.size());
        walk(chars);
        std::copy(next.begin(), next.end(), chars.begin());
        const auto walked = walk(chars);
        EXPECT_EQ(walked, walk(next)) << text;
        EXPECT_FALSE(walked[start].empty()) << text;
    }
}

// Inside a long word after a number, a piece is cut at a dash no further
// than the longest piece from its start, and the rest of the word is
// offered whole.
TEST(ItalianWordReader, CutsPiecesOfALongWordNoLongerThanTheLongestPiece)
{
    std::string text = "5 x";
    for (int k = 0; k < 200; ++k)
        text += "-y";
    const CodePoints chars = to_code_points(text);
    const ItWordTagger word;
    it_word_begin_text();
    std::vector<std::uint32_t> ends;
    for (const SpanCandidate& candidate : testing::proposed_at(word, chars, 11))
        ends.push_back(candidate.end);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t dash = 13; dash <= 11 + 256; dash += 2)
        expected.push_back(dash);
    expected.push_back(static_cast<std::uint32_t>(chars.size()));
    EXPECT_EQ(ends, expected);
}

} // namespace
} // namespace tavro::normaliser::it
