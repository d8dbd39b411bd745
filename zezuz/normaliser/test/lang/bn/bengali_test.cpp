// The Bengali number words one by one: each spelling with its weight, the
// render that rebuilds a spelling from its weight, and the digit-by-digit
// reading; and the helpers the readers and the tagger share (codes, units,
// months, addresses read out). Whole spans, their kinds and weights are in
// the golden tables (readers.tsv, sentences.tsv).

#include "lang/bn/date.h"
#include "lang/bn/electronic.h"
#include "lang/bn/measure.h"
#include "lang/bn/number_words.h"
#include "lang/bn/serial.h"

#include "support/reader_cases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::bn {
namespace {

using testing::WeightedCase;

// Each row goes through both bn_spell_number and bn_spelling_weight, so the two must accept and
// refuse the same input. In these rows a zero left unspoken lowers the weight by 100000: 105 has
// one, 1005 two and 1000 three. A two-digit group before a scale word does the same, so 12345
// gives -100000 and 1,234,567 gives -200000.
TEST(BengaliNumberWords, SpellsEachNumberOnceWithTheWeightOfItsShape)
{
    // A leading zero switches to digit-by-digit reading at a flat 500000, while a lone 0 stays at
    // 0. Thirteen digits pass and fourteen fail for a number, but fourteen pass and fifteen fail
    // after a leading zero. Commas may group by threes or as in 12,34,567, but 12,345,67, which
    // mixes the two, is refused.
    const WeightedCase cases[] = {
        {"0", "শূন্য", 0},
        {"৭", "সাত", 0},
        {"15", "পনেরো", -100000},
        {"১৫", "পনেরো", -100000},
        {"05", "শূন্য পাঁচ", 500000},
        {"০০", "শূন্য শূন্য", 500000},
        {"১2", std::nullopt},
        {"১23", "একশো তেইশ", 0},
        {"100", "একশো", -200000},
        {"105", "একশো পাঁচ", -100000},
        {"110", "একশো দশ", 0},
        {"999", "নয়শো নিরানব্বই", 0},
        {"1000", "এক হাজার", -300000},
        {"1005", "এক হাজার পাঁচ", -200000},
        {"1234", "এক হাজার দুইশো চৌত্রিশ", 0},
        {"12345", "বারো হাজার তিনশো পঁয়তাল্লিশ", -100000},
        {"100000", "এক লাখ", -500000},
        {"10000000", "এক কোটি", -700000},
        {"1000000000", "এক আরব", -900000},
        {"100000000000", "এক খরব", -1100000},
        {"9999999999999",
         "নিরানব্বই খরব নিরানব্বই আরব নিরানব্বই কোটি নিরানব্বই লাখ নিরানব্বই হাজার নয়শো নিরানব্বই", -500000},
        {"1,234,567", "বারো লাখ চৌত্রিশ হাজার পাঁচশো সাতষট্টি", -200000},
        {"12,34,567", "বারো লাখ চৌত্রিশ হাজার পাঁচশো সাতষট্টি", -200000},
        {"১,২৩৪", "এক হাজার দুইশো চৌত্রিশ", 0},
        {"0,123", "শূন্য এক দুই তিন", 500000},
        {"1,2345", std::nullopt},
        {"1234,567", std::nullopt},
        {",123", std::nullopt},
        {"1,,234", std::nullopt},
        {"12,345,67", std::nullopt},
        {"12345678901234", std::nullopt},
        {"01234567890123", "শূন্য এক দুই তিন চার পাঁচ ছয় সাত আট নয় শূন্য এক দুই তিন", 500000},
        {"012345678901234", std::nullopt},
        {"", std::nullopt},
        {"১a", std::nullopt},
    };
    for (const WeightedCase& c : cases) {
        SCOPED_TRACE(std::string(c.written));
        const auto words = bn_spell_number(c.written);
        const auto weight = bn_spelling_weight(c.written);
        if (!c.words) {
            EXPECT_EQ(words, std::nullopt);
            EXPECT_EQ(weight, std::nullopt);
            continue;
        }
        EXPECT_EQ(words, std::optional<std::string>(*c.words));
        EXPECT_EQ(weight, std::optional<std::int64_t>(c.weight));
    }
}

TEST(BengaliNumberWords, RendersOnlyTheSpellingOfTheWeightAsked)
{
    // The text already in the string must survive: a successful render appends, and a refusal
    // leaves it as it was. 1005 weighs -200000 in the table above, so asking for weight 0 fails
    // although the number itself is readable.
    std::string out = "আগে ";
    EXPECT_TRUE(bn_render_spelling("1005", -200000, out));
    EXPECT_EQ(out, "আগে এক হাজার পাঁচ");
    EXPECT_FALSE(bn_render_spelling("1005", 0, out));
    EXPECT_FALSE(bn_render_spelling("12345678901234", 0, out));
    EXPECT_EQ(out, "আগে এক হাজার পাঁচ");
}

TEST(BengaliNumberWords, SpellsDigitsOneByOne)
{
    EXPECT_EQ(bn_spell_digits("০৭"), std::optional<std::string>("শূন্য সাত"));
    EXPECT_EQ(bn_spell_digits("2024"), std::optional<std::string>("দুই শূন্য দুই চার"));
    EXPECT_EQ(bn_spell_digits(""), std::nullopt);
    EXPECT_EQ(bn_spell_digits("1,2"), std::nullopt);
}

// Commas are dropped before the digits are counted, with no check of the grouping: 1,2 becomes
// twelve. Four digits, or a leading zero, turn to the digit-by-digit reading, and a text with no
// digit left has no reading.
TEST(BengaliNumberWords, ReadsCodeDigitsAsANumberBelowFourDigits)
{
    EXPECT_EQ(bn_best_spelling("১২"), std::optional<std::string>("বারো"));
    EXPECT_EQ(bn_best_spelling("1,2"), std::optional<std::string>("বারো"));
    EXPECT_EQ(bn_best_spelling("2024"), std::optional<std::string>("দুই শূন্য দুই চার"));
    EXPECT_EQ(bn_best_spelling("07"), std::optional<std::string>("শূন্য সাত"));
    EXPECT_EQ(bn_best_spelling(","), std::nullopt);
    EXPECT_EQ(bn_best_spelling("1a"), std::nullopt);
}

// What one reader reports for a whole span: (weight, token text) in order.
std::vector<std::pair<std::int64_t, std::string>> readings(BnReader reader, std::string_view span)
{
    // Runs the reader twice. The collecting pass records where each candidate ends, its weight and
    // its rank, and must leave the text empty; then one render pass per candidate, keyed by those
    // three values, builds the words. Both passes get the same span and number, so that the second
    // meets the reading the first one recorded.
    std::vector<SpanCandidate> proposed;
    ReadingSink collect = ReadingSink::collect(proposed);
    reader(span, 9, collect);
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const SpanCandidate& candidate : proposed) {
        EXPECT_TRUE(candidate.text.empty());
        ReadingSink render = ReadingSink::render(candidate.end, candidate.weight, candidate.rank);
        reader(span, 9, render);
        out.emplace_back(candidate.weight, render.take_text());
    }
    return out;
}

TEST(BengaliSerials, RunSymbolsIntoTheirNeighboursAndRefuseOtherMarks)
{
    using Readings = std::vector<std::pair<std::int64_t, std::string>>;
    EXPECT_EQ(readings(bn_propose_serial, "A#1"), (Readings{{1110000, "name: \"এহ্যাশএক\""}}));
    EXPECT_EQ(readings(bn_propose_serial, "x^3"), (Readings{{110000, "name: \"এক্স\u00A0কিউব\""}}));
    EXPECT_EQ(readings(bn_propose_serial, "A!1"), Readings{});
    EXPECT_EQ(readings(bn_propose_serial, "A=1"), Readings{});
    EXPECT_EQ(readings(bn_propose_serial, "v1..2"), Readings{});
}

// The flag chooses formula reading: with it letters are named, without it they stay as written and
// only digits and marks become words. Empty text differs too: an empty string without the flag, no
// reading with it.
TEST(BengaliAddresses, SpeakEachCharacterAndNameLettersOnlyInFormulas)
{
    EXPECT_EQ(bn_spell_electronic("abc.def", false), std::optional<std::string>("abc ডট def"));
    EXPECT_EQ(bn_spell_electronic("H₂O", true), std::optional<std::string>("এইচ দুই ও"));
    EXPECT_EQ(bn_spell_electronic("a1_b", false), std::optional<std::string>("a এক আন্ডারস্কোর b"));
    EXPECT_EQ(bn_spell_electronic("a\\b #", false), std::optional<std::string>("a ব্যাকস্ল্যাশ b স্পেস হ্যাশ"));
    EXPECT_EQ(bn_spell_electronic("", false), std::optional<std::string>(""));
    EXPECT_EQ(bn_spell_electronic("", true), std::nullopt);
    EXPECT_EQ(bn_spell_electronic("a»b", false), std::nullopt);
}

// A formula as long as a whole text is read in one pass, however long.
TEST(BengaliAddresses, ReadFormulasOfAnyLength)
{
    // Twenty thousand repeats make 60000 characters, so a cost that grows faster than the length
    // would show. Appending Qq, which is no element symbol, places the reason for refusal at the
    // very end of the text.
    std::string formula;
    for (int i = 0; i < 20000; ++i)
        formula += "CH₂";
    EXPECT_EQ(readings(bn_propose_electronic, formula + "OH").size(), 1u);
    EXPECT_TRUE(readings(bn_propose_electronic, formula + "Qq").empty());
    EXPECT_EQ(readings(bn_propose_electronic, "(OH)₂").size(), 1u);
    EXPECT_TRUE(readings(bn_propose_electronic, "₂H").empty());
    EXPECT_TRUE(readings(bn_propose_electronic, "OH₂)").empty());
}

TEST(BengaliUnits, FindTheLongestKeyAndNoKeyStartsLikeANumber)
{
    // In the text km/h fills bytes 2 to 5 and the result is the offset just past it, 6; stopping
    // at the shorter key km would give 4. A start at the end of the text is allowed and finds
    // nothing.
    EXPECT_TRUE(bn_unit_keys_clean());
    const std::string text = "5 km/h!";
    EXPECT_EQ(bn_unit_key_end(text, 2), std::optional<std::size_t>(6));
    EXPECT_EQ(bn_unit_key_end(text, 0), std::nullopt);
    EXPECT_EQ(bn_unit_key_end(text, text.size()), std::nullopt);
    EXPECT_TRUE(bn_ends_with_unit("৫ কেজি"));
    EXPECT_FALSE(bn_ends_with_unit("৫ কে"));
}

TEST(BengaliDates, FindAMonthByNameOrAbbreviationWithItsFullStop)
{
    struct Case {
        std::string_view text;
        std::optional<std::string_view> month;
        std::size_t length = 0;
    };
    // Lengths are in bytes and take in the full stop of an abbreviation. The longer of two
    // abbreviations has to win: সেপ is the beginning of সেপ্ট, and stopping there would leave part
    // of the word unread.
    const Case cases[] = {
        {"মার্চ ২০২৪", "মার্চ", std::string_view("মার্চ").size()},
        {"জানু. ২০২০", "জানুয়ারি", std::string_view("জানু.").size()},
        {"সেপ্ট ২০২০", "সেপ্টেম্বর", std::string_view("সেপ্ট").size()},
        {"সেপ ২০২০", "সেপ্টেম্বর", std::string_view("সেপ").size()},
        {"", std::nullopt},
        {"বই", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto found = bn_month_prefix(c.text);
        ASSERT_EQ(found.has_value(), c.month.has_value());
        if (found) {
            EXPECT_EQ(found->month, *c.month);
            EXPECT_EQ(found->length, c.length);
        }
    }
}

} // namespace
} // namespace tavro::normaliser::bn
