// The Odia readers one by one, on the cases their rules turn on: number
// words, digit groups and decimals, fractions, measures and money, times
// and years, whole words, electronic forms, the number kinds, and the
// texts the tagger writes for candidates it proposes without. Whole spans,
// their weights and ranks are in the golden tables (readers.tsv,
// sentences.tsv).

#include "lang/common/reading_sink.h"
#include "lang/or/datetime.h"
#include "lang/or/electronic.h"
#include "lang/or/fractions.h"
#include "lang/or/lexical.h"
#include "lang/or/measure_money.h"
#include "lang/or/or_language.h"
#include "lang/or/number_kinds.h"
#include "lang/or/numbers.h"
#include "lang/or/tagger.h"
#include "lang/or/walk_bounds.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/reader_cases.h"
#include "support/written_candidates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::odia {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using testing::expect_cases;

// Turns each plain space into a no-break space, the form in which several words stand in one name
// field.
std::string spaced(std::string_view words)
{
    std::string out(words);
    // The search resumes at the place just replaced. That cannot loop, because neither of the two
    // bytes of U+00A0 in UTF-8 equals a plain space.
    for (std::size_t at = out.find(' '); at != std::string::npos; at = out.find(' ', at))
        out.replace(at, 1, "\u00A0");
    return out;
}

TEST(OdiaNumberWords, ReadIntegersOfOneToThirteenDigits)
{
    // The largest number shows the grouping: two digits each for five scales down to the
    // thousands, then three digits for hundreds and the rest, thirteen in all. So 12345678 splits
    // into 1, 23, 45, 6 and 78. ASCII and Odia digits may be mixed within one number, and a
    // leading zero is refused unless the number is zero itself.
    expect_cases(or_number_words, {
                                      {"0", "ଶୂନ୍ୟ"},
                                      {"00", std::nullopt},
                                      {"05", std::nullopt},
                                      {"", std::nullopt},
                                      {"9999999999999", "ନିଆଁନବେ ଖରବ ନିଆଁନବେ ଅରବ ନିଆଁନବେ କୋଟି ନିଆଁନବେ ଲକ୍ଷ ନିଆଁନବେ ହଜାର ନଅ ଶହ ନିଆଁନବେ"},
                                      {"10000000000000", std::nullopt},
                                      {"୧୨", "ବାର"},
                                      {"1୨", "ବାର"},
                                      {"100", "ଶହେ"},
                                      {"200", "ଦୁଇ ଶହ"},
                                      {"12345678", "ଏକ କୋଟି ତେଇଶ ଲକ୍ଷ ପଞ୍ଚଚାଳିଶ ହଜାର ଛଅ ଶହ ଅଠସତୁରୀ"},
                                      {"100100", "ଏକ ଲକ୍ଷ ଶହେ"},
                                      {"12a", std::nullopt},
                                  });
}

TEST(OdiaNumberWords, WriteTheLongHundredOnlyWhenAsked)
{
    // The writer appends to a string it is given, so the lambda starts each case with an empty
    // one.
    const auto write = [](std::uint64_t n, bool long_hundred) {
        std::string out;
        or_write_number_words(out, n, " ", long_hundred);
        return out;
    };
    EXPECT_EQ(write(1000, false), "ଏକ ହଜାର");
    EXPECT_EQ(write(100000, false), "ଏକ ଲକ୍ଷ");
    // The flag chooses between two ways to say one hundred, "ଏକ ଶହ" when it is set and "ଶହେ" when
    // it is not. It also reaches a hundred that follows a thousand, as in 1100 below.
    EXPECT_EQ(write(101, true), "ଏକ ଶହ ଏକ");
    EXPECT_EQ(write(100, true), "ଏକ ଶହ");
    EXPECT_EQ(write(100, false), "ଶହେ");
    EXPECT_EQ(write(1100, true), "ଏକ ହଜାର ଏକ ଶହ");
}

TEST(OdiaNumberWords, ReadDigitsAndDigitGroups)
{
    expect_cases(or_digit_words, {{"2024", "ଦୁଇ ଶୂନ୍ୟ ଦୁଇ ଚାରି"}, {"20a4", std::nullopt}, {"", std::nullopt}});
    // Two groupings are accepted, threes throughout or twos before a last three, so "1,234,567"
    // and "12,34,567" both give 1234567. "123,45,678" fits neither, since a head of three cannot
    // precede a group of two. A number without separators gives std::nullopt and not itself, so a
    // caller has to handle plain digits separately.
    expect_cases(or_strip_digit_groups, {
                                            {"1,234,567", "1234567"},
                                            {"12,34,567", "1234567"},
                                            {"1 234", "1234"},
                                            {"1,234 567", "1234567"},
                                            {"1234", std::nullopt},
                                            {"1,23,4567", std::nullopt},
                                            {"123,45,678", std::nullopt},
                                            {"01,234", std::nullopt},
                                            {"1,234,", std::nullopt},
                                            {"1,,234", std::nullopt},
                                        });
}

TEST(OdiaNumberWords, ReadDecimalsAndScaleSuffixes)
{
    // A text needs a decimal part or a scale to be read here, so "25" is refused. A comma before
    // three digits is a group separator and before one digit a decimal mark: "1,500" is refused
    // and "1,5" is read. An absent whole part is spoken as zero after a minus, but refused after
    // "~".
    expect_cases(or_decimal_words, {
                                       {"3.14", "ତିନି ଦଶମିକ ଏକ ଚାରି"},
                                       {"~2.5k", "ପ୍ରାୟ ଦୁଇ ଦଶମିକ ପାଞ୍ଚ ହଜାର"},
                                       {"5 କୋଟି", "ପାଞ୍ଚ କୋଟି"},
                                       {"-.5", "ଋଣ ଶୂନ୍ୟ ଦଶମିକ ପାଞ୍ଚ"},
                                       {"±1.5M", "ପ୍ଲସ୍ ମାଇନସ୍ ଏକ ଦଶମିକ ପାଞ୍ଚ ମିଲିଅନ୍"},
                                       {"2 ମିଲିୟନ", "ଦୁଇ ମିଲିଅନ୍"},
                                       {"25", std::nullopt},
                                       {"1,250", std::nullopt},
                                       {"5.", std::nullopt},
                                       {"~.5", std::nullopt},
                                       {"1,5", "ଏକ ଦଶମିକ ପାଞ୍ଚ"},
                                       {"1,500", std::nullopt},
                                   });
}

TEST(OdiaNumberWords, CollectSignedReadingsOnce)
{
    EXPECT_THAT(or_signed_number_readings("-5"), ElementsAre("ଋଣ ପାଞ୍ଚ"));
    // ElementsAre fixes the order as well as the contents. The special words for two and a half
    // come first, then the forms built from the whole number and the fraction.
    EXPECT_THAT(or_number_readings("2 1/2"),
                ElementsAre("ଅଢ଼େଇ", "ସାଢ଼େ ଦୁଇ", "ଦୁଇ ପୂର୍ଣ୍ଣ ଅଧା", "ଦୁଇ ପୂର୍ଣ୍ଣ ଏକ ଦ୍ୱିତୀୟାଂଶ"));
    EXPECT_THAT(or_number_readings("1 234"), ElementsAre("ଏକ ହଜାର ଦୁଇ ଶହ ଚଉତିରିଶ"));
}

TEST(OdiaFractions, ReadCountingFormsCommonFractionsAndMixedNumbers)
{
    struct Row {
        std::string_view text;
        std::vector<std::string> readings;
    };
    // A half above two has one form, the word for a half and the whole number. Three quarters is
    // said as a quarter less than the next number, so 3¾ names four and 9¾ names ten; 10¾, which
    // would need eleven, has no reading, although 12¼ does. Tenths are read and elevenths are not.
    // A minus goes before each reading.
    const Row rows[] = {
        {"1½", {"ଦେଢ଼", "ସାଢ଼େ ଏକ"}},
        {"2½", {"ଅଢ଼େଇ", "ସାଢ଼େ ଦୁଇ"}},
        {"7½", {"ସାଢ଼େ ସାତ"}},
        {"3¾", {"ପୌଣେ ଚାରି"}},
        {"9¾", {"ପୌଣେ ଦଶ"}},
        {"10¾", {}},
        {"4¼", {"ସୱା ଚାରି"}},
        {"12¼", {"ସୱା ବାର"}},
        {"2 1/2", {"ଅଢ଼େଇ", "ସାଢ଼େ ଦୁଇ", "ଦୁଇ ପୂର୍ଣ୍ଣ ଅଧା", "ଦୁଇ ପୂର୍ଣ୍ଣ ଏକ ଦ୍ୱିତୀୟାଂଶ"}},
        {"5/6", {"ପାଞ୍ଚ ଷଷ୍ଠାଂଶ"}},
        {"1/10", {"ଏକ ଦଶମାଂଶ"}},
        {"1/2", {"ଅଧା", "ଏକ ଦ୍ୱିତୀୟାଂଶ"}},
        {"୧/୨", {"ଅଧା", "ଏକ ଦ୍ୱିତୀୟାଂଶ"}},
        {"3/11", {}},
        {"1/1", {}},
        {"-1/2", {"ଋଣ ଅଧା", "ଋଣ ଏକ ଦ୍ୱିତୀୟାଂଶ"}},
        {"⅛", {"ଏକ ଅଷ୍ଟମାଂଶ"}},
        {"1/8", {"ଏକ ଅଷ୍ଟମାଂଶ"}},
        {"⅜", {}},
    };
    for (const Row& row : rows)
        EXPECT_THAT(or_fraction_readings(row.text), ElementsAreArray(row.readings)) << row.text;
}

TEST(OdiaMeasuresAndMoney, SplitRanges)
{
    using Splits = std::vector<std::pair<std::string_view, std::string_view>>;
    EXPECT_EQ(or_range_splits("10-20"), (Splits{{"10", "20"}}));
    EXPECT_EQ(or_range_splits("-5"), Splits{});
    // Each separator gives its own split, taken from left to right, with the spaces around it
    // trimmed. The splitter does not choose: whether "2 - 3" or "3 to 4" makes sense as a side is
    // left to the caller. The leading minus of "-5" above is a sign and splits nothing.
    EXPECT_EQ(or_range_splits("2 - 3 to 4"), (Splits{{"2", "3 to 4"}, {"2 - 3", "4"}}));
}

TEST(OdiaMeasuresAndMoney, ReadUnitsLongestFirst)
{
    // Both units at the end of the text are tried, the longer first. Taking "km" leaves 5, five
    // kilometres; taking "m" leaves "5k", and k stands for a thousand, so five thousand metres
    // comes second.
    EXPECT_THAT(or_measure_readings("5km"), ElementsAre("ପାଞ୍ଚ କିଲୋମିଟର", "ପାଞ୍ଚ ହଜାର ମିଟର"));
    EXPECT_EQ(or_measure_readings("5 km").front(), "ପାଞ୍ଚ କିଲୋମିଟର");
    EXPECT_EQ(or_measure_readings("20 °C").front(), "କୋଡ଼ିଏ ଡିଗ୍ରୀ ସେଲସିୟସ୍");
    // A unit without an amount has no reading.
    EXPECT_THAT(or_measure_readings("km"), IsEmpty());
    EXPECT_THAT(or_measure_readings(""), IsEmpty());
    EXPECT_EQ(or_unit_rows().size(), 71u);
    EXPECT_EQ(or_currency_rows().size(), 44u);
}

TEST(OdiaMeasuresAndMoney, ReadAmountsWithMinorUnitsAndScales)
{
    // With a zero whole part the minor unit may be spoken alone, and that reading comes before the
    // one that says zero of the major unit.
    EXPECT_THAT(or_money_amount_readings("0.50", "ଡଲାର୍", "ସେଣ୍ଟ"),
                ElementsAre("ପଚାଶ ସେଣ୍ଟ", "ଶୂନ୍ୟ ଡଲାର୍ ପଚାଶ ସେଣ୍ଟ"));
    // One digit after the point is not read as a minor amount, so "1.5" has no reading here. With
    // a scale, as in "$2.5M" below, the same shape is read as a decimal number of the major unit.
    EXPECT_THAT(or_money_amount_readings("1.5", "ଡଲାର୍", "ସେଣ୍ଟ"), IsEmpty());
    EXPECT_THAT(or_money_amount_readings("2k", "ଡଲାର୍", "ସେଣ୍ଟ"), ElementsAre("ଦୁଇ ହଜାର ଡଲାର୍"));
    EXPECT_THAT(or_money_readings("Rs.500"), ElementsAre("ପାଞ୍ଚ ଶହ ଟଙ୍କା"));
    EXPECT_THAT(or_money_readings("₹500"), ElementsAre("ପାଞ୍ଚ ଶହ ଟଙ୍କା"));
    EXPECT_THAT(or_money_readings("$1.50"), ElementsAre("ଏକ ଡଲାର୍ ପଚାଶ ସେଣ୍ଟ"));
    EXPECT_THAT(or_money_readings("50¢"), ElementsAre("ପଚାଶ ସେଣ୍ଟ"));
    // Sign, symbol, amount and rate are all parts of one span, and the currency is spoken after
    // the amount though it is written before it.
    EXPECT_THAT(or_money_readings("-€5/day"), ElementsAre("ଋଣ ପାଞ୍ଚ ୟୁରୋ ପ୍ରତି ଦିନ"));
    EXPECT_THAT(or_money_readings("5 USD"), ElementsAre("ପାଞ୍ଚ ଡଲାର୍"));
    EXPECT_THAT(or_money_readings("$2.5M"), ElementsAre("ଦୁଇ ଦଶମିକ ପାଞ୍ଚ ମିଲିଅନ୍ ଡଲାର୍"));
}

TEST(OdiaMeasuresAndMoney, ReadRangesDimensionsAndSigns)
{
    EXPECT_THAT(or_money_candidate_readings("$5-$10"), ElementsAre("ପାଞ୍ଚ ଡଲାର୍ ରୁ ଦଶ ଡଲାର୍"));
    const OrReadings approximate = or_measure_candidate_readings("~5 km");
    // front() on an empty vector is undefined, so the test has to stop here if there is no
    // reading.
    ASSERT_FALSE(approximate.empty());
    EXPECT_EQ(approximate.front(), "ପ୍ରାୟ ପାଞ୍ଚ କିଲୋମିଟର");
    const OrReadings range = or_measure_candidate_readings("5-10 km");
    // The unit is spoken once, after the second number. Only the presence of this reading is
    // required, so others may stand beside it in any order.
    EXPECT_NE(std::find(range.begin(), range.end(), "ପାଞ୍ଚ ରୁ ଦଶ କିଲୋମିଟର"), range.end());
    for (const std::string_view dimension : {"2×3", "2x3", "2 × 3"})
        EXPECT_THAT(or_measure_candidate_readings(dimension), ElementsAre("ଦୁଇ ବାଇ ତିନି")) << dimension;
    EXPECT_THAT(or_measure_candidate_readings("2×"), IsEmpty());
}

TEST(OdiaTimes, ParseSmallNumbersAndYears)
{
    struct Small {
        std::string_view text;
        unsigned max;
        bool zero;
        bool accepted;
    };
    // Length and value are checked apart: "007" is worth seven but has three digits, and "24" has
    // two but exceeds the maximum. The third member says whether zero itself is allowed, which "0"
    // with false shows.
    for (const Small& s : {Small{"7", 23, true, true}, Small{"07", 23, true, true}, Small{"007", 23, true, false},
                           Small{"0", 23, false, false}, Small{"24", 23, true, false}, Small{"୧୫", 23, true, true}})
        EXPECT_EQ(or_parse_small_number(s.text, s.max, s.zero).accepted, s.accepted) << s.text;
    EXPECT_EQ(or_parse_small_number("୧୫", 23, true).value, 15u);

    struct Year {
        std::string_view text;
        std::optional<std::string_view> words;
        std::int64_t adjustment;
    };
    // 1984 and 1900 are counted in hundreds, "nineteen hundred", and carry an adjustment of
    // -10000; 2024 is read as a plain number and carries none. A leading zero refuses the year.
    for (const Year& y : {Year{"1984", "ଉନିଶ ଶହ ଚଉରାଶୀ", -10000}, Year{"1900", "ଉନିଶ ଶହ", -10000},
                          Year{"2024", "ଦୁଇ ହଜାର ଚଉବିଶ", 0}, Year{"0984", std::nullopt, 0}, Year{"19a4", std::nullopt, 0}}) {
        const auto got = or_year_words(y.text);
        // Once both sides are known to agree on having a value, testing got alone is enough to
        // dereference y.words as well.
        ASSERT_EQ(got.has_value(), y.words.has_value()) << y.text;
        if (got) {
            EXPECT_EQ(got->words, *y.words);
            EXPECT_EQ(got->adjustment, y.adjustment);
        }
    }
}

TEST(OdiaTimes, AcceptClockTimesAndWriteTheirWords)
{
    // One minute digit is accepted in "9:5" but not in "9:0". The zone must be in capitals and end
    // the text.
    for (const std::string_view time : {"9:05", "23:59", "00:00", "9:5", "10:30 UTC", "10:30 IST"})
        EXPECT_TRUE(or_is_time(time, false)) << time;
    for (const std::string_view time : {"9:0", "24:00", "10:30 utc", "10:30 UTC+1", "10", "10:30:15"})
        EXPECT_FALSE(or_is_time(time, false)) << time;
    // Seconds are accepted only when the flag asks for them; the same text is refused above with
    // false.
    EXPECT_TRUE(or_is_time("10:30:15", true));

    const auto words = [](std::string_view text) {
        std::string out;
        or_write_time_words(out, text);
        return out;
    };
    // The words are joined by no-break spaces, so the expected text goes through spaced(). Minutes
    // of zero are left out, and the words for minute and second appear only when seconds are
    // written.
    EXPECT_EQ(words("10:30"), spaced("ଦଶଟା ତିରିଶ"));
    EXPECT_EQ(words("10:00"), "ଦଶଟା");
    EXPECT_EQ(words("10:30:15"), spaced("ଦଶଟା ତିରିଶ ମିନିଟ୍ ପନ୍ଦର ସେକେଣ୍ଡ"));
    EXPECT_EQ(words("0:15 GMT"), spaced("ଶୂନ୍ୟଟା ପନ୍ଦର ଜି ଏମ୍ ଟି"));
}

TEST(OdiaTimes, RecogniseTimeRanges)
{
    for (const std::string_view span : {"10:30", "10:30:15 IST", "10:30-11:45", "10:30 – 11:45", "10:30 to 11:45"})
        EXPECT_TRUE(or_is_time_span(span)) << span;
    // Seconds are allowed in a single time, as in "10:30:15 IST" above, but not in a time that
    // begins a range.
    EXPECT_FALSE(or_is_time_span("10:30:15-11:00"));
    // The dash and the word "to" are both spoken as "ରୁ" between the two times.
    EXPECT_EQ(or_time_span_words("10:30-11:45"), spaced("ଦଶଟା ତିରିଶ ରୁ ଏଗାରଟା ପଞ୍ଚଚାଳିଶ"));
    EXPECT_EQ(or_time_span_words("9:00 to 10:00"), spaced("ନଅଟା ରୁ ଦଶଟା"));
}

TEST(OdiaDates, ReadNumericDatesMonthNamesErasDecadesAndYearRanges)
{
    struct Row {
        std::string_view span;
        std::vector<std::pair<std::string, std::int64_t>> spoken;
    };
    // Adjustments add up: "1990-1995" holds two years counted in hundreds, -10000 each, and gives
    // -20000. The year after a month name is read as a plain number with no adjustment, unlike the
    // same year in "15/08/1947". A field that mixes the two digit scripts, "0୮", refuses the date,
    // and a decade must end in zero, so "1995s" is not read.
    const Row rows[] = {
        {"15/08/1947", {{"ପନ୍ଦର ଅଗଷ୍ଟ ଉନିଶ ଶହ ସତଚାଳିଶ", -10000}}},
        {"୧୫/୦୮/୧୯୪୭", {{"ପନ୍ଦର ଅଗଷ୍ଟ ଉନିଶ ଶହ ସତଚାଳିଶ", -10000}}},
        {"15.08.47", {{"ପନ୍ଦର ଅଗଷ୍ଟ ସତଚାଳିଶ", 0}}},
        {"15/0୮/1947", {}},
        {"32/01/2000", {}},
        {"15/13/2000", {}},
        {"15 ଅଗଷ୍ଟ", {{"ପନ୍ଦର ଅଗଷ୍ଟ", 0}}},
        {"15 ଅଗଷ୍ଟ 1947", {{"ପନ୍ଦର ଅଗଷ୍ଟ ଏକ ହଜାର ନଅ ଶହ ସତଚାଳିଶ", 0}}},
        {"ଅଗଷ୍ଟ 15", {}},
        {"500 BC", {{"ଖ୍ରୀଷ୍ଟପୂର୍ବ ପାଞ୍ଚ ଶହ", 0}}},
        {"500 BCE", {{"ଖ୍ରୀଷ୍ଟପୂର୍ବ ପାଞ୍ଚ ଶହ", 0}}},
        {"1990s", {{"ଉନିଶ ଶହ ନବେ ଦଶକ", -10000}}},
        {"1990 ର ଦଶକ", {{"ଉନିଶ ଶହ ନବେ ଦଶକ", -10000}}},
        {"'90s", {{"ନବେ ଦଶକ", 0}}},
        {"1995s", {}},
        {"1990-1995", {{"ଉନିଶ ଶହ ନବେ ରୁ ଉନିଶ ଶହ ପଞ୍ଚାନବେ", -20000}}},
        {"1990-95", {}},
    };
    for (const Row& row : rows) {
        std::vector<std::pair<std::string, std::int64_t>> got;
        // Only spoken readings are collected, so an empty row means that none was spoken; it does
        // not rule out a structured one.
        for (const OrDateReading& reading : or_date_readings(row.span))
            if (!reading.structured)
                got.emplace_back(reading.text, reading.adjustment);
        EXPECT_EQ(got, row.spoken) << row.span;
    }
    // A date written year first gives its parts in separate fields instead of one text. The
    // assertion on the size guards the indexing below.
    const auto structured = or_date_readings("2024-01-15");
    ASSERT_EQ(structured.size(), 1u);
    EXPECT_TRUE(structured[0].structured);
    EXPECT_EQ(structured[0].year, "ଦୁଇ ହଜାର ଚଉବିଶ");
    EXPECT_EQ(structured[0].month, "ଜାନୁଆରୀ");
    EXPECT_EQ(structured[0].day, "ପନ୍ଦର");
}

std::optional<std::string> abbreviation(std::string_view text)
{
    // Copies the found word into a std::string, so that the result has the type the case table
    // compares.
    const auto words = or_abbreviation_word(text);
    return words ? std::optional<std::string>(*words) : std::nullopt;
}

std::optional<std::string> roman_value(std::string_view text)
{
    // Writes the value in decimal, so that numbers can share the table form used for words.
    const auto value = or_roman_value(text);
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

TEST(OdiaWholeWords, ReadAbbreviationsRomanNumeralsAndWebNames)
{
    // The whole text must match: a trailing space refuses "Dr. ", and "dr." fails on case. The one
    // dot leader, U+2024, is taken like a full stop.
    expect_cases(abbreviation, {{"Dr.", "ଡକ୍ଟର"},
                                {"Dr", "ଡକ୍ଟର"},
                                {"dr.", std::nullopt},
                                {"ଡ.", "ଡକ୍ଟର"},
                                {"ଡ\u2024", "ଡକ୍ଟର"},
                                {"©", "କପିରାଇଟ୍"},
                                {"&", "ଏବଂ"},
                                {"Dr. ", std::nullopt}});
    // A well-formed numeral is not enough: XXX, XL, LXXX and XC have values, but XXXIV and XLV
    // have none. Lower case and four equal letters in a row are refused.
    expect_cases(roman_value, {{"XIV", "14"},
                               {"XXX", "30"},
                               {"XL", "40"},
                               {"XC", "90"},
                               {"LXXX", "80"},
                               {"XXXIV", std::nullopt},
                               {"xiv", std::nullopt},
                               {"IIII", std::nullopt},
                               {"XLV", std::nullopt}});
    // One dot, letters only before it and an ending in lower case are required; a second dot, a
    // digit or an empty name refuses the text.
    expect_cases(or_domain_words, {{"example.com", "example ଡଟ୍ com"},
                                   {"example.COM", std::nullopt},
                                   {"a.b.com", std::nullopt},
                                   {"ex4mple.com", std::nullopt},
                                   {".com", std::nullopt}});
    // A numeral is read only beside a known word, which may stand before or after it and is kept
    // as written, hyphen included. "Louis XLV" fails because the numeral has no value, "chapter
    // IX" because the word is matched by case, and "Louis XIV 2" because the numeral must be next
    // to the end.
    expect_cases(or_roman_readings, {{"Louis XIV", "Louis ଚଉଦ"},
                                     {"ଅଧ୍ୟାୟ IV", "ଅଧ୍ୟାୟ ଚାରି"},
                                     {"Chapter-IX", "Chapter-ନଅ"},
                                     {"XIX Century", "ଊଣେଇଶ Century"},
                                     {"IV ଭାଗ", "ଚାରି ଭାଗ"},
                                     {"Louis XLV", std::nullopt},
                                     {"Chapter 9", std::nullopt},
                                     {"chapter IX", std::nullopt},
                                     {"Louis XIV 2", std::nullopt},
                                     {"ଅଧ୍ୟାୟ ଭାଗ", std::nullopt}});
}

TEST(OdiaElectronic, ReadAddressesVersionsAndCodes)
{
    struct Row {
        std::string_view span;
        std::vector<std::string> readings;
    };
    // Digits in a port or a code are spoken one by one, while each part of a dotted address is
    // read as a number: 8080 gives four words, 192 gives one hundred ninety-two. The hyphen is
    // spoken in a path but silent in "ABC-123-XY". Refusals are by shape: a trailing slash, an
    // underscore in a mail name, a second dot after V, or a second run of digits as in "A4B5".
    const Row rows[] = {
        {"x²", {"ଏକ୍ସ ସ୍କୋୟାର"}},
        {"x³", {}},
        {"y²", {}},
        {"https://example.com/a-b", {"https କୋଲନ୍ ସ୍ଲାସ୍ ସ୍ଲାସ୍ example ଡଟ୍ com ସ୍ଲାସ୍ a ଡ୍ୟାସ୍ b"}},
        {"http://localhost:8080", {"http କୋଲନ୍ ସ୍ଲାସ୍ ସ୍ଲାସ୍ localhost କୋଲନ୍ ଆଠ ଶୂନ୍ୟ ଆଠ ଶୂନ୍ୟ"}},
        {"https://example.com/", {}},
        {"info.desk2@example.com", {"info ଡଟ୍ desk ଦୁଇ ଆଟ୍ example ଡଟ୍ com"}},
        {"info_desk@example.com", {}},
        {"V2.5", {"V ଦୁଇ ଡଟ୍ ପାଞ୍ଚ"}},
        {"V1.2.3", {}},
        {"192.168.1.1", {"ଏକ ଶହ ବୟାନବେ ଡଟ୍ ଏକ ଶହ ଅଠଷଠି ଡଟ୍ ଏକ ଡଟ୍ ଏକ"}},
        {"2.5", {}},
        {"ABC-123-XY", {"ABC ଏକ ଦୁଇ ତିନି XY"}},
        {"A4", {"A ଚାରି"}},
        {"MP3player", {"MP ତିନି player"}},
        {"123abc", {"ଏକ ଦୁଇ ତିନି abc"}},
        {"A4B5", {}},
    };
    for (const Row& row : rows)
        EXPECT_THAT(or_electronic_readings(row.span), ElementsAreArray(row.readings)) << row.span;
}

TEST(OdiaNumberKinds, ReadOrdinalsAndTelephones)
{
    struct Row {
        std::string_view span;
        std::vector<std::string> readings;
    };
    // For an English ending the special ordinal comes first and the regular one second, as for
    // 5th. With "4st" the ending does not fit the number and only the regular form is given. An
    // Odia ending must fit its number, so "10ମ" is read and "11ମ" is not.
    const Row ordinals[] = {
        {"5th", {"ପଞ୍ଚମ", "ପାଞ୍ଚତମ"}}, {"25th", {"ପଚିଶତମ"}}, {"1st", {"ପ୍ରଥମ", "ଏକତମ"}}, {"4st", {"ଚାରିତମ"}},
        {"2ୟ", {"ଦ୍ୱିତୀୟ"}},         {"10ମ", {"ଦଶମ"}},       {"11ମ", {}},                 {"4ର୍ଥ", {"ଚତୁର୍ଥ"}},
    };
    for (const Row& row : ordinals) {
        // This check is only a first filter: it accepts "11ମ", which then has no reading. It may
        // let too much through, but a false for a readable span would lose that span.
        EXPECT_TRUE(or_may_be_ordinal(row.span)) << row.span;
        EXPECT_THAT(or_ordinal_readings(row.span), ElementsAreArray(row.readings)) << row.span;
    }
    // Digits are spoken one by one and the spaces, brackets and hyphens are silent. A number needs
    // a plus or a bracketed area code to count as a telephone, and the code in "(0)" is too short.
    expect_cases(or_telephone_words, {{"+91 98765 43210", "ପ୍ଲସ୍ ନଅ ଏକ ନଅ ଆଠ ସାତ ଛଅ ପାଞ୍ଚ ଚାରି ତିନି ଦୁଇ ଏକ ଶୂନ୍ୟ"},
                                      {"(0674) 230-1234", "ଶୂନ୍ୟ ଛଅ ସାତ ଚାରି ଦୁଇ ତିନି ଶୂନ୍ୟ ଏକ ଦୁଇ ତିନି ଚାରି"},
                                      {"+123", std::nullopt},
                                      {"98765 43210", std::nullopt},
                                      {"(0) 230-1234", std::nullopt}});
}

TEST(OdiaNumberKinds, ReadGroupsCountingWordsSignsAndRanges)
{
    struct Row {
        std::string_view span;
        std::vector<std::pair<std::string, std::int64_t>> readings;
    };
    // Counting words and a minus carry an adjustment of -100000; plain groups and ranges carry
    // none. "ଟି" is joined to the number and "ଜଣ" stands apart. "~" may precede a counted number
    // but a minus may not, and a range is read here only without spaces around the hyphen.
    const Row rows[] = {
        {"1,00,000", {{"ଏକ ଲକ୍ଷ", 0}}},
        {"100,000", {{"ଏକ ଲକ୍ଷ", 0}}},
        {"5ଟି", {{"ପାଞ୍ଚଟି", -100000}}},
        {"5ଜଣ", {{"ପାଞ୍ଚ ଜଣ", -100000}}},
        {"~5ଟି", {{"ପ୍ରାୟ ପାଞ୍ଚଟି", -100000}}},
        {"-5ଟି", {}},
        {"5-10", {{"ପାଞ୍ଚ ରୁ ଦଶ", 0}}},
        {"5 - 10", {}},
        {"-5", {{"ଋଣ ପାଞ୍ଚ", -100000}}},
    };
    for (const Row& row : rows) {
        std::vector<std::pair<std::string, std::int64_t>> got;
        for (const OrNumberReading& r : or_number_kind_readings(row.span))
            got.emplace_back(r.text, r.adjustment);
        EXPECT_EQ(got, row.readings) << row.span;
    }
    // A scale word is enough without any decimal mark, which matches or_decimal_words: it reads "5
    // କୋଟି" and refuses "25".
    EXPECT_TRUE(or_may_be_decimal("5 କୋଟି"));
    EXPECT_TRUE(or_may_be_decimal("2.5"));
    EXPECT_FALSE(or_may_be_decimal("25"));
}

// The token text written for a candidate proposed without one.
std::string materialized(std::string_view span, std::int64_t weight, std::int32_t code)
{
    // A candidate proposed without text is identified by its span, weight and code alone, so those
    // three must be enough to find the same words again.
    return or_materialize(to_code_points(span), weight, code);
}

std::string name(std::string_view words)
{
    return "name: \"" + spaced(words) + "\"";
}

TEST(OdiaTagger, WritesTheTextOfCandidatesProposedWithout)
{
    EXPECT_EQ(materialized("-105", 1120000, 11000), name("ଋଣ ଏକ ଶହ ପାଞ୍ଚ"));
    EXPECT_EQ(materialized("100", 1120000, 11000), name("ଶହେ"));
    // The code separates readings of equal span and weight: for "100", 11000 writes the short
    // hundred and 11001 the long one.
    EXPECT_EQ(materialized("100", 1120000, 11001), name("ଏକ ଶହ"));
    EXPECT_EQ(materialized("~1100", 1020000, 11001), name("ପ୍ରାୟ ଏକ ହଜାର ଏକ ଶହ"));
    EXPECT_EQ(materialized("±5", 1020000, 11000), name("ପ୍ଲସ୍ ମାଇନସ୍ ପାଞ୍ଚ"));
    // The weight matters as much as the code: at 1070000 the digits are spoken one by one, leading
    // zeros included.
    EXPECT_EQ(materialized("007", 1070000, 11000), name("ଶୂନ୍ୟ ଶୂନ୍ୟ ସାତ"));
    EXPECT_EQ(materialized("10:30-11:45", 1090000, 2000), name("ଦଶଟା ତିରିଶ ରୁ ଏଗାରଟା ପଞ୍ଚଚାଳିଶ"));
    EXPECT_EQ(materialized("9:00 to 10:00", 1090000, 2000), name("ନଅଟା ରୁ ଦଶଟା"));
    EXPECT_EQ(materialized("Dr.", 1010000, 0), name("ଡକ୍ଟର"));
    // A span that has no such reading gives an empty text instead of a name field.
    EXPECT_EQ(materialized("Xyz.", 1010000, 0), "");
    EXPECT_EQ(materialized("a\"b", 100000000, 12000), "name: \"a\"b\"");
}

TEST(OdiaTagger, PushesTheLongHundredBesideWordsWithTheShortOne)
{
    struct Row {
        std::string_view words;
        std::int32_t code;
        std::vector<std::int32_t> codes;
        std::vector<std::string> texts;
    };
    // The long form is pushed first in both cases, but its code differs. With a minus it gets
    // 10999, one below the short form, and without a sign 11001, one above. Since the lower rank
    // wins at equal weight, -100 prefers "ଏକ ଶହ" and 100 prefers "ଶହେ". Words without the short
    // hundred are pushed once, and words that hold a quotation mark are not pushed at all.
    const Row rows[] = {
        {"ଋଣ ଶହେ", 11000, {10999, 11000}, {name("ଋଣ ଏକ ଶହ"), name("ଋଣ ଶହେ")}},
        {"ଶହେ", 11000, {11001, 11000}, {name("ଏକ ଶହ"), name("ଶହେ")}},
        {"ଦୁଇ ଶହ", 7000, {7000}, {name("ଦୁଇ ଶହ")}},
        {"a\" b", 7000, {}, {}},
    };
    for (const Row& row : rows) {
        std::vector<SpanCandidate> out;
        ReadingSink collect = ReadingSink::collect(out);
        or_push_word_candidates(collect, 3, 1100000, row.code, row.words);
        std::vector<std::int32_t> codes;
        std::vector<std::string> texts;
        for (const SpanCandidate& c : out) {
            codes.push_back(c.rank);
            // The render sink is aimed at one collected candidate and the same push is run again
            // to get its text. This works only if both runs push the same weights and codes.
            ReadingSink render = ReadingSink::render(c.end, c.weight, c.rank);
            or_push_word_candidates(render, 3, 1100000, row.code, row.words);
            texts.push_back(render.take_text());
        }
        EXPECT_EQ(codes, row.codes) << row.words;
        EXPECT_EQ(texts, row.texts) << row.words;
    }
}

TEST(OdiaTagger, KnowsWordsAndTheirPrefixes)
{
    const OdiaKnownWords& known = or_known_words();
    for (const std::string_view word : {"km", "ଅଗଷ୍ଟ", "Louis", "Century", "B.C.", "₹", "USD", "ଦଶକ", "I", "ଶତାବ୍ଦୀର"})
        EXPECT_TRUE(known.words.contains(word)) << word;
    // A numeral is not a known word merely because a reading accepts it; "I" is in the set and
    // "XIV" is not.
    EXPECT_FALSE(known.words.contains("XIV"));
    EXPECT_TRUE(known.prefixes.contains("k"));
    EXPECT_TRUE(known.prefixes.contains("Lou"));
    EXPECT_TRUE(known.prefixes.contains("ଶତାବ୍ଦୀ")); // also a word of its own
    EXPECT_FALSE(known.prefixes.contains("a"));
    // A complete word counts as a prefix only if a longer known word continues it, as "ଶତାବ୍ଦୀର"
    // does for the entry above; nothing continues "Louis".
    EXPECT_FALSE(known.prefixes.contains("Louis"));
}

// The walk over a space into a word that begins with a digit goes on only
// where some reading may still take the longer span.
TEST(OdiaTagger, WalksIntoADigitWordOnlyWhereAReadingMayFollow)
{
    struct Row {
        std::string_view text; // the span so far, up to the space
        bool may_follow;
    };
    // A wrong true costs only a longer walk, while a wrong false loses a candidate. "1 23 " may
    // still become Indian grouping, but "1 23 456 " has had its closing group of three, and 23
    // rules out the Western form. "1 234 567 890 123 " already has thirteen digits, the most the
    // number words read.
    const Row rows[] = {
        {"1 ", true},             // 1 234, 1 1/2
        {"1234 ", true},          // 1234 1/2
        {"1 234 ", true},         // 1 234 567
        {"12 34 ", true},         // 12 34 567 (Indian)
        {"1 234 567 890 ", true}, // ten digits, three more at most
        {"1 234 567 890 123 ", false},
        {"1 23 ", true},
        {"1 23 456 ", false},     // neither Western nor Indian any more
        {"553 742 82 ", false},
        {"-1 234 ", true},
        {"$1 234 ", true},
        {"Rs. ", true},
        {"Rs. 1 234 ", true},
        {"$5 - ", true},
        {"1990 to ", true},
        {"15 ଅଗଷ୍ଟ ", true},
        {"2x ", true},
        {"10:30 – ", true},
        {"1 234-5 ", true},       // 1 234-5 678
        {"+91 98765 ", true},
        {"(0674) ", true},
        {"84.7 -492 20:49 ", false},
        {"20:49 ", true},         // the first word may carry a prefix
        {"ABC ", false},
        {"5 km ", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(or_digit_word_may_follow(row.text), row.may_follow) << row.text;
}

// Every candidate proposed without text on random sentences of number
// shapes is written again by running the walk to its end, as one item.
TEST(OdiaTagger, WritesEveryCandidateItProposesOnRandomSentences)
{
    // The space is listed twice, so it is drawn twice as often as each other piece. The quotation
    // mark is included because it also delimits the fields of the token text.
    const std::u32string pieces[] = {U"1", U"0", U"5", U"୨", U"୦", U" ", U" ", U":", U"/", U"-", U".", U",", U"$",
                                     U"₹", U"km", U"kg", U"x", U"½", U"th", U"ଟି", U"ଅଗଷ୍ଟ", U"to", U"Louis",
                                     U"XIV", U"~", U"+", U"(", U")", U"@", U"a", U"\"", U"BC", U"ଲକ୍ଷ", U"°C"};
    std::mt19937 random(50);
    // The upper bound of this distribution is inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 14);
    std::size_t written = 0;
    for (int sentence = 0; sentence < 400; ++sentence) {
        std::u32string text;
        // The length is drawn once, from 1 to 14, and counted down. Pieces are joined with nothing
        // between them, so digits can run together into longer numbers and spaces come only from
        // the list.
        for (int k = length(random); k > 0; --k)
            text += pieces[piece(random)];
        written += testing::expect_writes_what_it_proposes(or_tagger(), text, testing::expect_one_token);
    }
    // Without a lower bound the test would pass even if no candidate were ever proposed. It is a
    // bound and not an exact count because the values a standard distribution draws from one seed
    // may differ between libraries.
    EXPECT_GT(written, 1000u);
}

TEST(OdiaSpanMatcher, ProposesSinglePunctuationOnly)
{
    const OdiaSpanMatcher matcher;
    // Positions count code points: the dash is at 1, the backslash at 3 and the danda at 5. The
    // backslash gets no candidate, like the letters.
    const CodePoints chars = to_code_points("a—b\\c।");
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> out;
        matcher.propose(chars, pos, out);
        if (pos == 1 || pos == 5) {
            ASSERT_EQ(out.size(), 1u) << pos;
            EXPECT_EQ(out[0].end, pos + 1);
            EXPECT_EQ(out[0].weight, 1100000);
            EXPECT_EQ(out[0].rank, 0);
        } else {
            EXPECT_THAT(out, IsEmpty()) << pos;
        }
    }
    std::vector<SpanCandidate> out;
    // The text is already present after propose, with no separate step to write it.
    matcher.propose(chars, 1, out);
    EXPECT_EQ(out.at(0).text, "name: \"—\"");
}

} // namespace
} // namespace tavro::normaliser::odia
