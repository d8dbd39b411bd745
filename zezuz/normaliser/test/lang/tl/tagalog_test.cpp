// The Tagalog readers one by one: the number words, the number tests, the
// unit test, Roman numerals and addresses. Whole spans, their classes and
// costs are in the golden tables (readers.tsv, sentences.tsv).

#include "lang/tl/graph_utils.h"
#include "lang/tl/measure.h"
#include "lang/tl/tl_language.h"
#include "lang/tl/names.h"
#include "lang/tl/numbers.h"
#include "lang/tl/verbalizers.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tavro::normaliser::tl {
namespace {

using testing::expect_cases;

// Puts a yes/no test into the form expect_cases compares: true becomes "yes" and false becomes no
// reading, so a refusal is written std::nullopt in these tables as it is for the readers.
std::optional<std::string> flag(bool value)
{
    return value ? std::optional<std::string>("yes") : std::nullopt;
}

TEST(TagalogNumberWords, CardinalsBuildGroupsWithTheLinker)
{
    // "at" joins a hundred to what follows inside a group of three, but groups stand side by side
    // without it: 101 is "isang daan at isa", 1001 is "isang libo isa". A group's last word takes
    // the linker before its scale word, so 100000 turns "daan" into "daang libo". "0" has its own
    // word, while a leading zero, an empty text, a letter or a sixteenth digit refuses the whole
    // string.
    expect_cases([](std::string_view d) { return tl_say_digit_string(d); },
                 {{"0", "wala"},
                  {"21", "dalawampu't isa"},
                  {"101", "isang daan at isa"},
                  {"110", "isang daan at sampu"},
                  {"999", "siyam na daan at siyamnapu't siyam"},
                  {"1000", "isang libo"},
                  {"1001", "isang libo isa"},
                  {"4000", "apat na libo"},
                  {"9000", "siyam na libo"},
                  {"10000", "sampung libo"},
                  {"21000", "dalawampu't isang libo"},
                  {"100000", "isang daang libo"},
                  {"2500000", "dalawang milyon limang daang libo"},
                  {"1000000000000", "isang trilyon"},
                  {"00", std::nullopt},
                  {"05", std::nullopt},
                  {"", std::nullopt},
                  {"12a", std::nullopt},
                  {"1234567890123456", std::nullopt}});
    // Zero gives an empty string here; the word "wala" comes from the digit string reader, so a
    // caller of this function has to handle zero itself.
    EXPECT_EQ(tl_say_cardinal(0), "");
    // Fifteen nines is the largest number with a reading. The arrow needs that reading to exist,
    // and the check looks at the end of the last group.
    EXPECT_TRUE(tl_say_digit_string("999999999999999")->ends_with("siyamnapu't siyam"));
}

TEST(TagalogNumberWords, GroupedNumbersTakeCommasAndPointsInThrees)
{
    // Comma and point both separate groups and may be mixed in one number, so "1,000.000" is a
    // million. The first group has one to three digits and no leading zero, the later ones exactly
    // three. The limit counts digits and not separators: "123,456,789,012,345" has fifteen and is
    // read, "1,000,000,000,000,000" has sixteen and is refused.
    expect_cases([](std::string_view t) { return tl_say_grouped_number(t); },
                 {{"1,000", "isang libo"},
                  {"1.000", "isang libo"},
                  {"1,000.000", "isang milyon"},
                  {"123,456,789,012,345", "isang daan at dalawampu't tatlong trilyon apat na daan at limampu't anim "
                                          "na bilyon pitong daan at walumpu't siyam na milyon labindalawang libo "
                                          "tatlong daan at apatnapu't lima"},
                  {"1,000,000,000,000,000", std::nullopt},
                  {"0,500", std::nullopt},
                  {"1,00", std::nullopt},
                  {"1,0000", std::nullopt},
                  {"1,", std::nullopt},
                  {"1234,567", std::nullopt}});
}

TEST(TagalogNumberWords, DigitsAndLinker)
{
    // Digits are read one by one, with no linker and no scale words. One character that is no
    // digit refuses the whole text instead of being skipped.
    EXPECT_EQ(tl_say_digits("2024"), "dalawa wala dalawa apat");
    EXPECT_EQ(tl_say_digits(""), std::nullopt);
    EXPECT_EQ(tl_say_digits("12a"), std::nullopt);
    // The function edits its argument and also reports whether it did, so a case holds the word
    // before, the word after and the answer.
    struct Case {
        std::string word;
        std::string linked;
        bool applies;
    };
    // A final vowel takes "ng", a final n takes "g" and another consonant takes a separate "na".
    // The vowel is recognised in capitals too, though the ending stays small. A word ending in a
    // digit, or an empty one, is left as it was.
    for (Case c : {Case{"isa", "isang", true}, Case{"daan", "daang", true}, Case{"apat", "apat na", true},
                   Case{"ISA", "ISAng", true}, Case{"5", "5", false}, Case{"", "", false}}) {
        // A working copy is changed, so that c.word can still name the case when a check fails.
        std::string word = c.word;
        EXPECT_EQ(tl_append_linker(word), c.applies) << c.word;
        EXPECT_EQ(word, c.linked);
    }
}

TEST(TagalogNumbers, WholeNumbersAndDecimals)
{
    // The signs "-", "~" and "±" may come first, the last one here with a space after it. Behind
    // the sign the rules of grouped numbers hold: "1,23" and "1,2345" fail on the length of the
    // second group.
    expect_cases([](std::string_view t) { return flag(tl_is_whole_number(t)); },
                 {{"1,234", "yes"},
                  {"1.234.567", "yes"},
                  {"0", "yes"},
                  {"-5", "yes"},
                  {"~5", "yes"},
                  {"± 5", "yes"},
                  {"1,23", std::nullopt},
                  {"01", std::nullopt},
                  {"1,2345", std::nullopt},
                  {"1234567890123456", std::nullopt}});
    // A comma with three digits after it is grouping, with two it is a decimal comma, so "1,234"
    // and "1,23" change sides between this table and the one above. A scale word makes a number
    // without a fraction count as decimal, as in "3 bilyon".
    expect_cases([](std::string_view t) { return flag(tl_is_decimal(t)); },
                 {{"1.5", "yes"},
                  {"1,23", "yes"},
                  {"-0.5", "yes"},
                  {"~2.5", "yes"},
                  {"3 bilyon", "yes"},
                  {"1.5M", "yes"},
                  {"1,234.5", "yes"},
                  {"1,234", std::nullopt},
                  {"1.", std::nullopt},
                  {".5", std::nullopt},
                  {"5K", std::nullopt}});
}

TEST(TagalogNumbers, DecimalAndFractionTextsRefuseWhatTheyCannotRead)
{
    // These readers return the token text the verbaliser takes, so field order and preserve_order
    // are part of what is compared. "k" becomes the quantity "libo" after one space but not after
    // two, and "1,234" is refused because it is a whole number.
    expect_cases(tl_decimal_text,
                 {{"5 k", "decimal { integer_part: \"lima\" quantity: \"libo\" preserve_order: true }"},
                  {"1,234.5", "decimal { integer_part: \"isang libo dalawang daan at tatlumpu't apat\" "
                              "fractional_part: \"lima\" preserve_order: true }"},
                  {"5  k", std::nullopt},
                  {"milyon", std::nullopt},
                  {".5", std::nullopt},
                  {"5.", std::nullopt},
                  {"1,234", std::nullopt}});
    // The sign goes into the field named negative even when it means "about". A numerator grouped
    // by a comma or a space is refused, as is a digit behind a fraction character.
    expect_cases(tl_fraction_text,
                 {{"~1/2", "fraction { negative: \"humigit-kumulang\" numerator: \"isa\" denominator: \"dalawa\" "
                           "preserve_order: true }"},
                  {"⅒", "fraction { numerator: \"isa\" denominator: \"sampu\" preserve_order: true }"},
                  {"½2", std::nullopt},
                  {"1,000/3", std::nullopt},
                  {"1 000/3", std::nullopt}});
    // A plus is not among the signs taken here, and a sign without digits has nothing to read.
    expect_cases(tl_cardinal_text, {{"+5", std::nullopt}, {"~", std::nullopt}});
}

TEST(TagalogMeasures, UnitsThatAreWordsNeedASpaceUnlessWaived)
{
    // number_length says where the unit begins in the span and includes the space, hence 2 for "5
    // s". The waiver lifts the demand for that space.
    struct Case {
        std::string_view span;
        std::size_t number_length;
        bool waive;
        bool follows;
    };
    // With 2 for "5km" the k belongs to the number and "m" is left as the unit, which may touch
    // it, unlike "s" and "A". In "5 kmx" the rest after four characters is "x", which is no unit.
    for (const Case c : {Case{"5 s", 2, false, true}, Case{"5s", 1, false, false}, Case{"5s", 1, true, true},
                         Case{"5 A", 2, false, true}, Case{"5A", 1, false, false}, Case{"5km", 2, false, true},
                         Case{"km", 0, false, false}, Case{"5 kmx", 4, false, false}})
        EXPECT_EQ(tl_unit_follows(c.span, c.number_length, c.waive), c.follows) << c.span;
    // "k" counts as part of a number because it can stand for a thousand, and so does a fraction
    // character such as seven eighths.
    EXPECT_TRUE(tl_is_number_char(U'k'));
    EXPECT_TRUE(tl_is_number_char(U'\u215E'));
    EXPECT_FALSE(tl_is_number_char(U'h'));
    EXPECT_FALSE(tl_is_number_char(U'('));
}

TEST(TagalogNames, RomanNumeralsAreTheStandardFormsOfOneToAHundred)
{
    // The value is turned into text for the shared table. Forms that merely add up, such as "IIII"
    // and "VV", are refused, as are small letters and anything above a hundred: "C" is read, "CI"
    // is not.
    expect_cases([](std::string_view t) -> std::optional<std::string> {
        const auto value = tl_roman_value(t);
        return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
    },
                 {{"IV", "4"},
                  {"XLII", "42"},
                  {"XCIX", "99"},
                  {"C", "100"},
                  {"IIII", std::nullopt},
                  {"VV", std::nullopt},
                  {"iv", std::nullopt},
                  {"D", std::nullopt},
                  {"M", std::nullopt},
                  {"CI", std::nullopt},
                  {"", std::nullopt}});
    // Ordinals put "ika" before the cardinal word, except for one, which has a word of its own.
    EXPECT_EQ(tl_ordinal_word(4), "ikaapat");
    EXPECT_EQ(tl_ordinal_word(1), "una");
    // A well-formed numeral is not enough to be offered: the X after this name gives no candidate.
    EXPECT_TRUE(tl_roman_candidates("Papa Leo X").empty());
}

TEST(TagalogVerbalizers, AddressesAreSpokenSignBySign)
{
    // With the first flag set, a last label "ph" is spelled out, and it must match whole, so "phx"
    // stays a word. The second flag spells the part letter by letter. Digits are spoken singly and
    // signs by name.
    EXPECT_EQ(tl_say_address_part("bata_99", false, false), "bata salungguhit siyam siyam");
    EXPECT_EQ(tl_say_address_part("deped.gov.ph", true, false), "deped tuldok gov tuldok p h");
    EXPECT_EQ(tl_say_address_part("a.phx", true, false), "a tuldok phx");
    EXPECT_EQ(tl_say_address_part("https", false, true), "h t t p s");
}

// Long texts without readings keep every character: a word past the span
// bound is one plain word, digit groups past it are read group by group.
TEST(TagalogTagger, LongTextsAreCoveredAsWritten)
{
    const std::string word(3000, 'a');
    std::string dotted;
    for (int i = 0; i < 500; ++i)
        dotted += "ab.";
    for (const std::string& text : {word, dotted}) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        // Proposing gives the ends and rendering writes the text, so the text is compared after
        // render. The last candidate must be the one that covers everything.
        tl_tagger().propose(chars, 0, out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().end, chars.size());
        tl_tagger().render(chars, 0, out.back());
        EXPECT_EQ(out.back().text, "name: \"" + text + "\"");
    }
    // Three hundred digits are far beyond the fifteen the number words take, so the one candidate
    // reads them digit by digit.
    const std::string digits(300, '7');
    const CodePoints chars = to_code_points(digits);
    std::vector<SpanCandidate> out;
    tl_tagger().propose(chars, 0, out);
    ASSERT_EQ(out.size(), 1u);
    tl_tagger().render(chars, 0, out.front());
    EXPECT_TRUE(out.front().text.starts_with("cardinal { integer: \"pito pito pito")) << out.front().text;
}

// (end, weight, rank) of what the tagger offers at each start of a text,
// asked from the first start on.
std::vector<std::vector<std::tuple<std::uint32_t, std::int64_t, std::int32_t>>> offers_in_walk(
    std::span<const char32_t> chars)
{
    std::vector<std::vector<std::tuple<std::uint32_t, std::int64_t, std::int32_t>>> all;
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> out;
        tl_tagger().propose(chars, pos, out);
        // An entry is added even when nothing is offered, so that the index in the outer list
        // stays the start position.
        auto& here = all.emplace_back();
        for (const SpanCandidate& c : out)
            here.emplace_back(c.end, c.weight, c.rank);
    }
    return all;
}

// The end of a word past the span bound is found once for the starts
// inside it: from every start of a long run of marks the word as written
// reaches the white space after it, and a text of the same length in the
// same place, whose words end elsewhere, is offered the ends of its own.
TEST(TagalogTagger, OffersAWordPastTheSpanBoundToItsEndFromEveryStart)
{
    // Both texts are 303 characters long (300 + 3, and 100 + 1 + 150 + 3 + 49), so their length
    // cannot tell them apart.
    const std::string marks = std::string(300, '!') + " ab";
    const std::string mixed = std::string(100, '.') + " " + std::string(150, '-') + "ab." + std::string(49, '?');
    ASSERT_EQ(marks.size(), mixed.size());
    for (const std::string& text : {marks, mixed}) {
        const CodePoints chars = to_code_points(text);
        const auto offers = offers_in_walk(chars);
        std::size_t whole_words = 0;
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            // The texts are ASCII, so byte positions in the string equal code point positions in
            // the candidates.
            const std::size_t word_end = text.find(' ', pos) == std::string::npos ? text.size() : text.find(' ', pos);
            for (const auto& [end, weight, rank] : offers[pos])
                if (end > pos + 65) {
                    EXPECT_EQ(end, word_end) << text << " at " << pos;
                    ++whole_words;
                }
        }
        // Guards against a loop that passes because no far end was offered. In the first text the
        // starts 0 to 234 lie more than 65 before the end at 300.
        EXPECT_GT(whole_words, 100u) << text;
    }
    // The last text's one word ends at the text's end; the next one's
    // words end at its spaces.
    CodePoints chars = to_code_points(std::string(100, '!') + std::string(203, 'a'));
    // This walk is made for its effect on what the tagger remembers; its offers are not used.
    offers_in_walk(chars);
    const CodePoints next = to_code_points(std::string(50, '.') + " " + std::string(100, '.') + " " + std::string(151, '.'));
    ASSERT_EQ(chars.size(), next.size());
    // Overwriting in place keeps the buffer's address and length and changes the words, so a
    // remembered end that was matched by those two alone would give offers different from a walk
    // over the text's own buffer.
    std::copy(next.begin(), next.end(), chars.begin());
    const auto walked = offers_in_walk(chars);
    EXPECT_EQ(walked, offers_in_walk(next));
}

} // namespace
} // namespace tavro::normaliser::tl
