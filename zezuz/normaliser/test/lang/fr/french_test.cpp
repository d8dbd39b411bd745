// The French pieces the golden tables reach only indirectly: the cheap
// checks against the readings they stand for, and the group's hand-back of
// a chosen candidate to the sub-tagger that proposed it.

#include "lang/fr/french.h"
#include "lang/fr/number_words.h"
#include "lang/fr/taggers/taggers.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace tavro::normaliser::fr {
namespace {

CodePoints chars_of(std::string_view text)
{
    return to_code_points(text);
}

// Digits grouped at random by single spaces, with runs of zeros, so that
// some spans fit the millions and milliards readings and most do not.
std::string random_span(std::mt19937& rng)
{
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> pick(0, 9);
    std::string span;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && pick(rng) < 3)
            span += ' ';
        span += static_cast<char>('0' + (pick(rng) < 5 ? 0 : pick(rng)));
    }
    return span;
}

TEST(FrenchNumberWords, CheckAgreesWithTheReadingsItStandsFor)
{
    std::mt19937 rng(5252);
    int others = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string written = random_span(rng);
        const CodePoints span = chars_of(written);
        std::string words;
        const FrReadingKind spelled = fr_spell_cardinal(span, words);
        const std::size_t n = fr_digit_count(span);
        const bool alternatives = n >= 7 && n <= fr_longest_number && !fr_cardinal_alternatives(span).empty();
        const FrReadingKind expected = fr_cardinal_valid(span, n) ? FrReadingKind::standard
                                       : alternatives             ? FrReadingKind::other
                                                                  : FrReadingKind::none;
        ASSERT_EQ(fr_cardinal_check(span), expected) << '"' << written << '"';
        ASSERT_EQ(spelled, expected) << '"' << written << '"';
        ASSERT_EQ(words.empty(), expected == FrReadingKind::none) << '"' << written << '"';
        others += expected == FrReadingKind::other ? 1 : 0;
    }
    EXPECT_GT(others, 100) << "the sample should hold spans with only another reading";
}

TEST(FrenchNumberWords, LongSpansReadOnlyThroughMillionsAndMilliards)
{
    const struct {
        std::string_view written;
        FrReadingKind kind;
        std::string_view words;
    } cases[] = {
        {"999999999999", FrReadingKind::standard,
         "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf cent "
         "quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf"},
        {"1000000000001", FrReadingKind::other, "cent milliards et un"},
        {"1234567890123", FrReadingKind::none, ""},
        {"1 2345", FrReadingKind::none, ""},
        {"07", FrReadingKind::none, ""},
        {"0 000", FrReadingKind::none, ""},
        {"2 500 000", FrReadingKind::standard, "deux millions cinq cent mille"},
    };
    for (const auto& c : cases) {
        std::string words = "x";
        EXPECT_EQ(fr_spell_cardinal(chars_of(c.written), words), c.kind) << c.written;
        EXPECT_EQ(words, "x" + std::string(c.words)) << c.written;
    }
}

const FrenchTaggerGroup& group()
{
    return static_cast<const FrenchLanguage&>(fr_language()).group();
}

TEST(FrenchTaggerGroup, RenderFindsTheProposingSubTaggerAndKeepsTheRank)
{
    const struct {
        std::string_view text;
        std::size_t start;
        std::uint32_t end;
        std::int64_t weight;
        std::int32_t rank;
        std::string_view token;
    } cases[] = {
        {"21", 0, 2, fr_number_weight, 2000, "cardinal { integer: \"vingt et un\" }"},
        {"3 mai", 0, 5, fr_number_weight, 1000, "date { day: \"trois\" month: \"mai\" preserve_order: true }"},
        {"2,5", 0, 3, fr_number_weight - 10, 5000,
         "decimal { integer_part: \"deux\" fractional_part: \"cinq\" preserve_order: true }"},
        {"Bonjour", 0, 7, fr_word_weight, 5993, "name: \"Bonjour\""},
        // A word's own rank (minus its length) may take it below zero.
        {"abcdefghijklmnopqrstuvwxyz", 0, 20, fr_word_weight, -14000,
         "name: \"abcdefghijklmnopqrst\""},
    };
    for (const auto& c : cases) {
        const CodePoints chars = chars_of(c.text);
        SpanCandidate candidate{{}, c.end, c.weight, c.rank};
        group().render(chars, c.start, candidate);
        EXPECT_EQ(candidate.text, c.token) << c.text;
        EXPECT_EQ(candidate.rank, c.rank) << c.text;
        EXPECT_EQ(candidate.end, c.end) << c.text;
    }
}

// A chosen candidate that no re-run reports again is a fault the sentence
// driver contains, never a token with empty text.
TEST(FrenchTaggerGroup, RenderThatMatchesNoReadingIsAFault)
{
    const CodePoints chars = chars_of("21");
    for (SpanCandidate candidate : {SpanCandidate{{}, 2, fr_number_weight, 2100},      // the rank of another reading
                                    SpanCandidate{{}, 2, fr_number_weight + 1, 2000},  // another weight
                                    SpanCandidate{{}, 2, fr_number_weight, 1000}}) {   // a date that is none
        EXPECT_THROW(group().render(chars, 0, candidate), std::logic_error) << candidate.rank;
    }
}

TEST(FrenchTaggerGroup, ProposingPastTheEndIsAFault)
{
    const CodePoints chars = chars_of("21");
    std::vector<SpanCandidate> out;
    EXPECT_THROW(group().propose(chars, 2, out), std::logic_error);
}

} // namespace
} // namespace tavro::normaliser::fr
