// The Malayalam readers one by one: number words, the readings each
// recogniser finds for a span with their weights and kinds, the matcher's
// own proposals and the punctuation matcher. Whole sentences are in the
// golden tables (sentences.tsv, readers.tsv, tokens.tsv).

#include "lang/ml/amount.h"
#include "lang/ml/collect.h"
#include "lang/ml/composite.h"
#include "lang/ml/datetime.h"
#include "lang/ml/lexical.h"
#include "lang/ml/ml_language.h"
#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "lang/ml/telephone.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/written_candidates.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

// A scale word takes a joining form when something follows it: 100 ends in "നൂറ്" but 101 has
// "നൂറ്റി", and 100000 ends in "ലക്ഷം" but 100001 has "ലക്ഷത്തി". Groups are split the Indian way,
// so 12345678 is read as 1 crore, 23 lakh, 45 thousand and 678.
TEST(MalayalamNumberWords, ReadsEachScaleOfTheIndianSystem)
{
    // Among these rows a thousand with a count below ten fuses into one word (2500, 9000), while
    // from 10000 on the count stands apart. 1000 has no word for one, but 100000 does. Past 10^11
    // the count before the largest scale is itself read with scales: 10^17 is 10^6 times 10^11, so
    // "പത്ത് ലക്ഷം" comes before "ഖറബ്".
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "പൂജ്യം"},
        {7, "ഏഴ്"},
        {21, "ഇരുപത്തിയൊന്ന്"},
        {100, "നൂറ്"},
        {101, "നൂറ്റി ഒന്ന്"},
        {999, "തൊള്ളായിരത്തി തൊണ്ണൂറ്റിയൊൻപത്"},
        {1000, "ആയിരം"},
        {1001, "ആയിരത്തി ഒന്ന്"},
        {2500, "രണ്ടായിരത്തി അഞ്ഞൂറ്"},
        {9000, "ഒൻപതിനായിരം"},
        {10000, "പത്ത് ആയിരം"},
        {12345, "പന്ത്രണ്ട് ആയിരത്തി മുന്നൂറ്റി നാൽപ്പത്തിയഞ്ച്"},
        {100000, "ഒരു ലക്ഷം"},
        {100001, "ഒരു ലക്ഷത്തി ഒന്ന്"},
        {150000, "ഒരു ലക്ഷത്തി അൻപത് ആയിരം"},
        {1000000, "പത്ത് ലക്ഷം"},
        {10000000, "ഒരു കോടി"},
        {12345678, "ഒരു കോടി ഇരുപത്തിമൂന്ന് ലക്ഷത്തി നാൽപ്പത്തിയഞ്ച് ആയിരത്തി അറുന്നൂറ്റി എഴുപത്തിയെട്ട്"},
        {100000000, "പത്ത് കോടി"},
        {1000000000, "ഒരു അറബ്"},
        {100000000000, "ഒരു ഖറബ്"},
        {10000000000000, "നൂറ് ഖറബ്"},
        {100000000000000000, "പത്ത് ലക്ഷം ഖറബ്"},
    };
    for (const auto& [value, words] : cases)
        EXPECT_EQ(ml_number_words(value), words) << value;
}

// An absent words value means the reader must refuse the text, which is different from reading it
// as an empty string. The cost stays 0 unless a row sets it, as the rows with extra leading zeros
// do.
struct IntegerCase {
    std::string_view written;
    std::optional<std::string_view> words;
    std::uint64_t cost = 0;
};

// Commas are accepted when the last group has three digits and the groups before it follow either
// the Indian or the Western pattern, so "1,00,000" and "100,000" give the same words. A text with
// a leading zero is spelled digit by digit at a cost of 500000, while a lone "0" is an ordinary
// zero and costs nothing.
TEST(MalayalamNumberWords, ReadsIntegersAsWrittenWithGroupsAndLeadingZeros)
{
    // The two longest rows mark the limits: nineteen digits that would be read as one number are
    // refused, yet twenty-two digits with a leading zero are read, since spelling them out needs
    // no value. A leading zero together with commas ("0,123") is refused.
    const IntegerCase cases[] = {
        {"0", "പൂജ്യം"},
        {"00", "പൂജ്യം പൂജ്യം", 500000},
        {"007", "പൂജ്യം പൂജ്യം ഏഴ്", 500000},
        {"൧൨", "പന്ത്രണ്ട്"},
        {"1൨", "പന്ത്രണ്ട്"},
        {"1,00,000", "ഒരു ലക്ഷം"},
        {"100,000", "ഒരു ലക്ഷം"},
        {"1,23,45,678", "ഒരു കോടി ഇരുപത്തിമൂന്ന് ലക്ഷത്തി നാൽപ്പത്തിയഞ്ച് ആയിരത്തി അറുന്നൂറ്റി എഴുപത്തിയെട്ട്"},
        {"12,34", std::nullopt},
        {"1234,567", std::nullopt},
        {"1,2345", std::nullopt},
        {"1,,000", std::nullopt},
        {"1,000,", std::nullopt},
        {"0,123", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"1234567890123456789", std::nullopt},
        {"0123456789012345678901", "പൂജ്യം ഒന്ന് രണ്ട് മൂന്ന് നാല് അഞ്ച് ആറ് ഏഴ് എട്ട് ഒൻപത് പൂജ്യം ഒന്ന് രണ്ട് മൂന്ന് "
                                   "നാല് അഞ്ച് ആറ് ഏഴ് എട്ട് ഒൻപത് പൂജ്യം ഒന്ന്",
         500000},
    };
    for (const IntegerCase& c : cases) {
        const auto reading = ml_read_integer(c.written);
        // Stops the test on a mismatch, because the lines below dereference the expected words and
        // a row that expects a refusal has none.
        ASSERT_EQ(reading.has_value(), c.words.has_value()) << c.written;
        if (reading) {
            EXPECT_EQ(reading->words, *c.words) << c.written;
            EXPECT_EQ(reading->cost, c.cost) << c.written;
        }
    }
}

// The attributive form changes a final one that is a word of its own, so 1 and 101 end in "ഒരു".
// In 11 and 21 the one is fused into a longer word, which stays as it is.
TEST(MalayalamNumberWords, AttributiveOneOnlyWhereOneStandsAlone)
{
    EXPECT_EQ(ml_read_integer_attributive("1")->words, "ഒരു");
    EXPECT_EQ(ml_read_integer_attributive("101")->words, "നൂറ്റി ഒരു");
    EXPECT_EQ(ml_read_integer_attributive("11")->words, "പതിനൊന്ന്");
    EXPECT_EQ(ml_read_integer_attributive("21")->words, "ഇരുപത്തിയൊന്ന്");
}

// Digits after the point are read one at a time, so .14 is "one four" and not fourteen. Both sides
// of a single point must have digits, and the integer part may be "0" but may not have a leading
// zero as in "05.1".
TEST(MalayalamNumberWords, DecimalFieldsNeedBothParts)
{
    EXPECT_EQ(ml_decimal_fields("3.14"), "integer_part: \"മൂന്ന്\" fractional_part: \"ഒന്ന് നാല്\"");
    EXPECT_EQ(ml_decimal_fields("0.5"), "integer_part: \"പൂജ്യം\" fractional_part: \"അഞ്ച്\"");
    for (std::string_view bad : {"3.", ".5", "1.2.3", "05.1", "35"})
        EXPECT_FALSE(ml_decimal_fields(bad)) << bad;
    EXPECT_EQ(ml_ascii_digits("൧൨3"), "123");
    // Empty input gives a present but empty string; a character that is not a digit gives no value
    // at all.
    EXPECT_EQ(ml_ascii_digits(""), "");
    EXPECT_FALSE(ml_ascii_digits("1a"));
}

// The tables hold the rows the readers were written for.
TEST(MalayalamTables, HoldTheirRowsAndDerivedLists)
{
    // The counts are fixed on purpose: adding or dropping a table row fails here until the number
    // is changed along with it.
    const std::pair<const WordTable*, std::size_t> sizes[] = {
        {&ml_unit_words(), 77},        {&ml_scale_word_table(), 9}, {&ml_fraction_table(), 21},
        {&ml_ordinal_table(), 99},     {&ml_ordinal_adjective_table(), 99}, {&ml_month_words(), 44},
        {&ml_era_words(), 10},         {&ml_month_number_words(), 21},       {&ml_hour_words(), 34},
        {&ml_minute_words(), 70},      {&ml_abbreviation_words(), 18},       {&ml_roman_words(), 25},
        {&ml_currency_words(), 44},
    };
    for (const auto& [table, rows] : sizes)
        EXPECT_EQ(table->entries.size(), rows);
    EXPECT_EQ(ml_currency_units().size(), 12u);
    EXPECT_EQ(ml_table_find(ml_ordinal_adjective_table(), "10"), "പത്താമത്തെ");
    EXPECT_EQ(ml_table_find(ml_ordinal_table(), "99"), "തൊണ്ണൂറ്റിയൊൻപതാം");
    const auto& followers = ml_number_followers();
    // The list is searched by bisection, which needs sorted order. Sorting also puts equal words
    // side by side, so one adjacent_find call is enough to prove there are no duplicates.
    EXPECT_TRUE(std::is_sorted(followers.begin(), followers.end()));
    EXPECT_EQ(std::adjacent_find(followers.begin(), followers.end()), followers.end());
    // Samples of different sorts, among them a month, a unit, a scale word and an era, so a source
    // that drops out of the merged list shows up.
    for (std::string_view word : {"ജനുവരി", "സമം", "kg", "ലക്ഷം", "A.D."})
        EXPECT_TRUE(std::binary_search(followers.begin(), followers.end(), word)) << word;
    const auto& finals = ml_unit_final_chars();
    for (char32_t c : {U'g', U'%', U'2', U'\u2030', U'\u03A9'})
        EXPECT_TRUE(std::binary_search(finals.begin(), finals.end(), c));
}

// One reading as a reader must give it. The text is a view, so its characters must outlive the
// comparison: a literal does, and so does a string built inside the argument list of the call,
// which lives until that call ends.
struct Expected {
    std::string_view text;
    std::uint64_t weight;
    std::int32_t kind;
};

// Runs one reader by itself, without the collecting step that brings the readers together, so a
// test sees what that reader alone finds.
std::vector<MalayalamReading> read_with(void (*reader)(std::string_view, MalayalamReadings&), std::string_view text)
{
    // True asks for the token text to be written; with false the readings carry weight and kind
    // but their text stays empty.
    MalayalamReadings readings(true);
    reader(text, readings);
    return readings.list();
}

// Every reading a reader gives, in order.
void expect_readings(void (*reader)(std::string_view, MalayalamReadings&), std::string_view text,
                     const std::vector<Expected>& expected)
{
    const auto readings = read_with(reader, text);
    // Guards the indexing below. It leaves this helper and not the calling test, so later
    // expectations in that test still run. An empty expected list therefore checks that the reader
    // refuses the text.
    ASSERT_EQ(readings.size(), expected.size()) << text;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(readings[k].text, expected[k].text) << text << " #" << k;
        EXPECT_EQ(readings[k].weight, expected[k].weight) << text << " #" << k;
        EXPECT_EQ(readings[k].kind, expected[k].kind) << text << " #" << k;
    }
}

// Proposing finds the same readings, weights and kinds without text.
TEST(MalayalamReadings, ProposingAndWritingAgree)
{
    // The samples range over measures, money, times, dates, fractions, phone numbers, numerals,
    // sums and addresses, because each kind of reading has to make the same choices in both modes.
    for (std::string_view text : {"5 kg", "$2.50", "₹100-₹200", "10:30 IST", "25/12/2024", "1 1/2", "+91 98765 43210",
                                  "ഭാഗം IV", "KL-07", "2+3=5", "9:00-10:30", "a_b@x.in", "5 ജനു. 2024", "₹5/hr"}) {
        MalayalamReadings written(true);
        MalayalamReadings proposed(false);
        ml_collect_readings(text, false, written);
        ml_collect_readings(text, false, proposed);
        ASSERT_EQ(written.list().size(), proposed.list().size()) << text;
        // Two empty lists would agree as well, so each sample must give at least one reading for
        // the comparison to mean anything.
        EXPECT_FALSE(written.list().empty()) << text;
        for (std::size_t k = 0; k < written.list().size(); ++k) {
            EXPECT_EQ(written.list()[k].weight, proposed.list()[k].weight) << text;
            EXPECT_EQ(written.list()[k].kind, proposed.list()[k].kind) << text;
            EXPECT_TRUE(proposed.list()[k].text.empty());
        }
    }
}

// Most plain readings here weigh 1100000 and fractions 1050000. Spacing is strict: one scale word
// may touch its number, but two spaces between them are refused.
TEST(MalayalamReadings, NumericReadingsOfSignsScalesFractionsAndOrdinals)
{
    expect_readings(ml_numeric_readings, "−7", {{"cardinal { negative: \"true\" integer: \"ഏഴ്\" }", 1100000, 0}});
    expect_readings(ml_numeric_readings, "3.14",
                    {{"decimal { integer_part: \"മൂന്ന്\" fractional_part: \"ഒന്ന് നാല്\" }", 1100000, 1}});
    expect_readings(ml_numeric_readings, "5ലക്ഷം", {{"decimal { integer_part: \"അഞ്ച്\" quantity: \"ലക്ഷം\" }", 1100000, 1}});
    expect_readings(ml_numeric_readings, "5  ലക്ഷം", {});
    expect_readings(ml_numeric_readings, "1,000 കോടി", {});
    // One and a half has a word of its own, offered at 750000 beside the part-by-part reading at
    // 1050000. "2¾" has no such word here and gives just the second form.
    expect_readings(ml_numeric_readings, "1 1/2",
                    {{"fraction { morphosyntactic_features: \"ഒന്നര\" }", 750000, 2},
                     {"fraction { integer_part: \"ഒന്ന്\" numerator: \"ഒന്ന്\" denominator: \"രണ്ട്\" }", 1050000, 2}});
    expect_readings(ml_numeric_readings, "2¾",
                    {{"fraction { integer_part: \"രണ്ട്\" numerator: \"മൂന്ന്\" denominator: \"നാല്\" }", 1050000, 2}});
    // Spaces around the slash must be on both sides or on neither, so "3 / 4" is a fraction and "3
    // /4" is not.
    expect_readings(ml_numeric_readings, "3 / 4",
                    {{"fraction { numerator: \"മൂന്ന്\" denominator: \"നാല്\" }", 1050000, 2}});
    expect_readings(ml_numeric_readings, "3 /4", {});
    expect_readings(ml_numeric_readings, "1ാം",
                    {{"ordinal { integer: \"ഒന്നാം\" }", 1100000, 3}, {"ordinal { integer: \"ഒന്നാം\" }", 1100000, 4}});
    // One and five come out twice with the same text, under kinds 3 and 4; a hundred comes out
    // under kind 4 alone.
    expect_readings(ml_numeric_readings, "100ാം", {{"ordinal { integer: \"നൂറാം\" }", 1100000, 4}});
    expect_readings(ml_numeric_readings, "൫ാം",
                    {{"ordinal { integer: \"അഞ്ചാം\" }", 1100000, 3}, {"ordinal { integer: \"അഞ്ചാം\" }", 1100000, 4}});
    expect_readings(ml_numeric_readings, "ലക്ഷം", {});
}

TEST(MalayalamReadings, MeasuresWithRangesSpeedsAndDecades)
{
    // A range is put into the integer field as one phrase, "from ten to twenty point five", with
    // the decimal spoken inside it.
    expect_readings(ml_measure_readings, "10 - 20.5 km",
                    {{"measure { cardinal { integer: \"പത്ത് മുതൽ ഇരുപത് ദശാംശം അഞ്ച് വരെ\" } units: \"കിലോമീറ്റർ\" "
                      "preserve_order: true }",
                      1080000, 7}});
    // A speed has two readings: one treats "km/h" as a single unit, the other moves "per hour"
    // into a field of its own and weighs 10000 less.
    expect_readings(ml_measure_readings, "5 km/h",
                    {{"measure { cardinal { integer: \"അഞ്ച്\" } units: \"മണിക്കൂറിൽ കിലോമീറ്റർ\" preserve_order: true }",
                      1080000, 7},
                     {"measure { morphosyntactic_features: \"മണിക്കൂറിൽ\" cardinal { integer: \"അഞ്ച്\" } units: "
                      "\"കിലോമീറ്റർ\" preserve_order: true }",
                      1070000, 6}});
    // The weight is the usual 1080000 plus the 500000 that a leading zero costs.
    expect_readings(ml_measure_readings, "05 kg",
                    {{"measure { cardinal { integer: \"പൂജ്യം അഞ്ച്\" } units: \"കിലോഗ്രാം\" preserve_order: true }",
                      1580000, 7}});
    // Years ending in zero with an "s" are refused as measures because they look like decades,
    // while "1995s" still counts as a number with a unit. Unit letters are case-sensitive, so "5
    // KG" fails where "5 kg" is read.
    for (std::string_view none : {"1990s", "2000s", "5 KG", "123456-7 m", "-10-20 km"})
        EXPECT_TRUE(read_with(ml_measure_readings, none).empty()) << none;
    EXPECT_EQ(read_with(ml_measure_readings, "1995s").size(), 1u);
}

// The order of the fields follows the written order: "$1" puts the currency first and "5CA$" puts
// the amount first.
TEST(MalayalamReadings, MoneyInEveryShape)
{
    expect_readings(ml_money_readings, "$1",
                    {{"money { currency_maj: \"ഡോളർ\" integer_part: \"ഒരു\" }", 1080000, 8},
                     {"money { currency_maj: \"ഡോളർ\" integer_part: \"ഒരു\" }", 1079000, 8}});
    // Three decimals cannot be a count of the minor unit, so they are read digit by digit. Two
    // decimals can: "₹2.05" becomes two rupees and five paise, and "₹2.00" drops the minor part
    // altogether.
    expect_readings(ml_money_readings, "$2.234",
                    {{"money { currency_maj: \"ഡോളർ\" integer_part: \"രണ്ട്\" fractional_part: \"രണ്ട് മൂന്ന് നാല്\" }",
                      1079500, 8}});
    expect_readings(ml_money_readings, "₹2.05",
                    {{"money { currency_maj: \"രൂപ\" integer_part: \"രണ്ട്\" fractional_part: \"അഞ്ച്\" currency_min: "
                      "\"പൈസ\" }",
                      1080000, 8}});
    expect_readings(ml_money_readings, "₹2.00", {{"money { currency_maj: \"രൂപ\" integer_part: \"രണ്ട്\" }", 1080000, 8}});
    expect_readings(ml_money_readings, "-5 USD/hr",
                    {{"money { negative: \"true\" integer_part: \"അഞ്ച്\" currency_maj: \"ഡോളർ\" "
                      "morphosyntactic_features: \"മണിക്കൂറിൽ\" }",
                      1080000, 8}});
    // The suffix joins the amount inside integer_part, so 1.5M is "one point five million". With
    // "₹1K" the one is dropped, leaving the bare word for a thousand.
    expect_readings(ml_money_readings, "$1.5M",
                    {{"money { currency_maj: \"ഡോളർ\" integer_part: \"ഒന്ന് ദശാംശം അഞ്ച് മില്യൺ\" }", 1078000, 8}});
    expect_readings(ml_money_readings, "₹1K", {{"money { currency_maj: \"രൂപ\" integer_part: \"ആയിരം\" }", 1078000, 8}});
    expect_readings(ml_money_readings, "5CA$",
                    {{"money { integer_part: \"അഞ്ച്\" currency_maj: \"കനേഡിയൻ ഡോളർ\" }", 1080000, 8}});
    // Near misses of accepted forms: a point with no digits after it, a lower-case suffix, a sign
    // after the symbol, "/hour" where "/hr" is taken, and commas together with a suffix.
    for (std::string_view none : {"₹2.", "CHF 2.5", "₹5m", "$-5", "₹5/hour", "-₹1 - ₹2", "₹1,000K"})
        EXPECT_TRUE(read_with(ml_money_readings, none).empty()) << none;
}

TEST(MalayalamReadings, DatesAndTimes)
{
    // Year, month and day are written in the order they had in the text, not rearranged into a
    // fixed one.
    expect_readings(ml_date_readings, "2024-12-25",
                    {{"date { year: \"രണ്ടായിരത്തി ഇരുപത്തിനാല്\" month: \"ഡിസംബർ\" day: \"ഇരുപത്തിയഞ്ച്\" }", 1080000,
                      5}});
    expect_readings(ml_date_readings, "1990-2000",
                    {{"date { year: \"ആയിരത്തി തൊള്ളായിരത്തി തൊണ്ണൂറ് മുതൽ രണ്ടായിരം വരെ\" }", 1030000, 5}});
    expect_readings(ml_date_readings, "1990കൾ",
                    {{"date { year: \"ആയിരത്തി തൊള്ളായിരത്തി തൊണ്ണൂറ്കളിലെ ദശകം\" }", 1080000, 5}});
    expect_readings(ml_date_readings, "ജനുവരി 2024 AD",
                    {{"date { month: \"ജനുവരി\" year: \"രണ്ടായിരത്തി ഇരുപത്തിനാല്\" era: \"എ.ഡി.\" }", 1080000, 5}});
    // Refused in turn for month 13, day 32, a year too far ahead, a two-digit year, a year not
    // ending in zero with "s", and a trailing comma.
    for (std::string_view none : {"31/13/2024", "32/12/2024", "25/12/3024", "25/12/24", "1995s", "5 ജനുവരി,"})
        EXPECT_TRUE(read_with(ml_date_readings, none).empty()) << none;
    // A full hour may be read with or without its zero minutes; leaving them out weighs 100000
    // less.
    expect_readings(ml_time_readings, "10:00",
                    {{"time { hours: \"പത്ത്\" }", 1220000, 6}, {"time { hours: \"പത്ത്\" minutes: \"പൂജ്യം\" }", 1320000, 6}});
    // The day period is chosen from the hour and the suffix together, and is written before the
    // hour although "pm" came after it.
    expect_readings(ml_time_readings, "5 pm", {{"time { day_period: \"വൈകുന്നേരം\" hours: \"അഞ്ച്\" }", 920000, 6}});
    expect_readings(ml_time_readings, "12am", {{"time { day_period: \"രാത്രി\" hours: \"പന്ത്രണ്ട്\" }", 920000, 6}});
    expect_readings(ml_time_readings, "10:30 IST",
                    {{"time { hours: \"പത്ത്\" minutes: \"മുപ്പത്\" zone: \"ഐ എസ് ടി\" }", 1320000, 6}});
    for (std::string_view none : {"13pm", "10:30 XYZ", "10:5"})
        EXPECT_TRUE(read_with(ml_time_readings, none).empty()) << none;
}

TEST(MalayalamReadings, LexicalForms)
{
    expect_readings(ml_abbreviation_readings, "U. S. A.", {{"name: \"USA\"", 1010000, 0}});
    EXPECT_TRUE(read_with(ml_abbreviation_readings, "U.S.").empty());
    // Words inside a name are joined by no-break spaces, so the value holds no plain space. The
    // leading zero of "07" adds 500000 to 1110000; the lone "0" in "v2.0" adds nothing.
    expect_readings(ml_spoken_form_readings, "KL-07", {{"name: \"കെ\u00A0എൽ-പൂജ്യം\u00A0ഏഴ്\"", 1610000, 12}});
    expect_readings(ml_spoken_form_readings, "v2.0", {{"name: \"v\u00A0രണ്ട്\u00A0ഡോട്ട്\u00A0പൂജ്യം\"", 1110000, 12}});
    for (std::string_view none : {"12345^2", "-12AB", "AB--12", "1..2"})
        EXPECT_TRUE(read_with(ml_spoken_form_readings, none).empty()) << none;
    // With the keyword in front the numeral is kept as written, "II". With an ordinal ending, as
    // in the next case, it is already turned into the spoken ordinal.
    expect_readings(ml_roman_readings, "ലോക മഹായുദ്ധം II",
                    {{"roman { preserve_order: true key_cardinal: \"ലോക\u00A0മഹായുദ്ധം\" integer: \"II\" }", 1100000, 11}});
    expect_readings(ml_roman_readings, "II-ാം ഭാഗം",
                    {{"roman { preserve_order: true default_ordinal: \"രണ്ടാം\" key_cardinal: \"ഭാഗം\" }", 1100000, 11}});
    // The ordinal adjective of ten is the table's word, with one vowel sign.
    expect_readings(ml_roman_readings, "X-ാമത്തെ",
                    {{"roman { preserve_order: true default_ordinal: \"പത്താമത്തെ\" }", 1100000, 11}});
    // This ending needs a keyword after it, as "II-ാം ഭാഗം" has; the longer ending of "X-ാമത്തെ"
    // is accepted by itself.
    EXPECT_TRUE(read_with(ml_roman_readings, "XV-ാം").empty());
}

TEST(MalayalamReadings, TelephonesAndAddresses)
{
    // The digits run from nine down to one and then zero, as in the number below, so a lost or
    // swapped digit changes the text.
    const std::string_view digits = "ഒൻപത് എട്ട് ഏഴ് ആറ് അഞ്ച് നാല് മൂന്ന് രണ്ട് ഒന്ന് പൂജ്യം";
    for (std::string_view number : {"9876543210", "98765 43210", "987-654-3210", "987 654 3210"})
        expect_readings(ml_telephone_readings, number,
                        {{"telephone { number_part: \"" + std::string(digits) + " \" }", 1100000, -1}});
    // These fail in turn on a first digit of 5, a doubled hyphen, a missing trunk zero and too few
    // digits.
    for (std::string_view none : {"5876543210", "98765--43210", "484 2345678", "123456"})
        EXPECT_TRUE(read_with(ml_telephone_readings, none).empty()) << none;
    EXPECT_TRUE(ml_is_trunk_number("0484 2345678"));
    EXPECT_TRUE(ml_is_trunk_number("(0484) 234-5678"));
    const auto plus = read_with(ml_telephone_readings, "+91 98765 43210");
    // Nothing in the text says where the country code ends, so both splits are offered: "9" leaves
    // 1 98765 43210 and "91" leaves 98765 43210. The other reading spells the whole text as a
    // name.
    ASSERT_EQ(plus.size(), 3u);
    EXPECT_EQ(plus[0].kind, 10);
    EXPECT_TRUE(plus[0].text.starts_with("name: \"പ്ലസ്\u00A0ഒൻപത്"));
    EXPECT_TRUE(plus[1].text.starts_with("telephone { country_code: \"പ്ലസ് ഒൻപത് \" number_part: \"ഒന്ന് ഒൻപത്"));
    EXPECT_TRUE(plus[2].text.starts_with("telephone { country_code: \"പ്ലസ് ഒൻപത് ഒന്ന് \" number_part: \"ഒൻപത്"));
    // The protocol is cut off and everything after it, path and query included, stays in the
    // domain field.
    expect_readings(ml_electronic_readings, "https://x.in/a?b=1",
                    {{"electronic { protocol: \"https\" domain: \"x.in/a?b=1\" }", 1100000, 9}});
    expect_readings(ml_electronic_readings, "192.168.1.1", {{"electronic { domain: \"192.168.1.1\" }", 1100000, 9}});
    // An address needs a name before the "@" and more than one letter in its last part; a dotted
    // number needs exactly four parts of at most three digits.
    for (std::string_view none : {"@x.in", "a@x.i", "https://", "1.2.3", "1.2.3.4.5", "1234.1.1.1"})
        EXPECT_TRUE(read_with(ml_electronic_readings, none).empty()) << none;
}

TEST(MalayalamReadings, CompositeExpressions)
{
    expect_readings(ml_composite_readings, "© 5", {{"name: \"പകർപ്പവകാശം\u00A0അഞ്ച്\"", 1030000, 1}});
    // The base weight of 1030000 plus 500000 for the leading zero of "05".
    expect_readings(ml_composite_readings, "05-10", {{"name: \"പൂജ്യം\u00A0അഞ്ച്\u00A0മുതൽ\u00A0പത്ത്\u00A0വരെ\"", 1530000, 1}});
    expect_readings(ml_composite_readings, "3:2", {{"name: \"മൂന്നേ\u00A0രണ്ട്\"", 1130000, 1}});
    expect_readings(ml_composite_readings, "3x4=12",
                    {{"name: \"മൂന്ന്\u00A0ഗുണം\u00A0നാല്\u00A0സമം\u00A0പന്ത്രണ്ട്\"", 1030000, 1}});
    // The sum shows the parts: a time range adds 200000 and 300000 to the composite base of
    // 1030000. The full hour 9:00 is read with the word for "o'clock", while 10:30 is read as hour
    // and minutes.
    expect_readings(ml_composite_readings, "9:00-10:30",
                    {{"name: \"ഒൻപത്\u00A0മണി\u00A0മുതൽ\u00A0പത്ത്\u00A0മുപ്പത്\u00A0വരെ\"", 200000 + 300000 + 1030000, 1}});
    for (std::string_view none : {"©", "©1234567", "3 : 2", "6/2", "6÷2", "9:0-10:30"})
        EXPECT_TRUE(read_with(ml_composite_readings, none).empty()) << none;
}

std::vector<SpanCandidate> proposed(const Tagger& tagger, std::string_view text, std::size_t pos = 0)
{
    return testing::proposed_at(tagger, text, pos);
}

// Each number is the position just past a candidate, and a run offers every prefix, so "..." ends
// at 1, 2 and 3. A percent sign is taken alone: "%%" offers just the first, and ").%" stops before
// it.
TEST(MalayalamPunctuation, RunsStopAtCharactersReadAlone)
{
    const MalayalamPunctuationMatcher matcher;
    const std::pair<std::string_view, std::vector<std::uint32_t>> cases[] = {
        {"...", {1, 2, 3}}, {"%", {1}},   {"%%", {1}},    {"%)", {1}}, {").%", {1, 2}},
        {"<b>", {1, 3}},    {"<>", {1, 2}}, {"< b>", {1}}, {"<5%>", {1}}, {"അ", {}},
    };
    for (const auto& [text, ends] : cases) {
        std::vector<std::uint32_t> got;
        for (const SpanCandidate& c : proposed(matcher, text))
            got.push_back(c.end);
        EXPECT_EQ(got, ends) << text;
    }
}

// Every candidate the matcher proposes renders, by walking again, to text
// that is a well-formed token, on random text of the characters its
// readers care about.
TEST(MalayalamMatcher, EveryProposalRendersOnRandomText)
{
    // Mixes digits of both scripts with separators, currency signs, unit and numeral letters and
    // ordinal endings, so that random strings often come close to something a reader accepts.
    const std::u32string alphabet = U"0123456789൦൧൫ :-./$₹%kgmsAPIVX~±ാംഭഗലക്ഷ,+()@";
    // The seed is fixed and the generator's raw output is used through a remainder, so every run
    // tests the same 300 texts, whatever the standard library.
    std::mt19937 random(45);
    for (int round = 0; round < 300; ++round) {
        CodePoints chars;
        // Lengths run from 1 to 24, so the text is never empty.
        const std::size_t length = 1 + random() % 24;
        for (std::size_t k = 0; k < length; ++k)
            chars.push_back(alphabet[random() % alphabet.size()]);
        testing::expect_writes_what_it_proposes(ml_matcher(), chars);
    }
}

} // namespace
} // namespace tavro::normaliser::ml
