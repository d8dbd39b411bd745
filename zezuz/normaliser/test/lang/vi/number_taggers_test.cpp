// The cardinal, decimal, fraction and date taggers through the Tagger
// interface: the ends and weights they propose, in order, and the token
// text they render for the candidate the lattice would choose.

#include "lang/vi/taggers/cardinal.h"
#include "lang/vi/taggers/date.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/fraction.h"
#include "tagger_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::normaliser::vi {
namespace {

using namespace probe;

TEST(VietnameseCardinalTagger, ProposesGroupedThenPlainEnds)
{
    const ViCardinalTagger tagger;
    // An ungrouped run proposes an end after each of its digits, so that a later token can start
    // inside it.
    EXPECT_THAT(proposed(tagger, "123"), ElementsAre(Span{1, base}, Span{2, base}, Span{3, base}));
    EXPECT_EQ(rendered(tagger, "123", 3), "cardinal { integer: \"một trăm hai mươi ba\" }");
    EXPECT_THAT(proposed(tagger, "1001"), Contains(Span{4, 1'000'000}));
    // Weights in this test are partly absolute: the group in "1.001" has 700'000, those in
    // "1.000.000" 800'000.
    EXPECT_THAT(proposed(tagger, "1.001"), Contains(Span{5, 700'000}));
    // Grouped ends fall on group borders, 5 for "1.000" and 9 for the whole, and come before the
    // plain "1".
    EXPECT_THAT(proposed(tagger, "1.000.000"), ElementsAre(Span{5, 800'000}, Span{9, 800'000}, Span{1, base}));
    EXPECT_EQ(rendered(tagger, "1.000.000", 9), "cardinal { integer: \"một triệu\" }");
    // The sign is taken together with a digit or not at all, and "-5" has one span that covers
    // both.
    EXPECT_THAT(proposed(tagger, "-5"), ElementsAre(Span{2, base}));
    EXPECT_EQ(rendered(tagger, "-5", 2), "cardinal { negative: \"true\" integer: \"năm\" }");
    EXPECT_THAT(proposed(tagger, "-x"), IsEmpty());
    EXPECT_THAT(proposed(tagger, "-"), IsEmpty());
    EXPECT_EQ(rendered(tagger, "0", 1), "cardinal { integer: \"không\" }");
    // A leading zero stands alone, so "05" gives just "0". "050" also has an end at 3, read as
    // fifty, but none at 2.
    EXPECT_THAT(proposed(tagger, "05"), ElementsAre(Span{1, base}));
    EXPECT_THAT(proposed(tagger, "050"), ElementsAre(Span{1, base}, Span{3, base}));
    EXPECT_EQ(rendered(tagger, "050", 3), "cardinal { integer: \"năm mươi\" }");
    // A zero cannot open a grouped number, so the dot ends the reading here, just as the comma and
    // the space do in the next two checks.
    EXPECT_THAT(proposed(tagger, "0.500"), ElementsAre(Span{1, base}));
    EXPECT_THAT(proposed(tagger, "1,5"), ElementsAre(Span{1, base}));
    EXPECT_THAT(proposed(tagger, "1 000"), ElementsAre(Span{1, base}));
    // A group is proposed whatever follows it.
    EXPECT_THAT(proposed(tagger, "1.2345"), Contains(Span{5, 800'000}));
    // The fourth group's grouped reading is invalid.
    const auto long_grouped = proposed(tagger, "1.000.000.000.001");
    EXPECT_THAT(long_grouped, Contains(Span{13, 800'000}));
    for (const Span& span : long_grouped)
        EXPECT_NE(span.end, 17u);
}

TEST(VietnameseCardinalTagger, LongRunsProposeAtMostTwentyOneDigits)
{
    const ViCardinalTagger tagger;
    const auto spans = proposed(tagger, std::string(25, '1'));
    // The check stops the test on an empty list, since calling back() on one is undefined.
    ASSERT_FALSE(spans.empty());
    // Plain ends are proposed in rising order, so the last span is the longest.
    EXPECT_EQ(spans.back().end, 21u);
}

TEST(VietnameseDecimalTagger, ShapesAndTheirOrder)
{
    const ViDecimalTagger tagger;
    // Digits alone belong to the cardinal tagger; a decimal needs a decimal mark or a quantity.
    EXPECT_THAT(proposed(tagger, "15"), IsEmpty());
    // Ends 3 and 4 read "1.0" and "1.00". End 5 is missing because a dot with three digits is a
    // group, not a decimal.
    EXPECT_THAT(proposed(tagger, "1.000"), ElementsAre(Span{3, base}, Span{4, base}));
    EXPECT_EQ(rendered(tagger, "1,5", 3), "decimal { integer_part: \"một\" fractional_part: \"năm\" }");
    EXPECT_EQ(rendered(tagger, "-1,5", 4),
              "decimal { negative: \"true\" integer_part: \"một\" fractional_part: \"năm\" }");
    // The integer part may be absent, with a sign as well, and then its field is left out.
    EXPECT_EQ(rendered(tagger, "-,5", 3), "decimal { negative: \"true\" fractional_part: \"năm\" }");
    EXPECT_THAT(proposed(tagger, "-x"), IsEmpty());
    EXPECT_THAT(proposed(tagger, "-"), IsEmpty());
    // Grouped and plain readings of the same span: the grouped one weighs less.
    EXPECT_THAT(proposed(tagger, "1.234,5"), ElementsAre(Span{7, 800'000}, Span{7, base}, Span{3, base}, Span{4, base}));
    // Two readings end at 7, so the weight is passed to select the grouped one.
    EXPECT_EQ(rendered(tagger, "1.234,5", 7, 800'000),
              "decimal { integer_part: \"một nghìn hai trăm ba mươi tư\" fractional_part: \"năm\" }");
    // The ends jump from 4 to 6: three digits after a dot are skipped, four are accepted. After a
    // comma, as in the next check, three are fine.
    EXPECT_THAT(proposed(tagger, "1.2345"), ElementsAre(Span{3, base}, Span{4, base}, Span{6, base}));
    EXPECT_THAT(proposed(tagger, "1,234"), ElementsAre(Span{3, base}, Span{4, base}, Span{5, base}));
    // A quantity makes a decimal of a number without a decimal mark.
    EXPECT_EQ(rendered(tagger, "1.000 tỷ", 8), "decimal { integer_part: \"một nghìn\" quantity: \"tỷ\" }");
    EXPECT_EQ(rendered(tagger, ",5 triệu", 8), "decimal { fractional_part: \"năm\" quantity: \"triệu\" }");
    EXPECT_EQ(rendered(tagger, "5 linh", 6), "decimal { integer_part: \"năm\" quantity: \"linh\" }");
    EXPECT_EQ(rendered(tagger, "5 trăm", 6), "decimal { integer_part: \"năm\" quantity: \"trăm\" }");
    // Both "triệu tỷ" and "triệu" after one number.
    EXPECT_THAT(proposed(tagger, "5 triệu tỷ"), ElementsAre(Span{10, base}, Span{7, base}));
}

TEST(VietnameseDecimalTagger, Abbreviations)
{
    const ViDecimalTagger tagger;
    // At most three digits go before "k": "123k" is read, "1234k" is not, not even from its last
    // digits.
    EXPECT_THAT(proposed(tagger, "1234k"), IsEmpty());
    EXPECT_EQ(rendered(tagger, "123k", 4), "decimal { integer_part: \"một trăm hai mươi ba\" quantity: \"nghìn\" }");
    EXPECT_THAT(proposed(tagger, "5 k"), IsEmpty());
    EXPECT_THAT(proposed(tagger, "5 tr"), IsEmpty());
    // "tr" is "triệu" and ends at 3; "t" alone is "tỷ" and ends at 2, so one text yields two
    // magnitudes.
    EXPECT_THAT(proposed(tagger, "2tr"), ElementsAre(Span{3, base}, Span{2, base}));
    EXPECT_EQ(rendered(tagger, "2tr", 2), "decimal { integer_part: \"hai\" quantity: \"tỷ\" }");
    // The digit after the abbreviation counts hundreds of the next lower magnitude: "2tr5" is 2
    // million plus 5 times 100 thousand. In "3t5" it is 3 billion plus 500 million.
    EXPECT_EQ(rendered(tagger, "2tr5", 4), "decimal { integer_part: \"hai triệu năm trăm nghìn\" }");
    // End 4 stops after the "0", so the "5" is not part of this reading and the lower part is zero
    // hundred thousand.
    EXPECT_EQ(rendered(tagger, "2tr05", 4), "decimal { integer_part: \"hai triệu không trăm nghìn\" }");
    EXPECT_EQ(rendered(tagger, "3t5", 3), "decimal { integer_part: \"ba tỷ năm trăm triệu\" }");
    EXPECT_EQ(rendered(tagger, ",5tr", 4), "decimal { fractional_part: \"năm\" quantity: \"triệu\" }");
    // Capitals are accepted for the abbreviation.
    EXPECT_EQ(rendered(tagger, "1,5TR", 5),
              "decimal { integer_part: \"một\" fractional_part: \"năm\" quantity: \"triệu\" }");
    // Decimals written with a dot do not take an abbreviation, so the span stops after "1.5".
    EXPECT_THAT(proposed(tagger, "1.5tr"), ElementsAre(Span{3, base}));
    const std::string long_run = std::string(22, '1').append(",5");
    // 22 digits are one over the limit, and the decimal part does not rescue the number.
    EXPECT_THAT(proposed(tagger, long_run), IsEmpty());
}

TEST(VietnameseFractionTagger, SlashVulgarAndMixed)
{
    const ViFractionTagger tagger;
    // A denominator of 4 has two readings with equal end and weight. Rendering gives the first,
    // "tư".
    EXPECT_THAT(proposed(tagger, "3/4"), ElementsAre(Span{3, base}, Span{3, base}));
    EXPECT_EQ(rendered(tagger, "3/4", 3), "fraction { numerator: \"ba\" denominator: \"tư\" }");
    EXPECT_EQ(rendered(tagger, "3/45", 4), "fraction { numerator: \"ba\" denominator: \"bốn mươi lăm\" }");
    // End 3 reads "1/4" and so appears twice; end 4 reads "1/40" once.
    EXPECT_THAT(proposed(tagger, "1/40"), ElementsAre(Span{3, base}, Span{3, base}, Span{4, base}));
    // No space may touch the slash, both sides need digits, a leading zero is refused, and a whole
    // number is at most one space away from its fraction.
    for (const char* none : {"1 /2", "1/ 2", "1/", "1/x", "12", "1 2", "01/2", "-/", "2  ½", "1.000,5"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
    // Zero is read on either side of the slash: the tagger puts digits into words and does not
    // divide.
    EXPECT_THAT(proposed(tagger, "0/5"), ElementsAre(Span{3, base}));
    EXPECT_THAT(proposed(tagger, "1/0"), ElementsAre(Span{3, base}));
    EXPECT_EQ(rendered(tagger, "2 1/2", 5),
              "fraction { integer_part: \"hai\" numerator: \"một\" denominator: \"hai\" }");
    EXPECT_EQ(rendered(tagger, "2½", 2), "fraction { integer_part: \"hai\" numerator: \"một\" denominator: \"hai\" }");
    EXPECT_EQ(rendered(tagger, "2 ½", 3), rendered(tagger, "2½", 2));
    // The grouped whole number brings its own weight of 800'000, and no reading at base weight is
    // added.
    EXPECT_THAT(proposed(tagger, "1.000 ½"), ElementsAre(Span{7, 800'000}));
    EXPECT_EQ(rendered(tagger, "1.000 ½", 7),
              "fraction { integer_part: \"một nghìn\" numerator: \"một\" denominator: \"hai\" }");
    EXPECT_EQ(rendered(tagger, "1.000 1/2", 9),
              "fraction { integer_part: \"một nghìn\" numerator: \"một\" denominator: \"hai\" }");
    EXPECT_EQ(rendered(tagger, "-¾", 2), "fraction { negative: \"true\" numerator: \"ba\" denominator: \"tư\" }");
    EXPECT_EQ(rendered(tagger, "-3/4", 4), "fraction { negative: \"true\" numerator: \"ba\" denominator: \"tư\" }");
    EXPECT_EQ(rendered(tagger, "1⁄2", 3), "fraction { numerator: \"một\" denominator: \"hai\" }");
}

TEST(VietnameseFractionTagger, EveryVulgarCharacterReadsOnce)
{
    const ViFractionTagger tagger;
    const char32_t vulgar[] = {0xBC, 0xBD, 0xBE, 0x2150, 0x2151, 0x2152, 0x2153, 0x2154, 0x2155,
                               0x2156, 0x2157, 0x2158, 0x2159, 0x215A, 0x215B, 0x215C, 0x215D, 0x215E};
    for (char32_t c : vulgar) {
        // The string is new in each round because append_utf8 adds to what is there.
        std::string text;
        append_utf8(text, c);
        // One character gives one span, even for "¼" and "¾", whose slash forms have two readings.
        EXPECT_THAT(proposed(tagger, text), ElementsAre(Span{1, base})) << text;
    }
    EXPECT_EQ(rendered(tagger, "¼", 1), "fraction { numerator: \"một\" denominator: \"tư\" }");
    EXPECT_EQ(rendered(tagger, "⅞", 1), "fraction { numerator: \"bảy\" denominator: \"tám\" }");
}

TEST(VietnameseDateTagger, WithDayAndMonthWords)
{
    const ViDateTagger tagger;
    EXPECT_THAT(proposed(tagger, "ngày 5-6"), ElementsAre(Span{8, base}));
    EXPECT_EQ(rendered(tagger, "ngày 5-6", 8), "date { day: \"năm\" month: \"sáu\" }");
    // With "ngày" the year may stop after any of its four digits, giving ends 12 to 15; end 10 is
    // the date without a year. There is no end at 9, as "0" alone is no month.
    EXPECT_THAT(proposed(tagger, "ngày 05/06/2020"),
                ElementsAre(Span{10, base}, Span{12, base}, Span{13, base}, Span{14, base}, Span{15, base}));
    // End 8 reads month 1 and end 9 month 12, both valid.
    EXPECT_THAT(proposed(tagger, "ngày 5-12"), ElementsAre(Span{8, base}, Span{9, base}));
    EXPECT_EQ(rendered(tagger, "ngày 5-12", 8), "date { day: \"năm\" month: \"một\" }");
    // The second separator has to equal the first, so the year after the dot is left out.
    EXPECT_THAT(proposed(tagger, "ngày 5-6.2020"), ElementsAre(Span{8, base}));
    // Without "ngày" a day-first date needs a four-digit year, so "15-06" and "15-06-20" fail. The
    // words are matched in lower case, and a day of 0 or 32 or a month of 13 gives nothing, not
    // even a shorter reading.
    for (const char* none : {"Ngày 5-6", "ngày 32-1", "ngày 0-1", "tháng 6", "tháng 13/2020", "năm thứ 5", "1995s",
                             "3990s", "1990 s", "'00s", "2020-06.15", "15-06-0999", "15-06-20", "15-06"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
    EXPECT_EQ(rendered(tagger, "ngày 15 tháng 4 năm 2020", 24),
              "date { day: \"mười lăm\" month: \"tư\" year: \"hai nghìn hai mươi\" }");
    EXPECT_THAT(proposed(tagger, "tháng 6/2020"), Contains(Span{12, base}));
    EXPECT_THAT(proposed(tagger, "tháng 6 2020"), Contains(Span{12, base}));
    EXPECT_EQ(rendered(tagger, "tháng 06-2020", 13), "date { month: \"sáu\" year: \"hai nghìn hai mươi\" }");
}

TEST(VietnameseDateTagger, CombiningAccentIsNotRead)
{
    const ViDateTagger tagger;
    // "ngày" with "a" and a combining grave accent (U+0300): the
    // application sends NFC, and the precomposed form alone is read.
    EXPECT_THAT(proposed(tagger, "nga\u0300y 5-6"), IsEmpty());
    EXPECT_THAT(proposed(tagger, "ng\u00E0y 5-6"), ElementsAre(Span{8, base}));
}

TEST(VietnameseDateTagger, YearsEraAndDecades)
{
    const ViDateTagger tagger;
    EXPECT_THAT(proposed(tagger, "năm 2020"), ElementsAre(Span{5, base}, Span{6, base}, Span{7, base}, Span{8, base}));
    EXPECT_EQ(rendered(tagger, "năm 2020 TCN", 12),
              "date { year: \"hai nghìn hai mươi\" era: \"trước Công nguyên\" }");
    EXPECT_THAT(proposed(tagger, "năm 300 BCE"), Contains(Span{11, base}));
    // "BC" is also found inside "BCE", so the span may end one character earlier.
    EXPECT_THAT(proposed(tagger, "năm 300 BCE"), Contains(Span{10, base}));
    EXPECT_THAT(proposed(tagger, "năm 300 cn"), Not(Contains(Span{10, base})));
    EXPECT_EQ(rendered(tagger, "năm 300 CN", 10), "date { year: \"ba trăm\" era: \"Công nguyên\" }");
    EXPECT_EQ(rendered(tagger, "năm thứ 5 TCN", 13), "date { ordinal: \"năm\" era: \"trước Công nguyên\" }");
    // Decades and bare years with an era fill one text field with finished words instead of year
    // and era fields.
    EXPECT_EQ(rendered(tagger, "1990s", 5), "date { text: \"những năm một nghìn chín trăm chín mươi\" }");
    EXPECT_THAT(proposed(tagger, "1990's"), Contains(Span{6, base}));
    EXPECT_EQ(rendered(tagger, "'90s", 4), "date { text: \"những năm chín mươi\" }");
    EXPECT_EQ(rendered(tagger, "200 TCN", 7), "date { text: \"hai trăm trước Công nguyên\" }");
    // Mixed case is refused, and lower case is accepted per entry: "bc" and "ad" are known, "cn"
    // is not.
    EXPECT_EQ(vi_era_lookup("Tcn"), std::nullopt);
    EXPECT_EQ(vi_era_lookup("Bc"), std::nullopt);
    EXPECT_EQ(vi_era_lookup("cn"), std::nullopt);
    EXPECT_EQ(vi_era_lookup("bc"), "trước Công nguyên");
    EXPECT_EQ(vi_era_lookup("ad"), "sau Công nguyên");
}

TEST(VietnameseDateTagger, NumericDates)
{
    const ViDateTagger tagger;
    // The day may stop after its first digit: end 9 reads the 1st, end 10 the 15th.
    EXPECT_THAT(proposed(tagger, "2020-06-15"), ElementsAre(Span{9, base}, Span{10, base}));
    EXPECT_EQ(rendered(tagger, "2020-06-15", 10),
              "date { year: \"hai nghìn hai mươi\" month: \"sáu\" day: \"mười lăm\" }");
    EXPECT_THAT(proposed(tagger, "15-06-2020"), ElementsAre(Span{10, base}));
    // The same shape with 2005 weighs 100'000 less than with 2020, so the weight depends on the
    // year.
    EXPECT_THAT(proposed(tagger, "15-06-2005"), ElementsAre(Span{10, base - 100'000}));
    // A further digit after the year does not block the date; it is left for the next token.
    EXPECT_THAT(proposed(tagger, "15-06-20201"), ElementsAre(Span{10, base}));
    EXPECT_THAT(proposed(tagger, "x", 1), IsEmpty());
}

} // namespace
} // namespace tavro::normaliser::vi
