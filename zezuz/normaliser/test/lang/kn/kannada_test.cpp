// The Kannada readers one by one, and the tables they read: what each
// gives for the written forms it is meant for and for the near misses it
// must refuse, with the weights and priorities the lattice chooses by.
// Whole sentences and the tagger's candidates are in the golden tables.

#include "lang/common/reading_sink.h"
#include "lang/kn/amount.h"
#include "lang/kn/datetime.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/kn_language.h"
#include "lang/kn/numeric.h"
#include "lang/kn/other.h"
#include "lang/kn/tables.h"
#include "lang/kn/verbalize.h"
#include "tables/roman_numeral_tables.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/reader_cases.h"
#include "support/written_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace tavro::normaliser::kn {
namespace {

using testing::expect_cases;

// One offer as the tests compare it. The defaulted equality covers all three fields, so an
// expected list pins weight, priority and rendered text, and comparing whole vectors pins the
// order of the offers too.
struct Reading {
    std::int64_t weight;
    std::int32_t priority;
    std::string text;
    bool operator==(const Reading&) const = default;
};

// GoogleTest picks this up to print a failed comparison, giving for example "1100000/0 cardinal {
// ... }" in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& r) { return out << r.weight << '/' << r.priority << ' ' << r.text; }

using Reader = void (*)(std::string_view, KnReadings&);

// Every reading a reader proposes for the text, rendered as it would be
// once the lattice chose it.
std::vector<Reading> readings_of(Reader reader, std::string_view text)
{
    // The first pass only collects candidates. Their text is made afterwards, in a second pass for
    // each one, so a reader has to make the same offers each time it is run on the same text.
    std::vector<SpanCandidate> proposed;
    ReadingSink sink = ReadingSink::collect(proposed);
    KnReadings readings(sink, 1);
    reader(text, readings);
    std::vector<Reading> out;
    for (const SpanCandidate& c : proposed)
        out.push_back({c.weight, c.rank, render_by_rerun(c.end, c.weight, c.rank, [&](ReadingSink& again) {
                           KnReadings rerun(again, 1);
                           reader(text, rerun);
                       })});
    return out;
}

TEST(KannadaNumberWords, CardinalsOverTheIndianPlaceValues)
{
    // The words change form when something follows: 100 ends in "ನೂರು" but 105 starts with "ನೂರ",
    // and 1000 has "ಸಾವಿರ" where 12345 has "ಸಾವಿರದ". "ಅರಬ್" stays as it is before a remainder.
    // Above a crore the steps are 10^9 and 10^11, so 2500000000 is two of the first plus fifty
    // crore, and 10^13 is a hundred of the second.
    const std::vector<std::pair<std::uint64_t, std::string_view>> cases{
        {0, "ಸೊನ್ನೆ"}, {7, "ಏಳು"}, {10, "ಹತ್ತು"}, {99, "ತೊಂಬತ್ತೊಂಬತ್ತು"}, {100, "ನೂರು"}, {105, "ನೂರ ಐದು"},
        {999, "ಒಂಬೈನೂರ ತೊಂಬತ್ತೊಂಬತ್ತು"}, {1000, "ಒಂದು ಸಾವಿರ"}, {12345, "ಹನ್ನೆರಡು ಸಾವಿರದ ಮುನ್ನೂರ ನಲವತ್ತೈದು"},
        {100000, "ಒಂದು ಲಕ್ಷ"}, {10000000, "ಒಂದು ಕೋಟಿ"}, {1000000001, "ಒಂದು ಅರಬ್ ಒಂದು"},
        {2500000000, "ಎರಡು ಅರಬ್ ಐವತ್ತು ಕೋಟಿ"}, {10000000000000, "ನೂರು ಖರಬ್"}, {1990, "ಒಂದು ಸಾವಿರದ ಒಂಬೈನೂರ ತೊಂಬತ್ತು"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(kn_cardinal_words(n), words) << n;
}

TEST(KannadaNumberWords, DigitReadersAcceptBothScriptsAndRefuseTheRest)
{
    // A number may mix both scripts, but a leading zero is refused unless the zero is the whole
    // number. Eighteen digits are the limit: for eighteen nines the quotient by 10^11 is 9999999,
    // itself spelled as 99 lakh, 99 thousand, 999, and one digit more gives nothing.
    expect_cases([](std::string_view t) { return kn_read_digits(t); },
                 {{"೧೨", "ಹನ್ನೆರಡು"}, {"1೨", "ಹನ್ನೆರಡು"}, {"0", "ಸೊನ್ನೆ"}, {"೦", "ಸೊನ್ನೆ"}, {"", std::nullopt},
                  {"00", std::nullopt}, {"012", std::nullopt}, {"12a", std::nullopt}, {"1,000", std::nullopt},
                  // The quotient of a place value is spelled in full, with place values of its own.
                  {"999999999999999999", "ತೊಂಬತ್ತೊಂಬತ್ತು ಲಕ್ಷದ ತೊಂಬತ್ತೊಂಬತ್ತು ಸಾವಿರದ ಒಂಬೈನೂರ ತೊಂಬತ್ತೊಂಬತ್ತು ಖರಬ್ "
                                         "ತೊಂಬತ್ತೊಂಬತ್ತು ಅರಬ್ ತೊಂಬತ್ತೊಂಬತ್ತು ಕೋಟಿಯ ತೊಂಬತ್ತೊಂಬತ್ತು ಲಕ್ಷದ ತೊಂಬತ್ತೊಂಬತ್ತು ಸಾವಿರದ "
                                         "ಒಂಬೈನೂರ ತೊಂಬತ್ತೊಂಬತ್ತು"},
                  {"1000000000000000000", std::nullopt}});
    // Here a leading zero is kept and spoken, so this reader serves where the value reader above
    // refuses.
    expect_cases([](std::string_view t) { return kn_read_digit_by_digit(t); },
                 {{"೦೭", "ಸೊನ್ನೆ ಏಳು"}, {"", std::nullopt}, {"1-2", std::nullopt}});
    // Empty input gives an empty string and not a refusal, unlike the two readers above, so a
    // caller that needs at least one digit has to check for that itself.
    expect_cases([](std::string_view t) { return kn_ascii_digits(t); },
                 {{"", ""}, {"೨೦೨೪", "2024"}, {"2,024", std::nullopt}});
}

TEST(KannadaNumberWords, GroupedNumbersAndTheLeadingZeroCost)
{
    // Commas may follow the Indian pattern or groups of three, so "1,00,000" and "100,000" give
    // the same words. The last group has three digits, a first group ahead of a group of two has
    // at most two, and a grouped number can't start with zero. Leading zeros without commas are
    // spoken one by one at a cost of 500000, the same for one zero as for two. In refused rows the
    // cost is not compared.
    const std::vector<std::tuple<std::string_view, std::optional<std::string_view>, std::int64_t>> cases{
        {"1,00,000", "ಒಂದು ಲಕ್ಷ", 0}, {"100,000", "ಒಂದು ಲಕ್ಷ", 0}, {"12,34,567", "ಹನ್ನೆರಡು ಲಕ್ಷದ ಮೂವತ್ತನಾಲ್ಕು ಸಾವಿರದ ಐನೂರ ಅರವತ್ತೇಳು", 0},
        {"0", "ಸೊನ್ನೆ", 0}, {"05", "ಸೊನ್ನೆ ಐದು", 500000}, {"007", "ಸೊನ್ನೆ ಸೊನ್ನೆ ಏಳು", 500000},
        {"0,500", std::nullopt, 0}, {"123,45,678", std::nullopt, 0}, {"1,23", std::nullopt, 0},
        {"1,2345", std::nullopt, 0}, {",123", std::nullopt, 0},
    };
    for (const auto& [text, words, cost] : cases) {
        const auto reading = kn_read_number(text);
        // The assertion has to come before the dereference below. It ends the whole test at the
        // first row whose outcome differs, so later rows are not tried.
        ASSERT_EQ(reading.has_value(), words.has_value()) << text;
        if (words) {
            EXPECT_EQ(reading->words, *words) << text;
            EXPECT_EQ(reading->cost, cost) << text;
        }
    }
}

TEST(KannadaNumberWords, OrdinalsEndInNe)
{
    // The ending replaces the final vowel of the last word, and zero has no ordinal. A bare
    // thousand drops its "one", giving "ಸಾವಿರದನೇ", while 1001 keeps it. The largest step is the
    // lakh, so 10000000 is read as a hundred lakh and not as one crore, unlike the cardinal of the
    // same value.
    const std::vector<std::pair<std::uint64_t, std::optional<std::string_view>>> cases{
        {0, std::nullopt}, {1, "ಒಂದನೇ"}, {9, "ಒಂಬತ್ತನೇ"}, {21, "ಇಪ್ಪತ್ತೊಂದನೇ"}, {100, "ನೂರನೇ"}, {101, "ನೂರ ಒಂದನೇ"},
        {200, "ಇನ್ನೂರನೇ"}, {1000, "ಸಾವಿರದನೇ"}, {1001, "ಒಂದು ಸಾವಿರದ ಒಂದನೇ"}, {2000, "ಎರಡು ಸಾವಿರದನೇ"},
        {2005, "ಎರಡು ಸಾವಿರದ ಐದನೇ"}, {200000, "ಎರಡು ಲಕ್ಷದನೇ"}, {10000000, "ನೂರು ಲಕ್ಷದನೇ"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(kn_spell_ordinal(n), words ? std::optional<std::string>(*words) : std::nullopt) << n;
}

TEST(KannadaFields, CardinalAndDecimalFields)
{
    // The reader returns a pair and only the field text is compared here. Both the hyphen and the
    // true minus sign make a number negative, a plus sign is refused, and a sign needs digits
    // after it.
    expect_cases([](std::string_view t) { auto f = kn_cardinal_fields(t); return f ? std::optional(f->first) : std::nullopt; },
                 {{"-1,200", "negative: \"true\" integer: \"ಒಂದು ಸಾವಿರದ ಇನ್ನೂರು\""},
                  {"−7", "negative: \"true\" integer: \"ಏಳು\""},
                  {"007", "integer: \"ಸೊನ್ನೆ ಸೊನ್ನೆ ಏಳು\""},
                  {"+7", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}});
    // A whole number alone is not a decimal: it needs a fraction or a quantity word. Fraction
    // digits are spoken one at a time, so "2.05" ends in "zero five". At most one space may stand
    // before the quantity, and grouping commas and leading zeros are refused, though the cardinal
    // fields above take both.
    expect_cases(kn_decimal_fields,
                 {{"5", std::nullopt}, {"ಲಕ್ಷ", std::nullopt}, {"5 ಲಕ್ಷ", "integer_part: \"ಐದು\" quantity: \"ಲಕ್ಷ\""},
                  {"2.5ಲಕ್ಷ", "integer_part: \"ಎರಡು\" fractional_part: \"ಐದು\" quantity: \"ಲಕ್ಷ\""},
                  {"5.", std::nullopt}, {".5", std::nullopt}, {"1.2.3", std::nullopt},
                  {"3.14", "integer_part: \"ಮೂರು\" fractional_part: \"ಒಂದು ನಾಲ್ಕು\""},
                  {"−2.05 ಕೋಟಿ", "negative: \"true\" integer_part: \"ಎರಡು\" fractional_part: \"ಸೊನ್ನೆ ಐದು\" quantity: \"ಕೋಟಿ\""},
                  {"2.5  ಲಕ್ಷ", std::nullopt}, {"1,234.5", std::nullopt}, {"05.5", std::nullopt}});
}

TEST(KannadaTables, EachTableHoldsItsRows)
{
    // Row counts catch a row lost or added by accident. A deliberate change to a table has to
    // change its count here as well.
    EXPECT_EQ(kn_currency_rows().size(), 68U);
    EXPECT_EQ(kn_table_rows(KnTable::minor_currencies).size(), 31U);
    EXPECT_EQ(kn_table_rows(KnTable::roman_cardinals).size(), 37U);
    EXPECT_EQ(kn_table_rows(KnTable::roman_ordinals).size(), 21U);
    EXPECT_EQ(kn_roman_context_words().size(), 20U);
    EXPECT_EQ(kn_table_rows(KnTable::abbreviations).size(), 34U);
    EXPECT_EQ(kn_table_rows(KnTable::symbol_words).size(), 36U);
    EXPECT_EQ(kn_table_rows(KnTable::letter_words).size(), 26U);
    EXPECT_EQ(kn_table_rows(KnTable::ordinals).size(), 99U);
    EXPECT_EQ(kn_table_rows(KnTable::per_units).size(), 18U);
    EXPECT_EQ(kn_unit_rows().size(), 131U);
    EXPECT_EQ(kn_compound_unit_rows().size(), 18U);
    EXPECT_EQ(kn_month_name_rows().size(), 28U);
    EXPECT_EQ(kn_card_words().size(), 7U);
    EXPECT_EQ(kn_pin_words().size(), 5U);
}

TEST(KannadaTables, RomanContextWordsAreTheSharedTwentyInTheirOrder)
{
    // Equal sizes together with each word being found show that both collections hold the same
    // words, provided the list repeats none. The order is pinned only at the first, second and
    // last places.
    const TextSet& shared = kn_numbered_context_words();
    EXPECT_EQ(shared.size(), kn_roman_context_words().size());
    for (const std::string& word : kn_roman_context_words())
        EXPECT_TRUE(shared.contains(word)) << word;
    EXPECT_EQ(kn_roman_context_words().front(), "ಅಧ್ಯಾಯ");
    EXPECT_EQ(kn_roman_context_words()[1], "ಅಧ್ಯಾಯಂ");
    EXPECT_EQ(kn_roman_context_words().back(), "ಮೆಟ್ಟಿಲು");
    // These are well-formed numerals for 31, 45 and 99 that the table leaves out, which is why
    // "ಅಧ್ಯಾಯ XXXI" gets no reading further down.
    for (const std::string_view numeral : {"XXXI", "XLV", "XCIX"})
        EXPECT_FALSE(kn_tsv_lookup(KnTable::roman_cardinals, numeral)) << numeral;
}

TEST(KannadaTables, IndexesByFirstAndLastCharacter)
{
    EXPECT_EQ(kn_quantity_index_keys(), 7U);
    // Scale words are indexed by the last code point of their written form. The plurals all end in
    // this vowel sign and so share one entry, whose order is pinned below.
    const ScaleWords* plural = kn_quantity_index(U'ು');
    ASSERT_NE(plural, nullptr);
    std::vector<std::string_view> written;
    for (const ScaleWord& s : *plural)
        written.push_back(s.written);
    EXPECT_EQ(written, (std::vector<std::string_view>{"ಲಕ್ಷಗಳು", "ಕೋಟಿಗಳು", "ಮಿಲಿಯನ್\u200Cಗಳು", "ಬಿಲಿಯನ್\u200Cಗಳು",
                                                      "ಟ್ರಿಲಿಯನ್\u200Cಗಳು"}));
    // These are the characters a written currency can begin or end with, so a new currency may
    // change either size. Only the first set is checked for being sorted.
    EXPECT_EQ(kn_currency_edges().first.size(), 39U);
    EXPECT_EQ(kn_currency_edges().last.size(), 37U);
    EXPECT_TRUE(std::is_sorted(kn_currency_edges().first.begin(), kn_currency_edges().first.end()));
    // Units are also found by their last character, so "km/h", "mph" and "Wh" all sit under 'h'.
    // In the labels built below, "+" marks a compound unit and "1" an entry for the amount one
    // only.
    const auto* h = kn_unit_index(U'h');
    ASSERT_NE(h, nullptr);
    std::vector<std::string> units;
    for (const UnitEntry& e : *h)
        units.push_back(std::string(e.written) + (e.compound ? "+" : "") + (e.one_only ? "1" : ""));
    // The ten forms come once for any amount and then again, in the same order, as entries for
    // one. That second set is how "1 km" comes to have two measure readings where "5km" has one.
    EXPECT_EQ(units, (std::vector<std::string>{"Wh", "kWh", "MWh", "Ah", "mAh", "h", "km/h+", "kmph+", "mph+", "mi/h+", "Wh1",
                                               "kWh1", "MWh1", "Ah1", "mAh1", "h1", "km/h+1", "kmph+1", "mph+1", "mi/h+1"}));
    // The Greek capital omega and the ohm sign look alike but are different code points, so each
    // needs a key of its own.
    EXPECT_NE(kn_unit_index(U'\u03A9'), nullptr);
    EXPECT_NE(kn_unit_index(U'\u2126'), nullptr);
    // The argument is the value itself, 10 and not a tens digit of 1. A value that is not a ten
    // gives an empty string.
    EXPECT_EQ(kn_tens_word(5), "");
    EXPECT_EQ(kn_tens_word(10), "ಹತ್ತು");
}

TEST(KannadaTables, LookupsOfTheDateCurrencyAndKeywordTables)
{
    EXPECT_EQ(kn_datetime_maps(KnDateMap::month_numbers, "01"), "ಜನವರಿ");
    // Keys are matched as text and not by value: "01" is January, yet "001" misses although it is
    // also one.
    for (const std::string_view missing : {"001", "00", "13", "010"})
        EXPECT_FALSE(kn_datetime_maps(KnDateMap::month_numbers, missing)) << missing;
    EXPECT_EQ(kn_datetime_maps(KnDateMap::month_names, "ಸೆಪ್ಟೆಂ."), "ಸೆಪ್ಟೆಂಬರ್");
    EXPECT_EQ(kn_datetime_maps(KnDateMap::eras, "ಕ್ರಿಪೂ"), "ಕ್ರಿಸ್ತ ಪೂರ್ವ");
    EXPECT_FALSE(kn_datetime_maps(KnDateMap::eras, "bc"));
    EXPECT_FALSE(kn_datetime_maps(KnDateMap::hours, "25"));
    // "USD" and "US$" before an amount name the currency "ಯುಎಸ್ ಡಾಲರ್", whose cents are read too.
    EXPECT_EQ(kn_tsv_lookup(KnTable::minor_currencies, "ಯುಎಸ್ ಡಾಲರ್"), "ಸೆಂಟ್");
    EXPECT_EQ(kn_tsv_lookup(KnTable::minor_currencies, "ಅಮೆರಿಕನ್ ಡಾಲರ್"), "ಸೆಂಟ್");
    // A '#', a backslash and a space are the keys most easily lost if table rows were filtered for
    // comments, unescaped or trimmed.
    EXPECT_EQ(kn_tsv_lookup(KnTable::symbol_words, "#"), "ಹ್ಯಾಶ್");
    EXPECT_EQ(kn_tsv_lookup(KnTable::symbol_words, "\\"), "ಬ್ಯಾಕ್\u200Cಸ್ಲ್ಯಾಶ್");
    EXPECT_EQ(kn_tsv_lookup(KnTable::symbol_words, " "), "ಸ್ಪೇಸ್");
    // The lookup takes single words, so a two-word phrase misses even though it ends in a word
    // that hits.
    EXPECT_TRUE(kn_card_pin_words("ಸಂಖ್ಯೆ"));
    EXPECT_FALSE(kn_card_pin_words("ಕಾರ್ಡ್ ಸಂಖ್ಯೆ"));
    EXPECT_FALSE(kn_abbreviation_has_space());
}

TEST(KannadaDateTime, FieldRoutines)
{
    EXPECT_EQ(kn_lookup_two_digits("೧೨", KnDateMap::month_numbers), "ಡಿಸೆಂಬರ್");
    // What counts as missing depends on the map: "00" is no month but is a valid hour, as the
    // check after this loop shows.
    for (const std::string_view missing : {"13", "0", "00", "123", "1a"})
        EXPECT_FALSE(kn_lookup_two_digits(missing, KnDateMap::month_numbers)) << missing;
    EXPECT_EQ(kn_lookup_two_digits("00", KnDateMap::hours), "ಸೊನ್ನೆ");
    EXPECT_EQ(kn_format_pair("day", ""), "day: \"\"");
    // A day below ten needs its zero, and "00" is read as zero. The value is not capped at 31:
    // "123" is read in full, so a result from here does not prove that the day exists.
    expect_cases(kn_day_words, {{"05", "ಐದು"}, {"00", "ಸೊನ್ನೆ"}, {"0", std::nullopt}, {"005", std::nullopt},
                                {"123", "ನೂರ ಇಪ್ಪತ್ತಮೂರು"}});
    // Zero minutes are left out of "10:00" but spoken in "10:00:30", where seconds follow. Minutes
    // and seconds need exactly two digits, and the hour has to be one the hour table knows, which
    // rules out "25:00".
    expect_cases(kn_clock_words, {{"9:05", "ಒಂಬತ್ತು ಗಂಟೆ ಐದು ನಿಮಿಷ"}, {"10:00", "ಹತ್ತು ಗಂಟೆ"},
                                  {"10:00:30", "ಹತ್ತು ಗಂಟೆ ಸೊನ್ನೆ ನಿಮಿಷ ಮೂವತ್ತು ಸೆಕೆಂಡ್"}, {"೯:೦೫", "ಒಂಬತ್ತು ಗಂಟೆ ಐದು ನಿಮಿಷ"},
                                  {"9:5", std::nullopt}, {"123:00", std::nullopt}, {"9:05:7", std::nullopt},
                                  {"9:05:07:01", std::nullopt}, {"9", std::nullopt}, {"25:00", std::nullopt}});
    // A lone zero in either script is an ordinary number and costs nothing. Only a zero with
    // digits after it is charged.
    EXPECT_EQ(kn_leading_zero_cost("0"), 0);
    EXPECT_EQ(kn_leading_zero_cost("೦"), 0);
    EXPECT_EQ(kn_leading_zero_cost("05"), 500000);
    EXPECT_EQ(kn_leading_zero_cost("೦೫"), 500000);
}

TEST(KannadaReaders, NumericReadingsInTheirOrder)
{
    EXPECT_EQ(readings_of(kn_tag_numeric, "12"), (std::vector<Reading>{{1100000, 0, "cardinal { integer: \"ಹನ್ನೆರಡು\" }"}}));
    // A common fraction gets two offers: its own word at 1000000, and numerator over denominator
    // 50000 heavier with the next priority. With a whole number in front, as in "2 3/4", the first
    // of them weighs 10000 more.
    EXPECT_EQ(readings_of(kn_tag_numeric, "½"),
              (std::vector<Reading>{{1000000, 2, "fraction { morphosyntactic_features: \"ಅರ್ಧ\" }"},
                                    {1050000, 3, "fraction { numerator: \"ಒಂದು\" denominator: \"ಎರಡು\" }"}}));
    EXPECT_EQ(readings_of(kn_tag_numeric, "2 3/4"),
              (std::vector<Reading>{{1010000, 2, "fraction { morphosyntactic_features: \"ಎರಡು ಮುಕ್ಕಾಲು\" }"},
                                    {1050000, 3, "fraction { integer_part: \"ಎರಡು\" numerator: \"ಮೂರು\" denominator: \"ನಾಲ್ಕು\" }"}}));
    // Not every mixed number has both forms. With eleven in front a single offer is left, and only
    // the count is pinned here.
    EXPECT_EQ(readings_of(kn_tag_numeric, "11 1/2").size(), 1U);
    EXPECT_TRUE(readings_of(kn_tag_numeric, "1/2/3").empty());
    EXPECT_EQ(readings_of(kn_tag_numeric, "21st"), (std::vector<Reading>{{1100000, 4, "ordinal { integer: \"ಇಪ್ಪತ್ತೊಂದನೇ\" }"}}));
    // The refusals are a zeroth, a leading zero, eight digits where ordinals stop at seven, a
    // range written without spaces, and a section sign set apart from its number. The spaced "10 –
    // 20" just below is accepted.
    for (const std::string_view none : {"0th", "05ನೇ", "12345678ನೇ", "10-20", "1234567–2", "§ 12"})
        EXPECT_TRUE(readings_of(kn_tag_numeric, none).empty()) << none;
    // Words inside a name value are joined by no-break spaces, where the fields of the other token
    // kinds use plain ones. An expected text typed with an ordinary space would not match.
    EXPECT_EQ(readings_of(kn_tag_numeric, "10 – 20"),
              (std::vector<Reading>{{1030000, 0, "name: \"ಹತ್ತು\u00A0ರಿಂದ\u00A0ಇಪ್ಪತ್ತು\""}}));
    EXPECT_EQ(readings_of(kn_tag_numeric, "§12"), (std::vector<Reading>{{1030000, 0, "name: \"ವಿಭಾಗ\u00A0ಹನ್ನೆರಡು\""}}));
}

TEST(KannadaReaders, DateAndTimeReadings)
{
    // The five-digit year starts with zero, so it is spoken digit by digit and the leading-zero
    // cost is added: 1080000 + 500000 = 1580000.
    EXPECT_EQ(readings_of(kn_tag_datetime, "25-12-02020"),
              (std::vector<Reading>{{1580000, 0,
                                     "date { day: \"ಇಪ್ಪತ್ತೈದು\" month: \"ಡಿಸೆಂಬರ್\" year: \"ಸೊನ್ನೆ ಎರಡು ಸೊನ್ನೆ ಎರಡು ಸೊನ್ನೆ\" }"}}));
    EXPECT_EQ(readings_of(kn_tag_datetime, "2020-12-25"),
              (std::vector<Reading>{{1080000, 0, "date { year: \"ಎರಡು ಸಾವಿರದ ಇಪ್ಪತ್ತು\" month: \"ಡಿಸೆಂಬರ್\" day: \"ಇಪ್ಪತ್ತೈದು\" }"}}));
    // Among these, month 25 is out of range, a date of two parts lacks a year, and hours 0 and 13
    // do not exist on a twelve-hour clock. A day period is also refused after Kannada digits or
    // seconds. The reader must take the whole text, so a leading space or a trailing word leaves
    // nothing.
    for (const std::string_view none : {"12-25-2020", "2020.12.25", "25-12", "1-2-3-4", " 25-12-2020", "19-20", "9", "0:30 am",
                                        "13:00 pm", "೯:೩೦ pm", "10:30:15 pm", "25:00", "25 ಡಿಸೆಂಬರ್ 2020 ರಂದು"})
        EXPECT_TRUE(readings_of(kn_tag_datetime, none).empty()) << none;
    // Both offers have the same weight, so only the priority separates the one that speaks the
    // zero minutes from the one that drops them.
    EXPECT_EQ(readings_of(kn_tag_datetime, "14:00"),
              (std::vector<Reading>{{1100000, 1, "time { hours: \"ಹದಿನಾಲ್ಕು\" minutes: \"ಸೊನ್ನೆ\" }"},
                                    {1100000, 0, "time { hours: \"ಹದಿನಾಲ್ಕು\" }"}}));
    EXPECT_EQ(readings_of(kn_tag_datetime, "10:30 pm IST"),
              (std::vector<Reading>{{1000000, 0,
                                     "time { day_period: \"ರಾತ್ರಿ\" hours: \"ಹತ್ತು\" minutes: \"ಮೂವತ್ತು\" zone: \"ಐ ಎಸ್ ಟಿ\" }"}}));
    // The name reading carries the closing "ಗಂಟೆ" itself, while the time reading stops its hours
    // field just before that word.
    EXPECT_EQ(readings_of(kn_tag_datetime, "10:00-11:00"),
              (std::vector<Reading>{{1030000, 0, "name: \"ಹತ್ತು\u00A0ಗಂಟೆ\u00A0ರಿಂದ\u00A0ಹನ್ನೊಂದು\u00A0ಗಂಟೆ\""},
                                    {1100000, 0, "time { hours: \"ಹತ್ತು ಗಂಟೆ ರಿಂದ ಹನ್ನೊಂದು\" }"}}));
    // The period comes from the hour together with the marker, and twelve is a case of its own: 12
    // am is night and 12 pm is noon, while 4 pm is evening and 9 pm is night.
    const std::vector<std::pair<std::string_view, std::string_view>> periods{
        {"12 am", "ರಾತ್ರಿ"}, {"12 pm", "ಮಧ್ಯಾಹ್ನ"}, {"4 pm", "ಸಂಜೆ"}, {"9 pm", "ರಾತ್ರಿ"}, {"3 am", "ರಾತ್ರಿ"}, {"11 a.m.", "ಬೆಳಗ್ಗೆ"}};
    for (const auto& [written, period] : periods) {
        const auto found = readings_of(kn_tag_datetime, written);
        // This guards the indexing below: an empty result has to stop the test before its first
        // element is read.
        ASSERT_EQ(found.size(), 1U) << written;
        EXPECT_NE(found[0].text.find("day_period: \"" + std::string(period) + "\""), std::string::npos) << written;
    }
}

TEST(KannadaReaders, MoneyReadings)
{
    // Two decimals are read as one number of minor units, here fifty cents, and weigh 1079000.
    // That is 1000 less than the whole amount "$5.00" and 2000 less than "$5.125".
    EXPECT_EQ(readings_of(kn_money_readings, "$5.50"),
              (std::vector<Reading>{{1079000, 0,
                                     "money { currency_maj: \"ಡಾಲರ್\" integer_part: \"ಐದು\" fractional_part: \"ಐವತ್ತು\" "
                                     "currency_min: \"ಸೆಂಟ್\" }"}}));
    EXPECT_EQ(readings_of(kn_money_readings, "USD 5.50"),
              (std::vector<Reading>{{1079000, 0,
                                     "money { currency_maj: \"ಯುಎಸ್ ಡಾಲರ್\" integer_part: \"ಐದು\" fractional_part: \"ಐವತ್ತು\" "
                                     "currency_min: \"ಸೆಂಟ್\" }"}}));
    // With the sign behind the amount, the fields follow the written order and the major currency
    // comes after the digits.
    EXPECT_EQ(readings_of(kn_money_readings, "5.50$"),
              (std::vector<Reading>{{1079000, 0,
                                     "money { integer_part: \"ಐದು\" fractional_part: \"ಐವತ್ತು\" currency_maj: \"ಡಾಲರ್\" "
                                     "currency_min: \"ಸೆಂಟ್\" }"}}));
    // Zero cents are dropped altogether, leaving neither a fraction nor a minor currency.
    EXPECT_EQ(readings_of(kn_money_readings, "$5.00"),
              (std::vector<Reading>{{1080000, 0, "money { currency_maj: \"ಡಾಲರ್\" integer_part: \"ಐದು\" }"}}));
    // Three decimals can't be cents, so they are spoken digit by digit and no minor currency is
    // named. With the sign behind, the same amount gets no reading.
    EXPECT_EQ(readings_of(kn_money_readings, "$5.125"),
              (std::vector<Reading>{{1081000, 0,
                                     "money { currency_maj: \"ಡಾಲರ್\" integer_part: \"ಐದು\" fractional_part: \"ಒಂದು ಎರಡು ಐದು\" }"}}));
    EXPECT_TRUE(readings_of(kn_money_readings, "5.125$").empty());
    // A scaled amount is put into the integer field as one phrase, its decimal point spoken as a
    // word. The scale letter works only with the sign in front: "5k$" is refused.
    EXPECT_EQ(readings_of(kn_money_readings, "$1.5M"),
              (std::vector<Reading>{{1080000, 0, "money { currency_maj: \"ಡಾಲರ್\" integer_part: \"ಒಂದು ದಶಮಾಂಶ ಐದು ಮಿಲಿಯನ್\" }"}}));
    EXPECT_TRUE(readings_of(kn_money_readings, "5k$").empty());
    // The currency is named once though it is written twice, and the range weighs 1078000, less
    // than any single amount checked in this test.
    EXPECT_EQ(readings_of(kn_money_readings, "₹100 – ₹200"),
              (std::vector<Reading>{{1078000, 0, "money { currency_maj: \"ರೂಪಾಯಿ\" integer_part: \"ನೂರು ರಿಂದ ಇನ್ನೂರು\" }"}}));
    EXPECT_EQ(readings_of(kn_money_readings, "-₹500/hr"),
              (std::vector<Reading>{{1080000, 0,
                                     "money { negative: \"true\" currency_maj: \"ರೂಪಾಯಿ\" integer_part: \"ಐನೂರು\" "
                                     "morphosyntactic_features: \"ಗಂಟೆಗೆ\" }"}}));
    // Fifty cents can be told as zero dollars and fifty cents, but a fraction has room for less
    // than a hundred, so "500¢" is left with one offer.
    const auto cents = readings_of(kn_money_readings, "50¢");
    ASSERT_EQ(cents.size(), 2U);
    EXPECT_EQ(cents[0].text, "money { integer_part: \"ಸೊನ್ನೆ\" fractional_part: \"ಐವತ್ತು\" currency_maj: \"ಡಾಲರ್\" currency_min: \"ಸೆಂಟ್\" }");
    EXPECT_TRUE(readings_of(kn_money_readings, "500¢").size() == 1U);
    EXPECT_EQ(readings_of(kn_money_readings, "Rs.100").size(), 1U);
}

TEST(KannadaReaders, MeasureReadings)
{
    EXPECT_EQ(readings_of(kn_amount_readings, "5km"),
              (std::vector<Reading>{{1080000, 0, "measure { cardinal { integer: \"ಐದು\" } units: \"ಕಿಲೋಮೀಟರ್\" preserve_order: true }"}}));
    // A compound unit is split: "per hour" goes in front as a feature and only the kilometre stays
    // in the units field. The weight equals that of a plain unit, so the priority of -1 is what
    // tells the two apart.
    EXPECT_EQ(readings_of(kn_amount_readings, "60 km/h"),
              (std::vector<Reading>{{1080000, -1,
                                     "measure { morphosyntactic_features: \"ಗಂಟೆಗೆ\" cardinal { integer: \"ಅರವತ್ತು\" } "
                                     "units: \"ಕಿಲೋಮೀಟರ್\" preserve_order: true }"}}));
    EXPECT_EQ(readings_of(kn_amount_readings, "1 1/2 kg"),
              (std::vector<Reading>{{1080000, 0, "measure { cardinal { integer: \"ಒಂದೂವರೆ\" } units: \"ಕಿಲೋಗ್ರಾಂ\" preserve_order: true }"}}));
    EXPECT_EQ(readings_of(kn_amount_readings, "2-3 kg"),
              (std::vector<Reading>{{1080000, 0,
                                     "measure { cardinal { integer: \"ಎರಡು ರಿಂದ ಮೂರು\" } units: \"ಕಿಲೋಗ್ರಾಂ\" preserve_order: true }"}}));
    EXPECT_EQ(readings_of(kn_amount_readings, "1 km").size(), 2U);
    // "21st" and "1st" are ordinals here and not stones, and "1990s" is a decade and not seconds.
    // The near neighbours below are read as measures: 3 and 11 do not take "st" in English, "21
    // st" has a space, and 1995 does not end a decade.
    for (const std::string_view none : {"1990s", "km", "1234567-2 kg", "500", "xyz", "21st", "1st"})
        EXPECT_TRUE(readings_of(kn_amount_readings, none).empty()) << none;
    for (const std::string_view stones : {"3st", "11st", "21 st"})
        EXPECT_FALSE(readings_of(kn_amount_readings, stones).empty()) << stones;
    EXPECT_FALSE(readings_of(kn_amount_readings, "1995s").empty());
}

TEST(KannadaReaders, OtherForms)
{
    // Joins weight and text into one string and leaves the priority out, so the checks below do
    // not pin priorities.
    const auto phrase = [](std::string_view chunk) {
        const auto found = readings_of(kn_tag_other, chunk);
        std::vector<std::string> texts;
        for (const Reading& r : found)
            texts.push_back(std::to_string(r.weight) + " " + r.text);
        return texts;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(phrase("ಕ್ರಿ.ಶ."), (Texts{"1010000 name: \"ಕ್ರಿಸ್ತ\u00A0ಶಕ\""}));
    EXPECT_EQ(phrase("U.S.A"), (Texts{"1010000 name: \"USA\""}));
    EXPECT_EQ(phrase("U. S. A."), (Texts{"1010000 name: \"USA\""}));
    // Some of these belong to other readers, such as "21st", "5kg", "₹500" and "12.05.2024".
    // Others just miss a form: initials with only two letters, lower-case initials, a numeral with
    // no context word beside it, an ordinal numeral past XXI, or a power without an exponent.
    for (const std::string_view none : {"", "U.S.", "U.SA.", "u.s.a.", "ಅಧ್ಯಾಯ XXXI", "ಅಧ್ಯಾಯII", "XXIIನೇ", "IIನೇ ಪುಸ್ತಕ",
                                        "12345", "1920x1080", "21st", "5kg", "5-10kg", "₹500", "1990ರಲ್ಲಿ", "ab-cd", "KA-01-AB",
                                        "AB-", "-AB", "AB#1", "ಬಿA", "5876543210", "(987) 654-3210", "80 23456789", "12345678",
                                        "123456789012", "12.05.2024", "1.2", "v1.2.3", "1.02.3", "1..3", "10^", "^2",
                                        "10^#", "C:/x"})
        EXPECT_EQ(phrase(none), Texts{}) << none;
    // After a context word the numeral stays in Roman letters in the integer field. An ordinal
    // numeral also stays, but its spelled word is added in a field of its own.
    EXPECT_EQ(phrase("ಅಧ್ಯಾಯ II"), (Texts{"1100000 roman { preserve_order: true key_cardinal: \"ಅಧ್ಯಾಯ\" integer: \"II\" }"}));
    EXPECT_EQ(phrase("XXIನೇ ಶತಮಾನ"),
              (Texts{"1100000 roman { preserve_order: true integer: \"XXI\" default_ordinal: \"ಇಪ್ಪತ್ತೊಂದನೇ\" key_cardinal: \"ಶತಮಾನ\" }"}));
    // At 900000 this is the lightest reading in these tests. The blank after the last digit word
    // is part of the expected field.
    EXPECT_EQ(phrase("98765 43210"),
              (Texts{"900000 telephone { number_part: \"ಒಂಬತ್ತು ಎಂಟು ಏಳು ಆರು ಐದು ನಾಲ್ಕು ಮೂರು ಎರಡು ಒಂದು ಸೊನ್ನೆ \" }"}));
    EXPECT_EQ(phrase("(080) 23456789").size(), 1U);
    EXPECT_EQ(phrase("+919876543210").size(), 4U);
    EXPECT_EQ(phrase("560001 ಪಿನ್ ಕೋಡ್"),
              (Texts{"1100000 telephone { number_part: \"ಐದು ಆರು ಸೊನ್ನೆ ಸೊನ್ನೆ ಸೊನ್ನೆ ಒಂದು ಪಿನ್ ಕೋಡ್\" }"}));
    // A card number needs all sixteen digits after its keyword; the fifteen-digit one below gets
    // nothing.
    EXPECT_EQ(phrase("ಕಾರ್ಡ್ ಸಂಖ್ಯೆ: 1234567812345678").size(), 1U);
    // Without a separator the keyword is no PIN keyword; the mixed-code reader reads it instead.
    EXPECT_TRUE(readings_of(kn_telephone_readings, "ಪಿನ್560001").empty());
    EXPECT_TRUE(readings_of(kn_telephone_readings, "ಕಾರ್ಡ್ ಸಂಖ್ಯೆ: 123456781234567").empty());
    EXPECT_EQ(phrase("https://www.x.org"),
              (Texts{"3110000 electronic { protocol: \"httpswww\" domain: \"x.org\" }",
                     "3120000 electronic { protocol: \"https\" domain: \"www.x.org\" }"}));
    // A path may run across a space, so it has to be tried on more than the first word.
    EXPECT_EQ(phrase("C:\\Program Files\\x"), (Texts{"2140000 electronic { path: \"C:\\Program Files\\x\" }"}));
    // Powers of ten have their own wording and weigh 1000000 more than the same notation on a
    // letter, as the next check shows.
    EXPECT_EQ(phrase("10^-3"), (Texts{"2110000 name: \"ಹತ್ತು\u00A0ಟು\u00A0ದಿ\u00A0ಪವರ್\u00A0ಋಣ\u00A0ಮೂರು\""}));
    EXPECT_EQ(phrase("x^-2"), (Texts{"1110000 name: \"ಎಕ್ಸ್\u00A0ರ\u00A0ಋಣ\u00A0ಎರಡು\u00A0ಘಾತ\""}));
    EXPECT_EQ(phrase("v2.0"), (Texts{"1060000 name: \"ವಿ\u00A0ಎರಡು\u00A0ಡಾಟ್\u00A0ಸೊನ್ನೆ\""}));
    EXPECT_EQ(phrase("10-^2"), (Texts{"1110000 name: \"ಹತ್ತು-ವರ್ಗ\""}));
    // Runs are read by kind and length: letters one by one, 19 as nineteen, and 1234 digit by
    // digit.
    EXPECT_EQ(phrase("KA19AB1234"),
              (Texts{"1110000 name: \"ಕೆ\u00A0ಎ\u00A0ಹತ್ತೊಂಬತ್ತು\u00A0ಎ\u00A0ಬಿ\u00A0ಒಂದು\u00A0ಎರಡು\u00A0ಮೂರು\u00A0ನಾಲ್ಕು\""}));
    EXPECT_EQ(phrase("12-34"), (Texts{"1110000 name: \"ಹನ್ನೆರಡು-ಮೂವತ್ತನಾಲ್ಕು\""}));
    EXPECT_EQ(phrase("ಬಿ2"), (Texts{"1110000 name: \"ಬಿ\u00A0ಎರಡು\""}));
    EXPECT_EQ(phrase("12ab"), (Texts{"1110000 name: \"ಹನ್ನೆರಡು\u00A0ಎ\u00A0ಬಿ\""}));
}

TEST(KannadaReaders, MayContinueOverTheFirstSpace)
{
    // Each of these can be the first word of a form that holds a space, such as "U. S. A." after
    // dotted initials or "(080) 23456789" after an area code. Answering no for one of them would
    // rule out the longer form at its first space.
    for (const std::string_view yes : {"U.S.", "ಅಧ್ಯಾಯ", "XII", "XIIನೇ", "C:\\x", "ಕ್ರೆಡಿಟ್", "(080)", "+91"})
        EXPECT_TRUE(kn_other_may_continue(yes)) << yes;
    for (const std::string_view no : {"hello", "", "ಪುಸ್ತಕ"})
        EXPECT_FALSE(kn_other_may_continue(no)) << no;
    expect_cases(kn_spell_letters, {{"xyz", "ಎಕ್ಸ್ ವೈ ಝಡ್"}, {"Ab", "ಎ ಬಿ"}, {"a1", std::nullopt}, {"", std::nullopt}});
}

TEST(KannadaSpelling, ElectronicTextIsSpelledSignBySign)
{
    // Latin runs stay as they are, while digits and signs become words, with a subscript two read
    // like a plain one. A hyphen and an en dash get different words. One character that can't be
    // read, such as a Kannada letter, refuses the whole text, but empty text gives an empty
    // string.
    expect_cases(kn_spell_text, {{"/usr/local", "ಸ್ಲ್ಯಾಶ್ usr ಸ್ಲ್ಯಾಶ್ local"}, {"a1b", "a ಒಂದು b"}, {"೨", "ಎರಡು"}, {"₂", "ಎರಡು"},
                                 {"C:\\Program Files", "C ಕೋಲನ್ ಬ್ಯಾಕ್\u200Cಸ್ಲ್ಯಾಶ್ Program ಸ್ಪೇಸ್ Files"}, {"#", "ಹ್ಯಾಶ್"},
                                 {"[", "ಓಪನ್ ಸ್ಕ್ವೇರ್ ಬ್ರಾಕೆಟ್"}, {"-", "ಹೈಫನ್"}, {"\u2013", "ಮೈನಸ್"}, {"ಕ", std::nullopt},
                                 {"©", std::nullopt}, {"", ""}});
}

TEST(KannadaTagger, BoundariesAndGates)
{
    EXPECT_TRUE(kn_is_boundary(U' '));
    EXPECT_TRUE(kn_is_boundary(U'.'));
    EXPECT_FALSE(kn_is_boundary(U'$'));
    EXPECT_FALSE(kn_is_boundary(U'a'));
    // This sign lies in the Kannada block but is punctuation, so a test by block alone would
    // wrongly take it for part of a word.
    EXPECT_TRUE(kn_is_boundary(U'\u0C84'));
    EXPECT_FALSE(kn_is_boundary(U'ಕ'));
    EXPECT_TRUE(kn_is_boundary(U'\u00A0'));
    EXPECT_TRUE(kn_is_boundary(U'\u2013'));
    const CodePoints abc = to_code_points("abc1");
    std::vector<SpanCandidate> out;
    // Position 3 is the digit right after "abc". No reading may start inside a word, so nothing is
    // offered there.
    kn_tagger().propose(abc, 3, out);
    EXPECT_TRUE(out.empty());
}

TEST(KannadaSpanMatcher, KeepsLoneSignsAndMarkupButNotRunsWithReadSigns)
{
    const auto& matcher = *kn_language().span_matcher();
    // Gives the distinct ends offered from position 0 and checks on the way that each offer has
    // the one weight the matcher uses.
    const auto ends = [&](std::string_view text) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        matcher.propose(chars, 0, out);
        std::set<std::uint32_t> found;
        for (const SpanCandidate& c : out) {
            EXPECT_EQ(c.weight, 2100000);
            found.insert(c.end);
        }
        return found;
    };
    EXPECT_EQ(ends("%"), (std::set<std::uint32_t>{1}));
    // A run that holds a sign the tagger reads is not kept whole, so two percent signs yield only
    // the first. Plain marks do form runs, and "!!%!" is offered up to the percent sign and no
    // further. Markup such as "<b>" is kept at its full length of three.
    EXPECT_EQ(ends("%%"), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(ends("!%"), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(ends("!!"), (std::set<std::uint32_t>{1, 2}));
    EXPECT_EQ(ends("<b>"), (std::set<std::uint32_t>{1, 3}));
    EXPECT_EQ(ends("%%%!!"), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(ends("~!!"), (std::set<std::uint32_t>{1}));
    EXPECT_EQ(ends("!!%!"), (std::set<std::uint32_t>{1, 2}));
}

// Where a span the matcher offered ends, it repeats its offers only if no
// sign it leaves to the tagger lies from the span's start to the end, the
// end included: looking only at the end past a span of two marks or more
// that is not markup's length misses none of them.
TEST(KannadaSpanMatcher, RepeatsOffersOnlyWhereNoReadSignLiesFromTheStart)
{
    // The cast is unchecked, so it holds only while the language object hands out this matcher
    // type.
    const auto& matcher = static_cast<const KannadaSpanMatcher&>(*kn_language().span_matcher());
    // These are the signs left to the tagger. The set has to agree with the matcher's own, or the
    // expected answers below will be wrong.
    const std::u32string read_signs = U"%\u2030~&\u00A7\u00B6";
    const CodePoints chars = to_code_points("..%..<%>!!<b>%.-~.&<<>>\u00A7.\u00B6-\u2030.x<.%.>..<<%>><%%>(<%>)<>%>");
    std::size_t repeated = 0;
    for (std::size_t start = 0; start < chars.size(); ++start) {
        std::vector<SpanCandidate> out;
        matcher.propose(chars, start, out);
        for (const SpanCandidate& c : out) {
            bool sign = false;
            // A span's end is exclusive, so this loop also looks at the first character after the
            // span. The second condition covers spans that reach the end of the text.
            for (std::size_t k = start; k <= c.end && k < chars.size(); ++k)
                sign = sign || read_signs.find(chars[k]) != std::u32string::npos;
            // The inner matcher's answer may only be narrowed: a read sign turns a yes into a no,
            // never the reverse.
            const bool expected = matcher.matcher().repeats_offers(chars, start, c.end) && !sign;
            EXPECT_EQ(matcher.repeats_offers(chars, start, c.end), expected) << start << ".." << c.end;
            repeated += expected ? 1 : 0;
        }
    }
    // Without this the test would also pass if the answer were no everywhere.
    EXPECT_GT(repeated, 0u);
}

TEST(KannadaTagger, RenderOnAnotherThreadGivesTheSameText)
{
    const CodePoints chars = to_code_points("₹1,500 ಮತ್ತು 10:30 ~5 km");
    std::vector<SpanCandidate> proposed;
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        kn_tagger().propose(chars, pos, proposed);
    // Shows that there is something to compare; with no candidates the loops below would pass
    // without checking anything.
    ASSERT_FALSE(proposed.empty());
    std::vector<std::string> here;
    std::vector<std::string> there;
    // Starts are found again by proposing at each position.
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        // A candidate records where it ends but not where it starts, so the start has to come from
        // the loop.
        std::vector<SpanCandidate> at;
        kn_tagger().propose(chars, pos, at);
        for (SpanCandidate c : at) {
            // Copied before rendering, because rendering writes the text into the candidate it is
            // given.
            SpanCandidate copy = c;
            kn_tagger().render(chars, pos, c);
            here.push_back(c.text);
            // A new thread begins with fresh thread-local state, so a render that leaned on what
            // the proposing call left behind would differ here. Joining at once keeps the captured
            // references valid and completes the text before it is read.
            std::thread([&] { kn_tagger().render(chars, pos, copy); }).join();
            there.push_back(copy.text);
        }
    }
    EXPECT_EQ(here, there);
    // Two empty texts would compare equal above, so emptiness has to be ruled out separately.
    EXPECT_TRUE(std::none_of(here.begin(), here.end(), [](const std::string& t) { return t.empty(); }));
}

// Random sentences of Kannada words, numbers, amounts, dates, codes and
// marks: every candidate proposed at every start renders to one parsable
// token text, and rendering it again gives the same text.
TEST(KannadaTagger, EveryProposedCandidateRendersOnRandomSentences)
{
    // Several pieces are halves of forms with a space in them, such as "98765" and "43210" or
    // "ಕಾರ್ಡ್" and "ಸಂಖ್ಯೆ:", so neighbours can join into readings longer than one piece.
    const std::vector<std::string_view> pieces{
        "ಕನ್ನಡ", "ಮತ್ತು", "12", "೧೨", "1,00,000", "₹500", "$5.50", "USD", "5.50", "25-12-2020", "10:30", "pm", "ಜನವರಿ",
        "ಅಧ್ಯಾಯ", "IV", "IIನೇ", "km", "2.5", "½", "~", "98765", "43210", "ಕಾರ್ಡ್", "ಸಂಖ್ಯೆ:", "user@example.com", "x^2",
        "v2.0", "AB12", "-", "(", ")", ".", ",", "%", "\"", "<b>", "ಡಾ.", "U.S.A.", "1990s", "21st", "ಪಿನ್", "560001"};
    // A fixed seed yields the same sentences on each run, so a failure can be repeated.
    std::uint32_t seed = 43;
    const auto next = [&seed] { return seed = seed * 1103515245U + 12345U; };
    std::size_t rendered = 0;
    for (int sentence = 0; sentence < 200; ++sentence) {
        std::string text;
        const std::size_t words = 1 + next() % 7;
        for (std::size_t w = 0; w < words; ++w) {
            // About one gap in four gets no space, which also tests pieces run together.
            if (w > 0 && next() % 4 != 0)
                text += ' ';
            // The low bits of this kind of generator repeat in short cycles, so the choice of
            // piece uses the higher ones.
            text += pieces[(next() >> 8) % pieces.size()];
        }
        const CodePoints chars = to_code_points(text);
        rendered += testing::expect_writes_what_it_proposes(
            kn_tagger(), chars, [&](const SpanCandidate& proposed, const SpanCandidate& written, std::size_t pos) {
                // Starts again from the candidate as proposed, without the text already written,
                // so that the second render can't simply keep the first one's result.
                SpanCandidate again = proposed;
                kn_tagger().render(chars, pos, again);
                EXPECT_EQ(written.text, again.text) << text;
            });
    }
    // A lower bound on the work done: if the tagger fell nearly silent, the checks inside the loop
    // would hardly run and the test would pass for nothing.
    EXPECT_GT(rendered, 1000U);
}

TEST(KannadaTagger, ALongWordIsReadWholeFromItsStartOnly)
{
    const std::string word = "x." + std::string(200, 'a') + "@example.com";
    const CodePoints chars = to_code_points(word);
    const auto ends_whole = [&](std::size_t start) {
        std::vector<SpanCandidate> out;
        kn_tagger().propose(chars, start, out);
        return std::any_of(out.begin(), out.end(), [&](const SpanCandidate& c) { return c.end == chars.size(); });
    };
    EXPECT_TRUE(ends_whole(0));
    // Position 2 follows a dot, which counts as a boundary, yet no offer from there reaches the
    // end. The 214-character word is therefore not read whole again from a boundary inside it.
    EXPECT_FALSE(ends_whole(2));
}

} // namespace
} // namespace tavro::normaliser::kn
