// The Georgian readers one by one, and the tables they read: what each
// gives for the written forms it is meant for and for the near misses it
// must refuse. Whole spans, their ranks and weights are in the golden
// tables (readers.tsv, sentences.tsv).

#include "lang/ka/amount.h"
#include "lang/ka/context.h"
#include "lang/ka/datetime.h"
#include "lang/ka/electronic.h"
#include "lang/ka/graph_utils.h"
#include "lang/ka/ka_language.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "tables/roman_numeral_tables.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace tavro::normaliser::ka {
namespace {

using testing::expect_cases;

// Gives written forms to the Georgian readers and compares words, token fields, costs and refusals
// with expected results, where nullopt or an empty list stands for a refusal. The number words and
// case endings checked first turn up again inside the later clock, money, date and fraction
// tokens. Table tests pin sizes and a few telling rows. The last tests go through the whole
// tagger: spans are proposed first, and each candidate is then rendered, also on another thread.
TEST(GeorgianNumberWords, CountInTwentiesAndDropOnlyTheOneBeforeAThousand)
{
    // Counting goes by twenties: 37 is twenty and seventeen, 80 is four twenties. A thousand
    // stands without "one", a million keeps ერთი. A hundred or thousand followed by a smaller
    // number loses its final ი, as in ათას ასი for 1100. A leading zero and a sixteenth digit are
    // refused.
    expect_cases([](std::string_view digits) { return ka_cardinal_text(digits); },
                 {{"0", "ნული"}, {"19", "ცხრამეტი"}, {"20", "ოცი"}, {"37", "ოცდაჩვიდმეტი"}, {"80", "ოთხმოცი"},
                  {"100", "ასი"}, {"101", "ას ერთი"}, {"345", "სამას ორმოცდახუთი"}, {"1000", "ათასი"},
                  {"1100", "ათას ასი"}, {"2000", "ორი ათასი"}, {"100000", "ასი ათასი"},
                  {"1000000", "ერთი მილიონი"}, {"1000000000000", "ერთი ტრილიონი"},
                  {"007", std::nullopt}, {"1234567890123456", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt}});
}

TEST(GeorgianNumberWords, OrdinalsUseTheCompoundFirstInsideANumber)
{
    // The last part alone turns ordinal: 5000 is ხუთი მეათასე. In a twenties compound the prefix
    // goes inside, so 35, twenty and fifteen, is ოცდამეთხუთმეტე. One is პირველი alone but მეერთე
    // in 21 and 101. The range runs from 1 to 999999.
    expect_cases([](std::string_view digits) { return ka_ordinal_text(digits); },
                 {{"1", "პირველი"}, {"2", "მეორე"}, {"20", "მეოცე"}, {"21", "ოცდამეერთე"}, {"35", "ოცდამეთხუთმეტე"},
                  {"101", "ას მეერთე"}, {"120", "ას მეოცე"}, {"1000", "მეათასე"}, {"1500", "ათას მეხუთასე"},
                  {"2001", "ორი ათას მეერთე"}, {"5000", "ხუთი მეათასე"},
                  {"999999", "ცხრაას ოთხმოცდაცხრამეტი ათას ცხრაას ოთხმოცდამეცხრამეტე"},
                  {"0", std::nullopt}, {"1000000", std::nullopt}, {"05", std::nullopt}});
}

TEST(GeorgianNumberWords, WrittenNumbersCarryTheirCost)
{
    // The cost tells later stages how the number was written, not how large it is. Leading zeros
    // make the digits be read one by one, while space, no-break space, comma and full stop all
    // part groups of three, even mixed as in "1 000.000".
    const std::vector<std::tuple<std::string_view, std::string_view, double>> read{
        {"0", "ნული", plain_cost},
        {"00", "ნული ნული", leading_zero_cost},
        {"007", "ნული ნული შვიდი", leading_zero_cost},
        {"1 000", "ათასი", grouped_cost},
        {"1,000", "ათასი", grouped_cost},
        {"1.000", "ათასი", grouped_cost},
        {"1\u00A0000", "ათასი", grouped_cost},
        {"1 000.000", "ერთი მილიონი", grouped_cost},
        {"999999999999999", "ცხრაას ოთხმოცდაცხრამეტი ტრილიონ ცხრაას ოთხმოცდაცხრამეტი მილიარდ ცხრაას "
                            "ოთხმოცდაცხრამეტი მილიონ ცხრაას ოთხმოცდაცხრამეტი ათას ცხრაას ოთხმოცდაცხრამეტი",
         plain_cost},
    };
    for (const auto& [written, words, cost] : read) {
        // Asserted because the reading is dereferenced below; a refusal here would otherwise be
        // undefined behaviour.
        const auto reading = ka_read_number_text(written);
        ASSERT_TRUE(reading) << written;
        EXPECT_EQ(reading->words, words) << written;
        EXPECT_EQ(reading->cost, cost) << written;
    }
    // Every group after the first needs exactly three digits and one separator before it. Leading
    // zeros in a grouped number, a trailing separator and more than fifteen digits are refused
    // too, so "12 34" is not taken as 1234.
    for (std::string_view refused : {"", "1 00", "1,0000", "01 000", "1  000", "1 000 ", "1000000000000000",
                                     "1 000 000 000 000 000", "12 34"})
        EXPECT_FALSE(ka_read_number_text(refused)) << refused;
}

TEST(GeorgianNumberWords, CaseEndingsReplaceTheLastLetterByTheTable)
{
    // The last letter and the ending decide together. ათი loses its ი before ში but keeps it
    // before დან, and მეხუთე with ად gives მეხუთედ, with one vowel where plain joining would leave
    // two.
    const std::vector<std::tuple<std::string_view, std::string_view, std::string_view>> cases{
        {"ათი", "დან", "ათიდან"}, {"ათი", "ში", "ათში"}, {"რვა", "მდე", "რვამდე"}, {"ხუთი", "დან", "ხუთიდან"},
        {"ათი", "მა", "ათმა"},    {"მეხუთე", "ად", "მეხუთედ"}, {"ათასი", "იანი", "ათასიანი"},
        {"მეოთხე", "ის", "მეოთხის"},
        // A final "ა" or "ე" stays before a dative, ergative or postposition.
        {"რვა", "მა", "რვამ"},    {"რვა", "ში", "რვაში"},      {"ცხრა", "ს", "ცხრას"},
        {"მეხუთე", "ს", "მეხუთეს"}, {"მეხუთე", "მა", "მეხუთემ"},
        // No table for the last letter, or no key that begins the ending.
        {"სამას", "ს", "სამასს"}, {"ათი", "ქ", "ათიქ"},
    };
    // The message shows both parts, since the joined form alone does not tell which ending failed.
    for (const auto& [words, ending, joined] : cases)
        EXPECT_EQ(ka_attach_case_suffix(words, ending), joined) << words << " + " << ending;
}

TEST(GeorgianNumericReadings, CaseEndingsAfterAHyphenAreGeorgianLetters)
{
    // Joins stem and ending with a bar, so that one string shows where the cut was made. A missing
    // ending becomes nullopt.
    const auto split = [](std::string_view text) -> std::optional<std::string> {
        const StemAndEnding parts = ka_split_hyphen_suffix(text);
        if (!parts.ending)
            return std::nullopt;
        return std::string(parts.stem) + "|" + std::string(*parts.ending);
    };
    // An en dash splits like a hyphen. Digits after it are left alone, or the range 5-10 would be
    // taken for a number with an ending; Latin letters, an empty ending and an overlong one are
    // refused as well.
    expect_cases(split, {{"5-ში", "5|ში"}, {"1990-იანები", "1990|იანები"}, {"5\u2013ით", "5|ით"}, {"5-10", std::nullopt},
                         {"5-abc", std::nullopt}, {"5-", std::nullopt}, {"5-ააააააააააააა", std::nullopt}});
}

TEST(GeorgianNumericReadings, ShapeTestsOfGroupedAndDecimalNumbers)
{
    // The result is an optional cost, not a plain yes or no: it is compared with the cost for a
    // match and tested for emptiness on a refusal.
    EXPECT_EQ(ka_is_grouped_integer("12345"), plain_cost);
    EXPECT_EQ(ka_is_grouped_integer("0"), plain_cost);
    EXPECT_EQ(ka_is_grouped_integer("1 000,000"), grouped_cost);
    // The first group may hold at most three digits once a separator follows, so "1000 000" fails
    // although 1000000 without spaces would be a plain integer.
    for (std::string_view refused : {"", "012", "1 00", "1000 000", "1,", "1234567890123456"})
        EXPECT_FALSE(ka_is_grouped_integer(refused)) << refused;
    EXPECT_EQ(ka_is_decimal_number("1 000,5"), grouped_cost);
    EXPECT_EQ(ka_is_decimal_number("-2,5"), plain_cost);
    // No fraction is needed when a quantity follows after a space, so "5 6" has the decimal shape
    // while "5" alone does not.
    EXPECT_EQ(ka_is_decimal_number("5 6"), plain_cost);
    // Two zeros alone after the comma and fractions of seven digits are refused, as is a part
    // missing on either side of the comma.
    for (std::string_view refused : {"3,00", "3,0000005", "3,1234567", ",5", "3,", "05 6", "5"})
        EXPECT_FALSE(ka_is_decimal_number(refused)) << refused;
}

TEST(GeorgianNumericReadings, CardinalCandidatesInTheirOrder)
{
    // Keeps the words and drops the costs, so the lists below compare which readings come out and
    // in what order.
    const auto texts = [](std::string_view written) {
        std::vector<std::string> out;
        for (const TokenReading& reading : ka_cardinal_candidates(written))
            out.push_back(reading.text);
        return out;
    };
    EXPECT_EQ(texts("-5"), std::vector<std::string>{"cardinal { negative: \"true\" integer: \"ხუთი\" }"});
    // A single number may begin with zero and is then read digit by digit, but the range "05-10"
    // on the next line gives no reading.
    EXPECT_EQ(texts("05"), std::vector<std::string>{"cardinal { integer: \"ნული ხუთი\" }"});
    EXPECT_TRUE(texts("05-10").size() == 0);
    // A range is spoken with endings and not with a dash word: the first number takes დან, the
    // second მდე, "from five to ten".
    EXPECT_EQ(texts("5-10"), std::vector<std::string>{"cardinal { integer: \"ხუთიდან ათამდე\" }"});
    // ლი and ე mark ordinals. The cardinal reader leaves them, so that these forms do not get two
    // competing readings.
    EXPECT_TRUE(texts("1-ლი").empty());
    EXPECT_TRUE(texts("3-ე").empty());
    EXPECT_EQ(texts("1,2,3"), std::vector<std::string>{"cardinal { integer: \"ერთი, ორი, სამი\" }"});
    // A comma list is refused as a whole when one item is unfit, here the four digits 2345.
    EXPECT_TRUE(texts("1,2345,6").empty());
    // One colon between two numbers is said as ორწერტილი. A second number with a leading zero or a
    // second colon gives no cardinal reading.
    EXPECT_EQ(texts("10:30"), std::vector<std::string>{"cardinal { integer: \"ათი ორწერტილი ოცდაათი\" }"});
    EXPECT_TRUE(texts("10:05").empty());
    EXPECT_TRUE(texts("10:30:15").empty());
    // A decade needs four digits, a last digit of zero and no zero in front, which is why 1995s,
    // 0990s and 199s are refused below.
    EXPECT_EQ(texts("1990s"), std::vector<std::string>{"cardinal { integer: \"ათას ცხრაას ოთხმოცდაათიანი წლები\" }"});
    for (std::string_view refused : {"1995s", "0990s", "199s"})
        EXPECT_TRUE(texts(refused).empty()) << refused;
    const auto ending = ka_cardinal_candidates("5-ით");
    ASSERT_EQ(ending.size(), 1U);
    EXPECT_EQ(ending[0].text, "cardinal { integer: \"ხუთით\" }");
    // A case ending costs a little, 0.05, which puts this reading behind an equal one without such
    // a cost.
    EXPECT_DOUBLE_EQ(ending[0].cost, 0.05);
}

TEST(GeorgianNumericReadings, OrdinalsAfterAMarkerEnding)
{
    // Compares the first candidate alone, which is the one the reader puts forward; an empty list
    // counts as a refusal.
    const auto first = [](std::string_view written) -> std::optional<std::string> {
        const auto texts = ka_ordinal_candidates(written);
        return texts.empty() ? std::nullopt : std::optional<std::string>(texts.front());
    };
    // One takes ლი or ელი and other numbers ე, so "1-ე" and "5-ლი" are refused. A case ending may
    // follow the marker directly, as in "1-ლს", or after a second hyphen, as in "5-ე-ში". An
    // ending without a marker, as in "5-ში", is no ordinal. Zero and a million lie outside the
    // range.
    expect_cases(first, {{"5-ე", "ordinal { integer: \"მეხუთე\" }"},
                         {"1-ლი", "ordinal { integer: \"პირველი\" }"},
                         {"1-ელი", "ordinal { integer: \"პირველი\" }"},
                         {"1-ლს", "ordinal { integer: \"პირველს\" }"},
                         {"1-ლიდან", "ordinal { integer: \"პირველიდან\" }"},
                         {"5-ე-ში", "ordinal { integer: \"მეხუთეში\" }"},
                         {"1-ლი-ში", "ordinal { integer: \"პირველში\" }"},
                         {"5-ედ", "ordinal { integer: \"მეხუთედ\" }"},
                         {"1-ე", std::nullopt}, {"5-ლი", std::nullopt}, {"5-ში", std::nullopt},
                         {"1-ლო", std::nullopt}, {"0-ე", std::nullopt}, {"1000000-ე", std::nullopt}, {"5", std::nullopt}});
    // A four-digit number, which could also be a year, must still give one ordinal and not a list
    // of variants.
    EXPECT_EQ(ka_ordinal_candidates("1995-ე").size(), 1U);
}

TEST(GeorgianNumericReadings, DecimalFieldsWithFractionZerosAndQuantities)
{
    // Drops the cost and keeps the fields, which come without the braces and name of a token
    // around them.
    const auto fields = [](std::string_view written) -> std::optional<std::string> {
        const auto reading = ka_decimal_fields(written);
        return reading ? std::optional<std::string>(reading->text) : std::nullopt;
    };
    // Comma and full stop both part the fraction. Its leading zeros are spoken: 0.05 gives ნული
    // ხუთი, since dropping the zero would make it sound like 0.5. A 6 after a space becomes the
    // quantity მილიონი, and a written quantity word lets a whole number through.
    expect_cases(fields, {{"2,5", "integer_part: \"ორი\" fractional_part: \"ხუთი\""},
                          {"0.05", "integer_part: \"ნული\" fractional_part: \"ნული ხუთი\""},
                          {"3,0", "integer_part: \"სამი\" fractional_part: \"ნული\""},
                          {"1,5 6", "integer_part: \"ერთი\" fractional_part: \"ხუთი\" quantity: \"მილიონი\""},
                          {"5 ათასი", "integer_part: \"ხუთი\" quantity: \"ათასი\""},
                          {"-2,5", "negative: \"true\" integer_part: \"ორი\" fractional_part: \"ხუთი\""},
                          {"3,00", std::nullopt}, {"05,5", std::nullopt}, {"5", std::nullopt}, {",5", std::nullopt}});
}

TEST(GeorgianNumericReadings, RomanNumeralsFromOneToAHundredInStandardForm)
{
    EXPECT_EQ(ka_roman_value("XIV"), 14U);
    EXPECT_EQ(ka_roman_value("C"), 100U);
    EXPECT_EQ(ka_roman_value("XC"), 90U);
    for (std::string_view refused : {"", "IIII", "XXXXX", "CI", "CX", "xiv", "XIV."})
        EXPECT_FALSE(ka_roman_value(refused)) << refused;
    EXPECT_EQ(ka_strip_ordinal_marker("1-ლი"), "1");
    EXPECT_EQ(ka_strip_ordinal_marker("5-ე"), "5");
    EXPECT_EQ(ka_strip_ordinal_marker("IV-ელი"), "IV");
    // ში is a case ending and no ordinal marker, so the text comes back whole, hyphen included.
    EXPECT_EQ(ka_strip_ordinal_marker("5-ში"), "5-ში");
}

TEST(GeorgianClock, ClockTimesAndTheirFields)
{
    // The hour may have one or two digits, the minutes need two. Hour 24 is accepted with zero
    // minutes alone, which makes 24:00 valid and 24:01 not.
    for (std::string_view time : {"9:05", "09:05", "23:59", "00:00", "0:00", "24:00"})
        EXPECT_TRUE(ka_is_clock_time(time)) << time;
    for (std::string_view refused : {"24:01", "24:30", "25:00", "9:60", "123:45", "9:5", "a9:05"})
        EXPECT_FALSE(ka_is_clock_time(refused)) << refused;
    // Shows the token fields and the spoken phrase in one string, so a change that alters one of
    // them without the other is seen.
    const auto fields = [](std::string_view written) -> std::optional<std::string> {
        const auto time = ka_clock_time(written);
        return time ? std::optional<std::string>(time->fields + " | " + time->phrase) : std::nullopt;
    };
    // Zero minutes and seconds are left out: 12:30:00 keeps hours and minutes, 12:00:30 keeps
    // hours and seconds, and the phrase then adds წამი so that thirty is not heard as minutes. On
    // a full hour a case ending joins the hour word, ათზე for "10:00-ზე". With seconds written an
    // ending is refused.
    expect_cases(fields, {{"10:30", "hours: \"ათი\" minutes: \"ოცდაათი\" | ათი და ოცდაათი"},
                          {"9:05", "hours: \"ცხრა\" minutes: \"ხუთი\" | ცხრა და ხუთი"},
                          {"12:30:00", "hours: \"თორმეტი\" minutes: \"ოცდაათი\" | თორმეტი და ოცდაათი"},
                          {"12:00:30", "hours: \"თორმეტი\" seconds: \"ოცდაათი\" | თორმეტი და ოცდაათი წამი"},
                          {"10:00-ზე", "hours: \"ათზე\" | ათზე"},
                          {"00:00", "hours: \"ნული\" | ნული"},
                          {"0:00", "hours: \"ნული\" | ნული"},
                          {"24:00", "hours: \"ოცდაოთხი\" | ოცდაოთხი"},
                          {"24:00-მდე", "hours: \"ოცდაოთხამდე\" | ოცდაოთხამდე"},
                          {"24:15", std::nullopt}, {"24:00:30", std::nullopt}, {"25:00", std::nullopt},
                          {"12:60", std::nullopt}, {"10:30:15-ზე", std::nullopt}});
}

TEST(GeorgianClock, DayWordsAndTheLeadingZeroCost)
{
    // Days run from 1 to 31. One leading zero is dropped silently, two are refused, and a case
    // ending is joined to the last word.
    expect_cases([](std::string_view written) { return ka_day_words(written); },
                 {{"1", "ერთი"}, {"05", "ხუთი"}, {"10-ში", "ათში"}, {"31-მდე", "ოცდათერთმეტამდე"},
                  {"0", std::nullopt}, {"32", std::nullopt}, {"001", std::nullopt}});
    // Each number that begins with zero adds 0.1: 05 and 07 make 0.2 here. Several zeros in one
    // number count once, as in 007, a zero alone costs nothing, and so does one after the power
    // sign.
    EXPECT_DOUBLE_EQ(ka_leading_zero_cost("05.07.2020"), 0.2);
    EXPECT_DOUBLE_EQ(ka_leading_zero_cost("5.7.2020"), 0.0);
    EXPECT_DOUBLE_EQ(ka_leading_zero_cost("007"), 0.1);
    EXPECT_DOUBLE_EQ(ka_leading_zero_cost("0"), 0.0);
    EXPECT_DOUBLE_EQ(ka_leading_zero_cost("2^05"), 0.0);
}

TEST(GeorgianTables, EachTableHoldsItsRows)
{
    // The counts catch a row lost, doubled under one key or added by accident; a row changed on
    // purpose needs its count changed with it.
    EXPECT_EQ(ka_abbreviation_map().size(), 39U);
    EXPECT_EQ(ka_major_currencies().size(), 54U);
    EXPECT_EQ(ka_minor_currencies().size(), 26U);
    EXPECT_EQ(ka_lead_words().size(), 9U);
    EXPECT_EQ(ka_era_words().size(), 13U);
    EXPECT_EQ(ka_case_endings().size(), 40U);
    // 43 chapter words and 21 century words, each also with a capital
    // first letter: the 27 Georgian chapter words and the 21 century words
    // add a Mtavruli one; the Latin-script words are listed both ways.
    EXPECT_EQ(ka_chapter_words().size(), 43U + 27U);
    // Lookup compares exact letters: a capital first letter is a row of its own, and a word all in
    // capitals is not found. U+1C97 is the Mtavruli capital of თ.
    EXPECT_TRUE(ka_chapter_words().contains("Chapter"));
    EXPECT_TRUE(ka_chapter_words().contains("\u1C97ავი"));
    EXPECT_FALSE(ka_chapter_words().contains("CHAPTER"));
    EXPECT_EQ(ka_century_words().size(), 21U + 21U);
    EXPECT_TRUE(ka_century_words().contains("\u1CA1აუკუნე"));
    // The full stop belongs to the key, so a caller has to look the abbreviation up with it.
    EXPECT_EQ(ka_abbreviation_map().at("მაგ."), "მაგალითად");
    EXPECT_EQ(ka_georgian_units().size(), 25U);
    EXPECT_EQ(ka_latin_units().size(), 114U);
    EXPECT_EQ(ka_time_units().size(), 9U);
    // The length is in UTF-8 bytes, not letters: the five letters of კვირა take three bytes each,
    // which makes 15. Counting letters here would cut the longest keys short.
    EXPECT_EQ(ka_unit_key_max_len(), std::string_view("კვირა").size());
}

TEST(GeorgianTables, TheRulersNamesAreTheSharedList)
{
    // Sets make the order of the two lists irrelevant. They would also hide a name listed twice,
    // so the row count is checked on the list itself first.
    const std::vector<std::string>& listed = ka_ruler_name_rows();
    EXPECT_EQ(listed.size(), 72U);
    const std::set<std::string> ours(listed.begin(), listed.end());
    std::set<std::string> shared;
    for (std::string_view name : ka_monarch_names())
        shared.emplace(name);
    EXPECT_EQ(ours, shared);
}

TEST(GeorgianTables, ThirtySevenCharactersBeginACurrency)
{
    // Tries every code point below U+3000, which takes in Latin, Georgian and the currency signs.
    // The total shows a character accepted by mistake as well as one lost, while the samples below
    // show just the lost ones.
    std::size_t count = 0;
    for (char32_t c = 0; c < 0x3000; ++c)
        count += ka_is_currency_first_char(c) ? 1 : 0;
    EXPECT_EQ(count, 37U);
    for (char32_t c : {U'$', U'z', U'ლ', U'₾', U'¢', U'₿'})
        EXPECT_TRUE(ka_is_currency_first_char(c));
    EXPECT_FALSE(ka_is_currency_first_char(U'D'));
}

TEST(GeorgianMeasures, UnitWordsInLookupOrderWithTheirEnding)
{
    // The case of Latin letters matters, since MB is found and mb is not. The second argument
    // matters too: D gives a unit with true and none with false. The result is a list, empty when
    // no unit fits.
    EXPECT_EQ(ka_unit_words("კმ", true), std::vector<std::string>{"კილომეტრი"});
    EXPECT_EQ(ka_unit_words("MB", true), std::vector<std::string>{"მეგაბაიტი"});
    EXPECT_TRUE(ka_unit_words("mb", true).empty());
    EXPECT_EQ(ka_unit_words("D", true), std::vector<std::string>{"დღე"});
    EXPECT_TRUE(ka_unit_words("D", false).empty());
    // The ending after the hyphen is cut off for the lookup and then joined to the unit word,
    // which loses its final ი before ში.
    EXPECT_EQ(ka_unit_words("კმ-ში", false), std::vector<std::string>{"კილომეტრში"});
    // "t" is a tonne in Latin script, "ტ" in Georgian; "m" only in Latin.
    EXPECT_EQ(ka_unit_words("T", false), std::vector<std::string>{});
    EXPECT_EQ(ka_unit_words("m", false), std::vector<std::string>{"მეტრი"});
}

TEST(GeorgianTables, DateAndAddressTablesHoldTheirRows)
{
    // Twelve month numbers and the nine forms 01 to 09 make 21 keys. Matching is by text, so 07
    // needs its own row and 007 finds nothing.
    EXPECT_EQ(ka_month_numbers().size(), 21U);
    EXPECT_EQ(ka_month_numbers().at("7"), "ივლისი");
    EXPECT_EQ(ka_month_numbers().at("07"), "ივლისი");
    EXPECT_FALSE(ka_month_numbers().contains("13"));
    EXPECT_FALSE(ka_month_numbers().contains("007"));
    EXPECT_EQ(ka_month_names().size(), 24U);
    // This list is read by position, and index 9, counted from zero, must stay the form of May
    // ending in ს.
    EXPECT_EQ(ka_month_names()[9].written, "მაისს");
    EXPECT_EQ(ka_year_words().size(), 13U);
    EXPECT_EQ(ka_address_symbols().size(), 13U);
    EXPECT_EQ(ka_address_symbols().at("#"), "ჰეშთეგი");
    EXPECT_EQ(ka_address_words().size(), 12U);
    EXPECT_EQ(ka_domain_endings().size(), 21U);
    // The lookup must keep as many entries as the two tables it is compared with above, 54 and 26,
    // so no key may be lost on the way into it. The longest key is again measured in bytes: four
    // Georgian letters make 12.
    EXPECT_EQ(ka_currency_lookup().major.size(), 54U);
    EXPECT_EQ(ka_currency_lookup().minor.size(), 26U);
    EXPECT_EQ(ka_currency_lookup().longest_key, std::string_view("ლარი").size());
}

TEST(GeorgianMoney, ReadingsInTheirOrder)
{
    // Keeps each cost beside its text, because the readings differ by it: the lower cost marks the
    // preferred one, whatever its place in the list.
    const auto texts = [](std::string_view written) {
        std::vector<std::pair<std::string, double>> out;
        for (const TokenReading& reading : ka_money_candidates(written))
            out.emplace_back(reading.text, reading.cost);
        return out;
    };
    using Readings = std::vector<std::pair<std::string, double>>;
    // A decimal amount, then whole and minor units 0.05 cheaper.
    EXPECT_EQ(texts("12.50$"),
              (Readings{{"money { integer_part: \"თორმეტი\" fractional_part: \"ორმოცდაათი\" currency: \"დოლარი\" }", 0.0},
                        {"money { integer_part: \"თორმეტი\" currency_maj: \"დოლარი\" fractional_part: \"ორმოცდაათი\" "
                         "currency_min: \"ცენტი\" }",
                         -0.05}}));
    // Cents that begin with 0 are no minor unit.
    EXPECT_EQ(texts("12.05$").size(), 1U);
    // Under one whole unit: the minor unit alone comes first.
    const Readings half = texts("0.50$");
    // Three readings are needed before the second is looked at: under one whole unit, the form
    // without an integer part joins the two seen for 12.50$.
    ASSERT_EQ(half.size(), 3U);
    EXPECT_EQ(half[1], (std::pair<std::string, double>{"money { fractional_part: \"ორმოცდაათი\" currency_min: \"ცენტი\" }", -0.05}));
    // "₾" names the lari: five of them, never five tetri.
    EXPECT_EQ(texts("5₾"), (Readings{{"money { integer_part: \"ხუთი\" currency: \"ლარი\" }", 0.0}}));
    // The sign for cents names a minor unit, so the whole amount goes into the fractional part and
    // no major currency is added.
    EXPECT_EQ(texts("50¢"), (Readings{{"money { fractional_part: \"ორმოცდაათი\" currency_min: \"ცენტი\" }", 0.0}}));
    // Refused are a number without a currency, an amount with a leading zero and a rate whose time
    // unit has no word, as the per-unit split below also shows for წთ.
    EXPECT_TRUE(texts("5").empty());
    EXPECT_TRUE(texts("05₾").empty());
    EXPECT_TRUE(texts("50₾/წთ").empty());
}

TEST(GeorgianMoney, RatesAndCurrencyEndings)
{
    // Cuts the amount from the unit at the slash and drops the space before it. The unit comes
    // back as a finished word, "in an hour"; a hyphen in place of the slash gives none.
    const PerUnit hourly = ka_split_per_unit("50₾ /სთ");
    EXPECT_EQ(hourly.stem, "50₾");
    EXPECT_EQ(hourly.word, std::optional<std::string_view>("საათში"));
    EXPECT_EQ(ka_split_per_unit("5₾/დღე").word, std::optional<std::string_view>("დღეში"));
    EXPECT_EQ(ka_split_per_unit("5₾/წთ").word, std::nullopt);
    EXPECT_EQ(ka_split_per_unit("5₾-სთ").word, std::nullopt);
    // The ending is put inside token text that is already built, on the value of the currency
    // field. A token that has just the minor currency comes back unchanged.
    EXPECT_EQ(ka_currency_ending("money { integer_part: \"ხუთი\" currency: \"ლარი\" }", "დან"),
              "money { integer_part: \"ხუთი\" currency: \"ლარიდან\" }");
    const std::string minor_only = "money { fractional_part: \"ხუთი\" currency_min: \"ცენტი\" }";
    EXPECT_EQ(ka_currency_ending(minor_only, "დან"), minor_only);
}

TEST(GeorgianTelephone, CandidatesByTheFirstCharacter)
{
    using Texts = std::vector<std::string>;
    // Builds the expected token for a number without a country code, so that the cases below show
    // the spoken digits alone.
    const auto number = [](std::string_view words) {
        return "telephone { number_part: \"" + std::string(words) + "\" preserve_order: true }";
    };
    // Ten digits in one group are read whole; as groups, group by group.
    EXPECT_EQ(ka_telephone_candidates("0555123456"), (Texts{number("ნული ხუთი ხუთი ხუთი ერთი ორი სამი ოთხი ხუთი ექვსი")}));
    // Written groups are kept as commas, which separates them in speech.
    EXPECT_EQ(ka_telephone_candidates("0555 12 34 56"), (Texts{number("ნული ხუთი ხუთი ხუთი, ერთი ორი, სამი ოთხი, ხუთი ექვსი")}));
    EXPECT_EQ(ka_telephone_candidates("+995555123456").size(), 1U);
    // The plus sign and the digits after it up to the first space go into their own field, and the
    // remaining groups form the number part.
    EXPECT_EQ(ka_telephone_candidates("+995 555 12 34 56"),
              (Texts{"telephone { country_code: \"პლუს ცხრა ცხრა ხუთი\" number_part: \"ხუთი ხუთი ხუთი, ერთი ორი, სამი "
                     "ოთხი, ხუთი ექვსი\" preserve_order: true }"}));
    EXPECT_EQ(ka_telephone_candidates("(0322) 123456"), (Texts{number("ნული სამი ორი ორი, ერთი ორი სამი ოთხი ხუთი ექვსი")}));
    // Too few digits after the plus, a bracketed code that does not begin with zero, and a number
    // with neither plus, bracket nor leading zero are all refused. The last rule keeps ordinary
    // grouped digits such as 555 12 34 56 from becoming telephone numbers here.
    for (std::string_view refused : {"+99555", "(32) 2 22 33 44", "(032)1", "(1) 222 33 44", "555 12 34 56", "0555 123456789", ""})
        EXPECT_TRUE(ka_telephone_candidates(refused).empty()) << refused;
    // The group reader is looser about the first digit, so 55-12 passes, but strict about shape:
    // at least two groups, one separator between them, none at the end, brackets closed and not
    // empty, and no group as long as nine digits.
    expect_cases([](std::string_view text) { return ka_phone_groups(text); },
                 {{"(032) 2 22 33 44", "ნული სამი ორი, ორი, ორი ორი, სამი სამი, ოთხი ოთხი"},
                  {"55-12", "ხუთი ხუთი, ერთი ორი"},
                  {"5", std::nullopt}, {"5  5", std::nullopt}, {"5 5 ", std::nullopt}, {"(032 5", std::nullopt},
                  {"() 5", std::nullopt}, {"123456789 5", std::nullopt}, {"5 a", std::nullopt}});
}

TEST(GeorgianAddresses, DomainsAddressesAndTheirReadOut)
{
    // A domain needs a full stop with something on both sides of each one; an at sign or a space
    // rules it out.
    EXPECT_TRUE(ka_is_domain_name("example.ge"));
    EXPECT_TRUE(ka_is_domain_name("a.b.c"));
    for (std::string_view refused : {"example", ".ge", "example.", "a..b", "a@b.ge", "a b.ge"})
        EXPECT_FALSE(ka_is_domain_name(refused)) << refused;
    // "https://www." is also "https://"; a domain after "www." is no plain
    // domain (its top-level part holds a full stop).
    EXPECT_EQ(ka_web_address_readings("https://www.example.com"),
              (std::vector<std::string>{
                  "electronic { protocol: \"https://www.\" domain: \"example.com\" preserve_order: true }",
                  "electronic { protocol: \"https://\" domain: \"www.example.com\" preserve_order: true }"}));
    EXPECT_EQ(ka_web_address_readings("www.example.com").size(), 1U);
    EXPECT_EQ(ka_web_address_readings("a@b.ge").size(), 1U);
    // An address without a user name, a one-letter ending, a decimal number and a protocol with
    // nothing after it are refused. So is a.b.ge, which passes a wider domain test above in the
    // shape a.b.c but is no plain domain here.
    for (std::string_view refused : {"@b.ge", "example.g", "5.5", "a.b.ge", "http://", "e.5/x"})
        EXPECT_TRUE(ka_web_address_readings(refused).empty()) << refused;
    // Known pieces are said as words, others letter by letter: "example" becomes one word, "ge"
    // two letter names, and the full stop is named.
    EXPECT_EQ(ka_read_out_address("example.ge"), "ეგზამპლ წერტილი ჯი ი");
    EXPECT_EQ(ka_read_out_address("a0"), "a ნული");
    EXPECT_EQ(ka_read_out_address("https"), "ეიჩ თი თი პი ეს");
    // A character without a reading, here ü, is passed through as written while the underscore and
    // the digit around it are still spoken.
    EXPECT_EQ(ka_read_out_address("ü_1"), "ü ქვედა ტირე ერთი");
    EXPECT_EQ(ka_read_out_address(""), "");
}

TEST(GeorgianContext, PowersVersionsAndCodes)
{
    // Powers are read for the exponents 2 and 3 alone and for a short base. Dotted numbers need
    // three to six parts, or a leading v, so that 1.2 stays a decimal. Mixed codes accept letters
    // and digits with a single hyphen between them; a number with a Georgian case or ordinal
    // ending is refused, because the numeric readers above take it.
    expect_cases([](std::string_view text) { return ka_context_reading(text); },
                 {{"x^2", "cardinal { integer: \"x კვადრატში\" }"},
                  {"5^3", "cardinal { integer: \"ხუთი კუბში\" }"},
                  {"π^2", "cardinal { integer: \"π კვადრატში\" }"},
                  {"05^2", "cardinal { integer: \"ნული ხუთი კვადრატში\" }"},
                  {"x^4", std::nullopt}, {"x^22", std::nullopt}, {"abcde^2", std::nullopt}, {"1234567^2", std::nullopt},
                  {"1.2.3", "cardinal { integer: \"ერთი წერტილი ორი წერტილი სამი\" }"},
                  {"1.2.3.4.5.6", "cardinal { integer: \"ერთი წერტილი ორი წერტილი სამი წერტილი ოთხი წერტილი ხუთი წერტილი ექვსი\" }"},
                  {"1.2.3.4.5.6.7", std::nullopt},
                  {"v2.0", "cardinal { integer: \"ვერსია ორი წერტილი ნული\" }"},
                  {"v1.2:3", std::nullopt}, {"1.2.3:", std::nullopt}, {"1.2", std::nullopt},
                  {"1.2.3:4", "cardinal { integer: \"ერთი წერტილი ორი წერტილი სამი ორწერტილი ოთხი\" }"},
                  {"A4", "cardinal { integer: \"A ოთხი\" }"},
                  {"A-5", "cardinal { integer: \"A ხუთი\" }"},
                  {"5-A", "cardinal { integer: \"ხუთი A\" }"},
                  {"ფ16ბ", "cardinal { integer: \"ფ თექვსმეტი ბ\" }"},
                  {"10-ში", std::nullopt}, {"5-ე", std::nullopt}, {"1-ლი", std::nullopt},
                  {"A--5", std::nullopt}, {"-A5", std::nullopt}, {"A5-", std::nullopt}, {"AB1234567", std::nullopt},
                  {"AB", std::nullopt}, {"12", std::nullopt}});
}

TEST(GeorgianFractions, ThePlainReadingBeforeTheMixedOne)
{
    // Drops the costs; the order of the list is what the cases check.
    const auto texts = [](std::string_view written) {
        std::vector<std::string> out;
        for (const TokenReading& reading : ka_fraction_candidates(written))
            out.push_back(reading.text);
        return out;
    };
    using Texts = std::vector<std::string>;
    // Digits run together allow two readings: eleven twelfths, or one and one twelfth with the
    // first 1 taken as the whole part. The plain one has to come first.
    EXPECT_EQ(texts("11/12"), (Texts{"fraction { numerator: \"თერთმეტი\" denominator: \"მეთორმეტედი\" }",
                                     "fraction { integer_part: \"ერთი\" numerator: \"ერთი\" denominator: \"მეთორმეტედი\" }"}));
    EXPECT_EQ(texts("1/1000"), (Texts{"fraction { numerator: \"ერთი\" denominator: \"მეათასედი\" }",
                                      "fraction { numerator: \"ერთი\" denominator: \"ერთი მეათასედი\" }"}));
    // The single character ½ is split into numerator and denominator, and a number before it
    // becomes the whole part. The next line does the same for U+2044, the fraction slash, in place
    // of an ordinary one.
    EXPECT_EQ(texts("2 ½"), (Texts{"fraction { integer_part: \"ორი\" numerator: \"ერთი\" denominator: \"მეორედი\" }"}));
    EXPECT_EQ(texts("3⁄4"), (Texts{"fraction { numerator: \"სამი\" denominator: \"მეოთხედი\" }"}));
    // A denominator of zero or with a leading zero, a leading zero in the whole part, and a
    // missing or stray character each leave the list empty.
    for (std::string_view refused : {"3/0", "05½", "5/04", "a/4", "3/", "½x"})
        EXPECT_TRUE(texts(refused).empty()) << refused;
}

TEST(GeorgianDates, EachShapeOnce)
{
    using Texts = std::vector<std::string>;
    // With a year word dropped, only the day comes first.
    EXPECT_EQ(ka_date_readings("5.05.2020 წლის"),
              (Texts{"date { day: \"ხუთი\" month: \"მაისი\" year: \"ორი ათას ოცი\" }"}));
    // The fields follow the written order, year first, so the order in the token decides how the
    // date is spoken.
    EXPECT_EQ(ka_date_readings("2020-05-05"), (Texts{"date { year: \"ორი ათას ოცი\" month: \"მაისი\" day: \"ხუთი\" }"}));
    // "აგვისტო" begins "აგვისტოს": each month row that begins the rest is tried.
    EXPECT_EQ(ka_date_readings("5 აგვისტოს 2020"),
              (Texts{"date { day: \"ხუთი\" month: \"აგვისტოს\" year: \"ორი ათას ოცი\" }"}));
    // The era abbreviation goes into its own field as a spoken phrase and lets a three-digit year
    // stand without a day or month.
    EXPECT_EQ(ka_date_readings("300 ძვ. წ."), (Texts{"date { year: \"სამასი\" era: \"ჩვენს ერამდე\" }"}));
    // Month 13 and day 32 are out of range, and a year written 0999, 20 or 12345 does not have a
    // form these shapes accept. Slashes, an unknown month form and a bare pair of numbers are
    // refused as well.
    for (std::string_view refused : {"2020/05/05", "5.13.2020", "32.05.2020", "5.05.0999", "5.05.20", "12345 BC", "990-2000",
                                     "5 მაისა", "0 მაისი", "5 5"})
        EXPECT_TRUE(ka_date_readings(refused).empty()) << refused;
}

std::vector<SpanCandidate> proposed(const std::string& written, std::size_t pos)
{
    return testing::proposed_at(ka_tagger(), written, pos);
}

// The text a candidate gets when it is rendered on a thread of its own.
std::string rendered_elsewhere(const std::string& written, SpanCandidate candidate)
{
    // The candidate is this function's own copy, and the lambda writes its text through a
    // reference. Joining before the return keeps both arguments alive while the thread runs and
    // makes the text visible here.
    std::thread([&] {
        const CodePoints chars = to_code_points(written);
        ka_tagger().render(chars, 0, candidate);
    }).join();
    return candidate.text;
}

// A measure's split is read again from the span when it is rendered, so a
// render on a thread that never proposed it gives the same text.
TEST(GeorgianTagger, RenderOnAnotherThreadGivesTheSameText)
{
    // The samples span numbers, clock times, measures, money, telephone, addresses, powers,
    // fractions and dates, so that each kind of render is tried without help from an earlier
    // proposal on the same thread.
    for (const std::string written : {"თავი V", "12345", "~2,5", "10:30 PM", "№5-10", "გამარჯობა", "5 კმ", "2.5kg", "10-20 მ",
                                      "12.50$", "5₾-10₾", "0555123456", "0555 12 34 56", "a@b.ge", "x^2", "2½", "5 მაისს 2020"}) {
        const CodePoints chars = to_code_points(written);
        const auto candidates = proposed(written, 0);
        ASSERT_FALSE(candidates.empty()) << written;
        for (const SpanCandidate& candidate : candidates) {
            // A copy is rendered, so that the other thread starts from the candidate as it was
            // proposed and not from one whose text is already filled in.
            SpanCandidate here = candidate;
            ka_tagger().render(chars, 0, here);
            EXPECT_FALSE(here.text.empty()) << written << " rank " << candidate.rank;
            EXPECT_EQ(rendered_elsewhere(written, candidate), here.text) << written << " rank " << candidate.rank;
        }
    }
}

// A word is read whole only from its start: inside a long dotted name the
// spans after each full stop stop at 64 characters.
TEST(GeorgianTagger, ALongWordIsReadWholeFromItsStartOnly)
{
    // Three thousand letters in one word must give a single candidate that covers them all; spans
    // cut at shorter lengths would show up as extra ones.
    const std::string word(3000, 'a');
    const auto whole = proposed(word, 0);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_EQ(whole[0].end, word.size());
    // Builds 202 characters, with position 2 just after the first full stop.
    std::string dotted = "a.";
    for (int i = 0; i < 100; ++i)
        dotted += "b.";
    const auto inside = proposed(dotted, 2);
    ASSERT_FALSE(inside.empty());
    // The limit counts from the start of the span, so the end may reach 2 plus 64, which is 66,
    // far short of the 202 characters.
    for (const SpanCandidate& candidate : inside)
        EXPECT_LE(candidate.end, 2 + ka_longest_spaced_span);
    const auto from_start = proposed(dotted, 0);
    // From position 0 shorter spans may be offered too; it is enough that one of them reaches the
    // end.
    EXPECT_TRUE(std::any_of(from_start.begin(), from_start.end(),
                            [&](const SpanCandidate& c) { return c.end == dotted.size(); }));
}

} // namespace
} // namespace tavro::normaliser::ka
