#include "lang/en/number_words.h"
#include "lang/en/tagger_group.h"
#include "lang/en/tagging_state.h"
#include "lang/en/taggers/cardinal.h"
#include "text/utf8.h"

#include <tavro_testing/case_names.hpp>

#include <gtest/gtest.h>

namespace tavro::normaliser::en {
namespace {

struct CardinalCase {
    std::string input;
    std::int64_t cost;
    std::string token_text;
};

// The candidate of the cardinal tagger that covers the whole input, proposed
// in propose mode and rendered in text mode as the group would.
std::optional<SpanCandidate> whole_cardinal(const std::string& input)
{
    const CodePoints chars = to_code_points(input);
    const CardinalTagger tagger;
    std::vector<SpanCandidate> out;
    {
        const ReadingModeScope propose_mode(true, std::nullopt, 0);
        tagger.propose(chars, 0, out);
    }
    for (SpanCandidate& c : out) {
        if (c.end != chars.size())
            continue;
        EXPECT_TRUE(c.text.empty()) << input;
        tagger.render(chars, 0, c);
        return c;
    }
    return std::nullopt;
}

class CardinalTable : public ::testing::TestWithParam<CardinalCase> {};

TEST_P(CardinalTable, ProposesTheCostAndRendersTheWords)
{
    const CardinalCase& c = GetParam();
    const auto candidate = whole_cardinal(c.input);
    ASSERT_TRUE(candidate) << c.input;
    EXPECT_EQ(candidate->weight, 1100000 + c.cost) << c.input;
    EXPECT_EQ(candidate->text, c.token_text) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CardinalTable,
    ::testing::Values(
        CardinalCase{"7", 10, R"(cardinal { integer: "seven" })"},
        CardinalCase{"-5", 10, R"(cardinal { negative: "true" integer: "five" })"},
        CardinalCase{"123", -100, R"(cardinal { integer: "one hundred and twenty three" })"},
        CardinalCase{"2005", -100, R"(cardinal { integer: "two thousand and five" })"},
        CardinalCase{"2500", 10, R"(cardinal { integer: "two thousand five hundred" })"},
        CardinalCase{"12345", 0, R"(cardinal { integer: "one two three four five" })"},
        CardinalCase{"007", 0, R"(cardinal { integer: "zero zero seven" })"},
        CardinalCase{"1,000,000", 10, R"(cardinal { integer: "one million" })"},
        CardinalCase{"0", 0, R"(cardinal { integer: "zero" })"},
        CardinalCase{"00", 0, R"(cardinal { integer: "zero zero" })"},
        CardinalCase{"1234567890123456", 0,
                     R"(cardinal { integer: "one two three four five six seven eight nine zero one two three four five six" })"},
        // 16 digits in groups: too long for the plain reading, spelled in groups.
        CardinalCase{"1,234,567,890,123,456", 200000 - 100,
                     R"(cardinal { integer: "one quadrillion two hundred thirty four trillion five hundred sixty seven billion eight hundred ninety million one hundred twenty three thousand four hundred and fifty six" })"},
        // 20 digits, every group after the first "000".
        CardinalCase{"12,000,000,000,000,000,000", 600000 + 10,
                     R"(cardinal { integer: "twelve quintillion" })"}),
    [](const auto& info) { return tavro::test_rules::caseName(info.index, info.param.input); });

TEST(CardinalTagger, EndsOnlyWhereAReadingAndABoundaryAllow)
{
    struct Case {
        std::string input;
        std::vector<std::uint32_t> ends;
    };
    for (const Case& c : {Case{"1,23", {1}}, Case{"1,234,", {1, 5}}, Case{"-", {}}, Case{"-a", {}},
                          Case{"12%", {}}, Case{"5)", {1}},
                          Case{"1,234,567,890,123,456,789,012,345", {1, 5, 9, 13, 17, 21, 25, 29}}}) {
        const CodePoints chars = to_code_points(c.input);
        std::vector<SpanCandidate> out;
        const ReadingModeScope propose_mode(true, std::nullopt, 0);
        CardinalTagger().propose(chars, 0, out);
        std::vector<std::uint32_t> ends;
        for (const SpanCandidate& s : out)
            ends.push_back(s.end);
        EXPECT_EQ(ends, c.ends) << c.input;
    }
}

TEST(CardinalTagger, PrefixBeforeABadGroupIsReadAlone)
{
    const CodePoints chars = to_code_points("1,23");
    SpanCandidate one{"", 1, 1100010, 0};
    CardinalTagger().render(chars, 0, one);
    EXPECT_EQ(one.text, R"(cardinal { integer: "one" })");
}

TEST(NumberWords, AndGoesAfterTheLastHundredOrThousand)
{
    struct Case {
        std::string words;
        std::string with_and;
        std::int64_t cost;
    };
    for (const Case& c : {
             Case{"one hundred twenty three", "one hundred and twenty three", -100},
             Case{"two thousand five", "two thousand and five", -100},
             Case{"two thousand three hundred five", "two thousand three hundred and five", -100},
             Case{"one hundred thousand one", "one hundred thousand and one", -100},
             Case{"one million one hundred twenty", "one million one hundred and twenty", -100},
             Case{"one hundred billion five", "one hundred billion five", 10},
             Case{"two thousand five hundred", "two thousand five hundred", 10},
             Case{"one hundred", "one hundred", 10},
             Case{"one million five", "one million five", 10},
         }) {
        const WordsAndCost r = en_insert_and(c.words, 0);
        EXPECT_EQ(r.words, c.with_and) << c.words;
        EXPECT_EQ(r.cost, c.cost) << c.words;
    }
}

TEST(NumberWords, SpellsGroupsOfThreeWithoutHyphens)
{
    struct Case {
        std::string digits;
        std::string words;
    };
    for (const Case& c : {Case{"21", "twenty one"}, Case{"105", "one hundred five"}, Case{"1001", "one thousand one"},
                          Case{"1000000", "one million"}, Case{"110", "one hundred ten"}, Case{"0", "zero"},
                          Case{"1000000000000000000000000", ""}, Case{"999999999999999999999999",
                           "nine hundred ninety nine sextillion nine hundred ninety nine quintillion nine hundred "
                           "ninety nine quadrillion nine hundred ninety nine trillion nine hundred ninety nine "
                           "billion nine hundred ninety nine million nine hundred ninety nine thousand nine "
                           "hundred ninety nine"}}) {
        const auto digits = en_digit_values(c.digits);
        if (c.words.empty()) {
            EXPECT_FALSE(digits) << c.digits << " has more than 24 digits";
            continue;
        }
        ASSERT_TRUE(digits) << c.digits;
        EXPECT_EQ(en_spell_digits_to_string(*digits), c.words);
    }
}

TEST(NumberWords, CardinalParsingRejectsWhatCannotBeRead)
{
    for (std::string_view bad : {"", "007", "0,123", "1,23", "1,234,", ",123", "1,,234", "1234,567",
                                 "1234567890123456", "12a", "-5"})
        EXPECT_FALSE(en_parse_cardinal_digits(bad)) << bad;
    for (std::string_view good : {"0", "123456789012345", "1,234", "12,345,678"})
        EXPECT_TRUE(en_parse_cardinal_digits(good)) << good;
}

TEST(NumberWords, ProposeModeSpellsNothingButKeepsTheCost)
{
    const ReadingModeScope propose_mode(true, std::nullopt, 0);
    const auto with_and = en_cardinal_words_with_and("123");
    ASSERT_TRUE(with_and);
    EXPECT_EQ(with_and->words, "");
    EXPECT_EQ(with_and->cost, -100);
    EXPECT_EQ(en_cardinal_words("123"), "");
    EXPECT_FALSE(en_cardinal_words("007"));
    EXPECT_EQ(en_two_digit_words(0, 5), "");
    EXPECT_EQ(en_two_digit_words(2, 0), "twenty");
    EXPECT_EQ(en_pluralize_number_word("twenty"), "");
}

TEST(NumberWords, SmallPairsAndPlurals)
{
    EXPECT_EQ(en_small_cardinal_words("999"), "nine hundred ninety nine");
    for (std::string_view none : {"1000", "05", "0", ""})
        EXPECT_FALSE(en_small_cardinal_words(none)) << none;
    EXPECT_EQ(en_spell_digit_by_digit("120"), "one two zero");
    EXPECT_FALSE(en_spell_digit_by_digit(""));
    EXPECT_FALSE(en_spell_digit_by_digit("1a"));
    EXPECT_EQ(en_two_digit_words(0, 5), "oh five");
    EXPECT_FALSE(en_two_digit_words(0, 0));
    EXPECT_EQ(en_two_digit_words(1, 3), "thirteen");
    EXPECT_EQ(en_two_digit_words(4, 2), "forty two");
    EXPECT_EQ(en_pluralize_number_word("twenty"), "twenties");
    EXPECT_EQ(en_pluralize_number_word("hundred"), "hundreds");
}

TEST(NumberWords, GroupedCostCountsTheGroupsThatSpeak)
{
    struct Case {
        std::string text;
        std::int64_t cost;
    };
    for (const Case& c : {Case{"12", 700000}, Case{"1,234", 600000}, Case{"1,000,000", 600000},
                          Case{"1,000,001", 600000}, Case{"1,001,001", 500000}}) {
        const auto r = en_grouped_cardinal_words(c.text);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->cost, c.cost) << c.text;
    }
    for (std::string_view bad : {"012", "1,23", "01,234", "1234"})
        EXPECT_FALSE(en_grouped_cardinal_words(bad)) << bad;
}

} // namespace
} // namespace tavro::normaliser::en
