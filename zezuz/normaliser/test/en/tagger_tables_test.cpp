// Golden tables of the English taggers: for each input, the token text of
// the span a member proposes in text mode up to the given end, or no span
// there at all. The cases come from the readings each tagger is meant to
// give and from the edges where it must give none.

#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

const SpanCase time_cases[] = {
    {"3:30 pm", "3:30", "time { hours: \"three\" minutes: \"thirty\" }"},
    {"3:30 pm", "3:30 pm", "time { hours: \"three\" minutes: \"thirty\" suffix: \"PM\" }"},
    {"10:05", "10:05", "time { hours: \"ten\" minutes: \"o five\" }"},
    {"7:00", "7:00", "time { hours: \"seven\" }"},
    {"12:00:15", "12:00", "time { hours: \"twelve\" }"},
    {"12:00:15", "12:00:15", "time { hours: \"twelve\" minutes: \"zero\" seconds: \"fifteen\" }"},
    {"9.15 am", "9.15", ""},
    {"9.15 am", "9.15 am", "time { hours: \"nine\" minutes: \"fifteen\" suffix: \"AM\" }"},
    {"3 p.m.", "3 p.m", "time { hours: \"three\" suffix: \"PM\" }"},
    {"3 p.m.", "3 p.m.", "time { hours: \"three\" suffix: \"PM\" }"},
    {"7pm est", "7pm", "time { hours: \"seven\" suffix: \"PM\" }"},
    {"7pm est", "7pm est", "time { hours: \"seven\" suffix: \"PM\" zone: \"EST\" }"},
    {"24:00", "24:00", ""},
    {"24:00", "2", ""},
    {"3:60", "3:60", ""},
    {"3:5", "3:5", ""},
    {"3:00", "3:00", "time { hours: \"three\" }"},
    {"3.30", "3.30", ""},
    {"3.30pm", "3.30pm", "time { hours: \"three\" minutes: \"thirty\" suffix: \"PM\" }"},
    {"3:30EST", "3:30EST", ""},
    {"3:30EST", "3:30", ""},
    {"12:34:56 pm est", "12:34:56 pm est", "time { hours: \"twelve\" minutes: \"thirty four\" seconds: \"fifty six\" suffix: \"PM\" zone: \"EST\" }"},
    {"07:15", "07:15", "time { hours: \"seven\" minutes: \"fifteen\" }"},
    {"3", "3", ""},
};

const SpanCase date_cases[] = {
    {"May 5", "May 5", "date { month: \"may\" day: \"five\" preserve_order: true }"},
    {"May 5th", "May 5th", "date { month: \"may\" day: \"five\" preserve_order: true }"},
    {"May 5th", "May 5", ""},
    {"May 5, 2024", "May 5, 2024", "date { month: \"may\" day: \"five\" year: \", twenty twenty four\" preserve_order: true }"},
    {"May 5th, 2024", "May 5th, 2024", "date { month: \"may\" day: \"five\" year: \", twenty twenty four\" preserve_order: true }"},
    {"May 5,2024", "May 5,2024", "date { month: \"may\" day: \"five\" year: \",twenty twenty four\" preserve_order: true }"},
    {"May 5 2024", "May 5 2024", "date { month: \"may\" day: \"five\" year: \"twenty twenty four\" preserve_order: true }"},
    {"May 2024", "May 2024", "date { month: \"may\" year: \"twenty twenty four\" preserve_order: true }"},
    {"Sept. 5", "Sept. 5", "date { month: \"september\" day: \"five\" preserve_order: true }"},
    {"SEPT 5", "SEPT 5", "date { month: \"september\" day: \"five\" preserve_order: true }"},
    {"sEPT 5", "sEPT 5", ""},
    {"May-5-2024", "May-5-2024", "date { month: \"may\" day: \"five\" year: \"twenty twenty four\" preserve_order: true }"},
    {"May-05-2024", "May-05-2024", ""},
    {"5/7/2024", "5/7/2024", "date { month: \"may\" day: \"seven\" year: \"twenty twenty four\" preserve_order: true }"},
    {"05/07/2024", "05/07/2024", "date { month: \"may\" day: \"seven\" year: \"twenty twenty four\" preserve_order: true }"},
    {"5/7/24", "5/7/24", "date { month: \"may\" day: \"seven\" year: \"twenty four\" preserve_order: true }"},
    {"5/7/05", "5/7/05", "date { month: \"may\" day: \"seven\" year: \"zero five\" preserve_order: true }"},
    {"12/25/2024", "12/25/2024", "date { month: \"december\" day: \"twenty five\" year: \"twenty twenty four\" preserve_order: true }"},
    {"25/12/2024", "25/12/2024", "date { day: \"twenty five\" month: \"december\" year: \"twenty twenty four\" preserve_order: true }"},
    {"05.12.2024", "05.12.2024", "date { month: \"may\" day: \"twelve\" year: \"twenty twenty four\" preserve_order: true }"},
    {"5/7", "5/7", ""},
    {"2024-05-07", "2024-05-07", "date { year: \"twenty twenty four\" month: \"may\" day: \"seven\" }"},
    {"2024-05-07", "2024", "date { year: \"twenty twenty four\" }"},
    {"24.05.07", "24.05.07", "date { day: \"twenty four\" month: \"may\" year: \"zero seven\" preserve_order: true }"},
    {"2024/5/7", "2024/5/7", "date { year: \"twenty twenty four\" month: \"may\" day: \"seven\" }"},
    {"99.05.07", "99.05.07", "date { year: \"ninety nine\" month: \"may\" day: \"seven\" }"},
    {"5 May", "5 May", "date { day: \"five\" month: \"may\" preserve_order: true }"},
    {"5th May 2024", "5th May 2024", "date { day: \"five\" month: \"may\" year: \"twenty twenty four\" preserve_order: true }"},
    {"the 5th May", "the 5th May", "date { day: \"five\" month: \"may\" preserve_order: true }"},
    {"the 5th May, 2024", "the 5th May, 2024", "date { day: \"five\" month: \"may\" year: \", twenty twenty four\" preserve_order: true }"},
    {"the 5th of May", "the 5th of May", ""},
    {"The 5th May", "The 5th May", ""},
    {"1Q24", "1Q24", "date { text: \"first quarter\" year: \"twenty four\" }"},
    {"2H23", "2H23", "date { text: \"second half\" year: \"twenty three\" }"},
    {"3H24", "3H24", ""},
    {"1Q 2024", "1Q 2024", ""},
    {"753 B.C.", "753 B.C.", "date { year: \"seven fifty three BC\" }"},
    {"753 BC", "753 BC", ""},
    {"1066 A.D.", "1066", "date { year: \"ten sixty six\" }"},
    {"1066 A.D.", "1066 A.D.", "date { year: \"ten sixty six AD\" }"},
    {"3000 B.C.", "3000 B.C.", "date { year: \"three thousand BC\" }"},
    {"3000", "3000", ""},
    {"'90s", "'90s", "date { year: \"nineties\" }"},
    {"'10s", "'10s", ""},
    {"'90", "'90", ""},
    {"1905", "1905", "date { year: \"nineteen oh five\" }"},
    {"1900", "1900", "date { year: \"nineteen hundred\" }"},
    {"1990s", "1990s", "date { year: \"nineteen nineties\" }"},
    {"1990 s", "1990 s", "date { year: \"nineteen nineties\" }"},
    {"1910s", "1910s", "date { year: \"nineteen tens\" }"},
    {"2000", "2000", "date { year: \"two thousand\" }"},
    {"2007", "2007", "date { year: \"two thousand seven\" }"},
    {"2000s", "2000s", "date { year: \"two thousands\" }"},
    {"2010", "2010", "date { year: \"twenty ten\" }"},
    {"2010s", "2010s", ""},
    {"12345", "12345", ""},
    {"12 apples", "12", ""},
    {"May 0", "May 0", "date { month: \"may\" day: \"\" preserve_order: true }"},
};

const SpanCase decimal_cases[] = {
    {"1.5", "1.5", "decimal { integer_part: \"one\"  fractional_part: \"five\" }", 1100010},
    {".5", ".5", "decimal {  fractional_part: \"five\" }", 1100000},
    {"123.45", "123.45", "decimal { integer_part: \"one hundred and twenty three\"  fractional_part: \"four five\" }", 1099900},
    {"1.5 million", "1.5", "decimal { integer_part: \"one\"  fractional_part: \"five\" }", 1100010},
    {"1.5 million", "1.5 million", "decimal { integer_part: \"one\"  fractional_part: \"five\"quantity: \"million\" }", 1100010},
    {"1.5million", "1.5", "", 0},
    {"1.5million", "1.5million", "decimal { integer_part: \"one\"  fractional_part: \"five\"quantity: \"million\" }", 1100010},
    {"5 million", "5 million", "decimal { integer_part: \"five\" quantity: \"million\" }", 1100000},
    {"5 thousand", "5 thousand", "", 0},
    {"5k", "5k", "", 0},
    {"1,234.5", "1,234.5", "decimal { integer_part: \"one thousand two hundred and thirty four\"  fractional_part: \"five\" }", 1099900},
    {"1.", "1.", "", 0},
    {"0.5", "0.5", "decimal { integer_part: \"zero\"  fractional_part: \"five\" }", 1100010},
    {"1.50", "1.50", "decimal { integer_part: \"one\"  fractional_part: \"five zero\" }", 1100010},
    {"1.5 billion.", "1.5 billion", "decimal { integer_part: \"one\"  fractional_part: \"five\"quantity: \"billion\" }", 1100010},
    {"-1.5", "-1.5", "decimal { negative: \"true\" integer_part: \"one\"  fractional_part: \"five\" }", 1100010},
    {"2.5 bn", "2.5 bn", "", 0},
    {"1.5 millionaire", "1.5 million", "", 0},
    {"1.5 millionaire", "1.5", "decimal { integer_part: \"one\"  fractional_part: \"five\" }", 1100010},
    {"01.5", "01.5", "", 0},
};

const SpanCase fraction_cases[] = {
    {"3/4", "3/4", "fraction { numerator: \"three\" denominator: \"four\" }"},
    {"1 / 2", "1 / 2", "fraction { numerator: \"one\" denominator: \"two\" }"},
    {"1/4th", "1/4th", "fraction { numerator: \"one\" denominator: \"four\" }"},
    {"½", "½", "fraction { numerator: \"one\" denominator: \"two\" }"},
    {"⅞", "⅞", "fraction { numerator: \"seven\" denominator: \"eight\" }"},
    {"3 1/2", "3 1/2", "fraction { integer_part: \"three\" numerator: \"one\" denominator: \"two\" }"},
    {"3½", "3½", "fraction { integer_part: \"three\" numerator: \"one\" denominator: \"two\" }"},
    {"3 ½", "3 ½", "fraction { integer_part: \"three\" numerator: \"one\" denominator: \"two\" }"},
    {"1,000/3", "1,000/3", "fraction { numerator: \"one thousand\" denominator: \"three\" }"},
    {"1/2/3", "1/2", ""},
    {"01/2", "01/2", ""},
    {"1/02", "1/02", ""},
    {"1/4TH", "1/4TH", "fraction { numerator: \"one\" denominator: \"four\" }"},
    {"1/4Th", "1/4Th", ""},
    {"-1/2", "-1/2", ""},
};

const SpanCase ordinal_cases[] = {
    {"21st", "21st", "ordinal { integer: \"twenty one\" }"},
    {"103rd", "103rd", "ordinal { integer: \"one hundred three\" }"},
    {"1,000th", "1,000th", "ordinal { integer: \"one thousand\" }"},
    {"2ⁿᵈ", "2ⁿᵈ", "ordinal { integer: \"two\" }"},
    {"11st", "11st", ""},
    {"12nd", "12nd", ""},
    {"11th", "11th", "ordinal { integer: \"eleven\" }"},
    {"13th", "13th", "ordinal { integer: \"thirteen\" }"},
    {"111th", "111th", "ordinal { integer: \"one hundred eleven\" }"},
    {"1th", "1th", ""},
    {"22th", "22th", ""},
    {"0th", "0th", "ordinal { integer: \"zero\" }"},
    {"21stcentury", "21st", ""},
    {"1st.", "1st", "ordinal { integer: \"one\" }"},
    {"01st", "01st", ""},
    {"2ND", "2ND", "ordinal { integer: \"two\" }"},
    {"2Nd", "2Nd", ""},
    {"1,1st", "1,1st", ""},
};

const SpanCase range_cases[] = {
    {"1990-1995", "1990-1995", "name: \"nineteen\u00A0ninety\u00A0to\u00A0nineteen\u00A0ninety\u00A0five\""},
    {"1990-95", "1990-95", "name: \"nineteen\u00A0ninety\u00A0to\u00A0ninety\u00A0five\""},
    {"1990 - 95", "1990 - 95", "name: \"nineteen\u00A0ninety\u00A0to\u00A0ninety\u00A0five\""},
    {"1990s-2000s", "1990s-2000s", "name: \"nineteen\u00A0nineties\u00A0to\u00A0two\u00A0thousands\""},
    {"1980-90s", "1980-90s", "name: \"nineteen\u00A0eighty\u00A0to\u00A0nineties\""},
    {"1+2+3", "1+2", ""},
    {"1+2", "1+2", "name: \"one\u00A0plus\u00A0two\""},
    {"1+2+3", "1+2+3", "name: \"one\u00A0plus\u00A0two\u00A0plus\u00A0three\""},
    {"1 + 2 + 3", "1 + 2 + 3", "name: \"one\u00A0plus\u00A0two\u00A0plus\u00A0three\""},
    {"1 +2", "1 +2", ""},
    {"1+2 + 3", "1+2 + 3", ""},
    {"1...5", "1...5", "name: \"one\u00A0...\u00A0five\""},
    {"1 ... 5", "1 ... 5", "name: \"one\u00A0...\u00A0five\""},
    {"1..5", "1..5", ""},
    {"~10", "~10", "name: \"approximately\u00A0ten\""},
    {"~10:30", "~10:30", "name: \"approximately\u00A0ten\u00A0thirty\""},
    {"~ 10", "~ 10", ""},
    {"mid-90s", "mid-90s", "name: \"mid\u00A0nineties\""},
    {"mid-1990s", "mid-1990s", "name: \"mid\u00A0nineteen\u00A0nineties\""},
    {"10:00-11:30", "10:00-11:30", "name: \"ten\u00A0o'clock\u00A0to\u00A0eleven\u00A0thirty\""},
    {"5-10", "5-10", ""},
};

const SpanCase measure_cases[] = {
    {"5 kg", "5 kg", "measure { cardinal { integer: \"five\" } units: \"kilograms\" }"},
    {"1 kg", "1 kg", "measure { cardinal { integer: \"one\" } units: \"kilogram\" }"},
    {"-5 kg", "-5 kg", "measure { cardinal { negative: \"true\" integer: \"five\" } units: \"kilograms\" }"},
    {"5 Kg", "5 Kg", "measure { cardinal { integer: \"five\" } units: \"kilograms\" }"},
    {"5 KW", "5 KW", "measure { cardinal { integer: \"five\" } units: \"kilowatts\" }"},
    {"5 kG", "5 kG", ""},
    {"5 M", "5 M", ""},
    {"5 tb", "5 tb", "measure { cardinal { integer: \"five\" } units: \"terabytes\" }"},
    {"60 km/h", "60 km/h", "measure { cardinal { integer: \"sixty\" } units: \"kilometers\u00A0per\u00A0H\" }"},
    {"60 km / h", "60 km / h", "measure { cardinal { integer: \"sixty\" } units: \"kilometers\u00A0per\u00A0H\" }"},
    {"60 km /h", "60 km /h", "measure { cardinal { integer: \"sixty\" } units: \"kilometers\u00A0per\u00A0H\" }"},
    {"60 km/ h", "60 km/ h", "measure { cardinal { integer: \"sixty\" } units: \"kilometers\u00A0per\u00A0H\" }"},
    {"5 kg/xyz", "5 kg", ""},
    {"5 kgx", "5 kg", ""},
    {"20 °C", "20 °C", "measure { cardinal { integer: \"twenty\" } units: \"degrees\u00A0Celsius\" }"},
    {"20 ℃", "20 ℃", "measure { cardinal { integer: \"twenty\" } units: \"degrees\u00A0Celsius\" }"},
    {"5-10 kg", "5-10 kg", "measure { cardinal { integer: \"five to ten\" } units: \"kilograms\" }"},
    {"2 x 4 m", "2 x 4 m", "measure { cardinal { integer: \"two by four\" } units: \"M\" }"},
    {"2x4 m", "2x4 m", "measure { cardinal { integer: \"two by four\" } units: \"M\" }"},
    {"3 * 4 m", "3 * 4 m", "measure { cardinal { integer: \"three times four\" } units: \"M\" }"},
    {"2.5 km", "2.5 km", "measure { decimal { integer_part: \"two\"  fractional_part: \"five\" } units: \"kilometers\" }"},
    {"2.5 km/h", "2.5 km/h", "measure { decimal { integer_part: \"two\"  fractional_part: \"five\" } units: \"kilometers\u00A0per\u00A0H\" }"},
    {"1.5 million km", "1.5 million km", "measure { decimal { integer_part: \"one\"  fractional_part: \"five\"quantity: \"million\" } units: \"kilometers\" }"},
    {"-2.5 km", "-2.5 km", "measure { decimal { negative: \"true\" integer_part: \"two\"  fractional_part: \"five\" } units: \"kilometers\" }"},
    {"101.1 FM", "101.1 FM", "measure { decimal { integer_part: \"one hundred and one\"  fractional_part: \"one\" } units: \"FM\" }"},
    {"101.1 fm", "101.1 fm", ""},
    {"2.5-fold", "2.5-fold", "measure { decimal { integer_part: \"two\"  fractional_part: \"five\" } units: \"fold\" }"},
    {"2.5-fold", "2.5-fo", ""},
    {"3-fold", "3-fold", "measure { decimal { integer_part: \"three\"  } units: \"fold\" }"},
    {"1.5x", "1.5x", "measure { decimal { integer_part: \"one\"  fractional_part: \"five\" } units: \"x\" }"},
    {"-5 AM", "-5 AM", ""},
    {"-3-fold", "-3-fold", ""},
    {"-2x", "-2x", ""},
    {"-/kg", "-/kg", ""},
    {"3 1/2 mi", "3 1/2 mi", "measure { fraction { integer_part: \"three\" numerator: \"one\" denominator: \"two\" } units: \"miles\" }"},
    {"/kg", "/kg", "measure { cardinal { integer: \"-\" } units: \"per\u00A0kilogram\" preserve_order: true }"},
    {"per kg", "per kg", "measure { cardinal { integer: \"-\" } units: \"per\u00A0kilogram\" preserve_order: true }"},
    {"per hour", "per hour", ""},
    {"COVID-19", "COVID-19", "measure { units: \"COVID-\" decimal { integer_part: \"nineteen\"  } preserve_order: true }"},
    {"COVID-19.5", "COVID-19.5", "measure { units: \"COVID-\" decimal { integer_part: \"nineteen\"  fractional_part: \"five\" } preserve_order: true }"},
};

const SpanCase money_cases[] = {
    {"$1", "$1", "money { currency_maj: \"dollar\" integer_part: \"one\" }", 1100000},
    {"$5 ", "$5", "money { currency_maj: \"dollars\" integer_part: \"five\" }", 1100010},
    {"$1,000", "$1", "money { currency_maj: \"dollar\" integer_part: \"one\" }", 0},
    {"$1,000", "$1,000", "money { currency_maj: \"dollars\" integer_part: \"one thousand\" }", 0},
    {"$5.0", "$5.0", "money { currency_maj: \"dollars\" integer_part: \"five\" }", 0},
    {"$5.00", "$5.00", "money { currency_maj: \"dollars\" integer_part: \"five\" }", 1100010},
    {"$5.25", "$5.25", "money { integer_part: \"five\" currency_maj: \"dollars\" fractional_part: \"twenty five\"  currency_min: \"cents\" preserve_order: true }", 1099910},
    {"$5.2", "$5.2", "money { integer_part: \"five\" currency_maj: \"dollars\" fractional_part: \"twenty\"  currency_min: \"cents\" preserve_order: true }", 0},
    {"$1.01", "$1.01", "money { integer_part: \"one\" currency_maj: \"dollar\" fractional_part: \"one\"  currency_min: \"cent\" preserve_order: true }", 0},
    {"£0.50", "£0.50", "money { fractional_part: \"fifty\"  currency_min: \"pence\" preserve_order: true }", 0},
    {"£.5", "£.5", "money { fractional_part: \"fifty\"  currency_min: \"pence\" preserve_order: true }", 0},
    {"$12.995", "$12.995", "money { currency_maj: \"dollars\" integer_part: \"twelve\"  fractional_part: \"nine nine five\" }", 0},
    {"$.255", "$.255", "money { currency_maj: \"dollars\"  fractional_part: \"two five five\" }", 0},
    {"US$3", "US$3", "money { currency_maj: \"us\u00A0dollars\" integer_part: \"three\" }", 0},
    {"hk$5.25", "hk$5", "money { currency_maj: \"hong\u00A0kong\u00A0dollars\" integer_part: \"five\" }", 0},
    {"hk$5.25", "hk$5.25", "", 0},
    {"¥1.50", "¥1.50", "", 0},
    {"$2.5bn", "$2.5bn", "money { currency_maj: \"dollars\" integer_part: \"two\"  fractional_part: \"five\"quantity: \"billion\" }", 0},
    {"$5 million", "$5 million", "money { currency_maj: \"dollars\" integer_part: \"five\" quantity: \"million\" }", 0},
    {"$5 thousand", "$5 thousand", "", 0},
    {"$15/hr", "$15/hr", "money { currency_maj: \"dollars\" integer_part: \"fifteen\" morphosyntactic_features: \"per hour\" }", 0},
    {"$15/sq ft", "$15/sq ft", "money { currency_maj: \"dollars\" integer_part: \"fifteen\" morphosyntactic_features: \"per square foot\" }", 0},
    {"$15 /hr", "$15 /hr", "", 0},
    {"$5x", "$5", "", 0},
};

const SpanCase money_range_cases[] = {
    {"$5-$10", "$5-$10", "money { currency_maj: \"dollars\" integer_part: \"five\" } } tokens { name: \"to\" } tokens { money { currency_maj: \"dollars\" integer_part: \"ten\" }", 1100020},
    {"$5.25-$10", "$5.25-$10", "money { integer_part: \"five\" currency_maj: \"dollars\" fractional_part: \"twenty five\"  currency_min: \"cents\" preserve_order: true } } tokens { name: \"to\" } tokens { money { currency_maj: \"dollars\" integer_part: \"ten\" }"},
    {"$5 - $10", "$5 - $10", ""},
    {"5-$10", "5-$10", ""},
};
TEST(TaggerTables, TimeReadsClockTimesWithSuffixAndZone)
{
    check_table(time_member, time_cases);
}

TEST(TaggerTables, DateReadsTheSixForms)
{
    check_table(date_member, date_cases);
}

TEST(TaggerTables, DecimalReadsPointsAndMagnitudesWithTheirCosts)
{
    check_table(decimal_member, decimal_cases);
}

TEST(TaggerTables, FractionReadsSlashesSignsAndMixedNumbers)
{
    check_table(fraction_member, fraction_cases);
}

TEST(TaggerTables, OrdinalSuffixMustAgreeWithTheLastDigits)
{
    check_table(ordinal_member, ordinal_cases);
}

TEST(TaggerTables, RangeHandsOnSpokenText)
{
    check_table(range_member, range_cases);
}

TEST(TaggerTables, MeasureReadsNumbersWithUnits)
{
    check_table(measure_member, measure_cases);
}

TEST(TaggerTables, MoneyReadsAmountsCentsMagnitudesAndPerUnits)
{
    check_table(money_member, money_cases);
}

TEST(TaggerTables, MoneyRangeJoinsTwoAmountsWithTo)
{
    check_table(money_range_member, money_range_cases);
}

// A suffix written with a final "." gives the plain spoken form first.
TEST(TaggerTables, TimeSuffixWithAPeriodGivesBothSpokenForms)
{
    const CodePoints chars = to_code_points("3 p.m.");
    std::vector<std::string> texts;
    for (const SpanCandidate& s : member_spans(member(time_member), chars, 0, false))
        if (s.end == chars.size())
            texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"time { hours: \"three\" suffix: \"PM\" }",
                                                "time { hours: \"three\" suffix: \"PM.\" }"}));
}

// A long sum does not start a chain to its end from every term: a chain
// stops after 32 terms.
TEST(TaggerTables, RangeSumChainsStopAfterThirtyTwoTerms)
{
    std::string sum = "1";
    for (int i = 0; i < 39; ++i)
        sum += " + 1";
    const CodePoints chars = to_code_points(sum);
    std::uint32_t last = 0;
    for (const SpanCandidate& s : member_spans(member(range_member), chars, 0, false))
        last = std::max(last, s.end);
    EXPECT_EQ(last, 31u * 4 + 1);
}

// The wanted end narrows a member to spans of that end.
TEST(TaggerTables, WantedEndKeepsOnlyThatEnd)
{
    const CodePoints chars = to_code_points("$5.25 now");
    std::vector<SpanCandidate> out;
    {
        const TaggingModeScope narrowed(false, 2, 0);
        member(money_member).propose(chars, 0, out);
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].end, 2u);
    EXPECT_EQ(out[0].text, "money { currency_maj: \"dollars\" integer_part: \"five\" }");
}

} // namespace
} // namespace tavro::normaliser::en::test
