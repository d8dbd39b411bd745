// The Urdu number words, the comma grouping, the word tables and the lists
// the core's character sets read, each against the forms they are meant for
// and the near misses they must refuse. Whole sentences and readings are in
// the golden tables (sentences.tsv, readers.tsv).

#include "harness/table_file.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/lists.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "tables/derived_char_sets.h"
#include "tables/roman_numeral_tables.h"
#include "text/word_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tavro::normaliser::ur {
namespace {

std::u32string digits_of(std::string_view text)
{
    return std::u32string(text.begin(), text.end());
}

// Readings with their words, as a chosen candidate is rendered.
std::optional<UrReading> rendered(std::optional<UrReading> (*read)(std::span<const char32_t>), std::string_view text)
{
    const UrRenderScope rendering(true);
    return read(digits_of(text));
}

TEST(UrduNumberWords, ReadTheSouthAsianScaleWithItsWeights)
{
    const std::vector<std::tuple<std::string_view, std::string_view, std::int64_t>> cases{
        {"0", "صفر", 0},
        {"7", "سات", 0},
        {"67", "سڑسٹھ", -100'000},
        {"100", "ایک سو", -200'000},
        {"101", "ایک سو ایک", -100'000},
        {"110", "ایک سو دس", 0},
        {"1000", "ایک ہزار", -300'000},
        {"1050", "ایک ہزار پچاس", -100'000},
        {"10000", "دس ہزار", -400'000},
        {"100000", "ایک لاکھ", -500'000},
        {"1234567", "بارہ لاکھ چونتیس ہزار پانچ سو سڑسٹھ", -200'000},
        {"10000000", "ایک کروڑ", -700'000},
        {"100000000000", "ایک کھرب", -1'100'000},
        {"9999999999999", "ننانوے کھرب ننانوے ارب ننانوے کروڑ ننانوے لاکھ ننانوے ہزار نو سو ننانوے", -500'000},
    };
    for (const auto& [digits, words, weight] : cases) {
        SCOPED_TRACE(std::string(digits));
        const auto reading = rendered(ur_cardinal_readings, digits);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->words, words);
        EXPECT_EQ(reading->weight, weight);
    }
}

TEST(UrduNumberWords, RefuseLeadingZerosNonDigitsAndFourteenDigits)
{
    for (const std::string_view digits : {"", "05", "007", "0100", "12345678901234", "1a", "١٢"})
        EXPECT_FALSE(rendered(ur_cardinal_readings, digits)) << digits;
}

// While proposing, the weights are the same and no words are built.
TEST(UrduNumberWords, WeighAloneWhileProposing)
{
    for (const std::string_view digits : {"5", "42", "1234567", "9999999999999"}) {
        const auto proposed = ur_cardinal_readings(digits_of(digits));
        const auto chosen = rendered(ur_cardinal_readings, digits);
        ASSERT_TRUE(proposed && chosen);
        EXPECT_EQ(proposed->weight, chosen->weight);
        EXPECT_TRUE(proposed->words.empty()) << digits;
    }
}

TEST(UrduNumberWords, ReadIntegerPartsGroupedOrWithLeadingZeros)
{
    const std::vector<std::tuple<std::string_view, std::string_view, std::int64_t>> cases{
        {"1,234", "ایک ہزار دو سو چونتیس", 0},
        {"12,34,567", "بارہ لاکھ چونتیس ہزار پانچ سو سڑسٹھ", -200'000},
        {"007", "صفر صفر سات", 500'000},
        {"0", "صفر", 0},
    };
    for (const auto& [text, words, weight] : cases) {
        SCOPED_TRACE(std::string(text));
        const auto reading = rendered(ur_cardinal_words, text);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->words, words);
        EXPECT_EQ(reading->weight, weight);
    }
    for (const std::string_view text : {"", "0,123", "1,23", "12a"})
        EXPECT_FALSE(rendered(ur_cardinal_words, text)) << text;
}

TEST(UrduNumberWords, StripOnlyThousandsOrLakhGrouping)
{
    const std::vector<std::pair<std::string_view, std::optional<std::string>>> cases{
        {"1,234", "1234"},         {"123,456,789", "123456789"}, {"12,34,567", "1234567"},
        {"1,23,45,678", "12345678"}, {"123,45,678", std::nullopt}, {"1234", std::nullopt},
        {"1,2345", std::nullopt},    {"1,23", std::nullopt},       {",123", std::nullopt},
        {"1,,123", std::nullopt},    {"1234,567", std::nullopt},   {"1,234,", std::nullopt},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(ur_strip_group_commas(text), digits) << text;
}

TEST(UrduNumberWords, ReadShortNumbersAsNumbersAndLongOnesDigitByDigit)
{
    const UrRenderScope rendering(true);
    const auto short_number = ur_read_short_number("345");
    ASSERT_TRUE(short_number);
    EXPECT_EQ(short_number->words, "تین سو پینتالیس");
    const auto long_number = ur_read_short_number("1234");
    ASSERT_TRUE(long_number);
    EXPECT_EQ(long_number->words, "ایک دو تین چار");
    EXPECT_EQ(long_number->weight, 0);
    EXPECT_FALSE(ur_read_short_number("05"));
    EXPECT_FALSE(ur_read_short_number(""));
    EXPECT_FALSE(ur_read_short_number("12a"));
    EXPECT_EQ(ur_digit_words(std::string_view("123")), "ایک دو تین");
    EXPECT_FALSE(ur_digit_words(std::string_view("")));
    EXPECT_FALSE(ur_digit_words(std::string_view("۱۲")));
}

// The words of 1 to 99 are the words the Roman numerals I to XCIX read as.
TEST(UrduTables, NumberWordsAreTheRomanNumeralsWords)
{
    std::map<unsigned, std::string> words;
    for (const std::string_view text : ur_number_word_texts())
        for (const TsvRow& row : read_tsv_rows(text))
            words[static_cast<unsigned>(std::stoul(row.at(0)))] = row.at(1);
    ASSERT_EQ(words.size(), 99u);
    std::map<unsigned, std::string> roman;
    const std::vector<std::pair<char, unsigned>> letters{{'C', 100}, {'L', 50}, {'X', 10}, {'V', 5}, {'I', 1}};
    for (const auto& [numeral, spoken] : ur_roman_numeral_words()) {
        unsigned value = 0;
        for (std::size_t i = 0; i < numeral.size(); ++i) {
            const auto of = [&](char c) {
                for (const auto& [letter, v] : letters)
                    if (letter == c)
                        return v;
                return 0u;
            };
            const unsigned v = of(numeral[i]);
            value = i + 1 < numeral.size() && v < of(numeral[i + 1]) ? value - v : value + v;
        }
        if (value < 100)
            roman[value] = spoken;
    }
    EXPECT_EQ(words, roman);
}

TEST(UrduTables, HoldTheRowCountsTheirReadersNeed)
{
    const std::map<std::string_view, std::size_t> expected{
        {"abbreviations", 29},   {"currency_plural", 57}, {"currency_singular", 57}, {"eras", 16},
        {"fraction_words", 23},  {"minor_units", 41},     {"months", 12},            {"one_to_nine", 9},
        {"ordinal_words", 18},   {"postpositions", 9},    {"two_digit_words", 90},   {"year_words", 3},
        {"measure_units", 194},  {"time_units", 10},      {"time_unit_words", 10},   {"street_words", 11},
        {"provinces", 7},        {"cities", 20},
    };
    std::size_t seen = 0;
    for (const auto& table : tables::embedded_tables) {
        SCOPED_TRACE(std::string(table.name));
        const auto count = expected.find(table.name);
        ASSERT_NE(count, expected.end());
        EXPECT_EQ(read_tsv_rows(table.text()).size(), count->second);
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
    EXPECT_EQ(ur_month_names().front(), "جنوری");
    EXPECT_EQ(ur_month_names().back(), "دسمبر");
    EXPECT_EQ(ur_era_table().at(1), (std::pair<std::string, std::string>{"ق م", "قبل مسیح"}));
    EXPECT_EQ(ur_postposition_list().front(), " میں");
    EXPECT_EQ(ur_postposition_list().back(), " دہائی");
    EXPECT_EQ(ur_year_words(), (std::vector<std::string>{"سن", "سنہ", "سال"}));
}

// The application sends normal form C; a written form in another form could
// never be met.
TEST(UrduTables, HoldTheirRowsInNormalFormC)
{
    for (const auto& table : tables::embedded_tables) {
        SCOPED_TRACE(std::string(table.name));
        for (const TsvRow& row : read_tsv_rows(table.text()))
            for (const std::string& column : row)
                EXPECT_TRUE(harness::is_nfc(column)) << column;
    }
}

TEST(UrduTables, GiveTheCoreItsDerivedCharacterSets)
{
    EXPECT_EQ(ur_word_end_chars().size(), 23u);
    EXPECT_EQ(ur_date_chars().size(), 46u);
    EXPECT_TRUE(ur_word_end_chars().contains(U'ں'));
    EXPECT_TRUE(ur_date_chars().contains(U'،'));
}

} // namespace
} // namespace tavro::normaliser::ur
