// The Urdu number words, the comma grouping, the word tables and the lists
// the core's character sets read, each against the forms they are meant for
// and the near misses they must refuse. Whole sentences and readings are in
// the golden tables (sentences.tsv, readers.tsv).

#include "harness/contract_checker.h"
#include "harness/table_file.h"
#include "lang/ur/address.h"
#include "lang/ur/date.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/lists.h"
#include "lang/ur/measure_tables.h"
#include "lang/ur/ur_language.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/time.h"
#include "text/utf8.h"
#include "tables/derived_char_sets.h"
#include "tables/roman_numeral_tables.h"
#include "text/word_table.h"

#include "support/repeated_offers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tavro::normaliser::ur {
namespace {

// Widens byte by byte and decodes no UTF-8, so only ASCII keeps its meaning: "67" becomes two
// characters, while one Urdu digit would become two code units. Tests that need real Urdu letters
// write them as U"" literals instead.
std::u32string digits_of(std::string_view text)
{
    return std::u32string(text.begin(), text.end());
}

// Readings with their words, as a chosen candidate is rendered.
std::optional<UrReading> rendered(std::optional<UrReading> (*read)(std::span<const char32_t>), std::string_view text)
{
    // Must stay open until read returns, because words are built only while a render scope is
    // alive. Without it the weight would still be right and the words empty, as
    // WeighAloneWhileProposing shows.
    const UrRenderScope rendering(true);
    return read(digits_of(text));
}

// The scale splits off the last three digits and then goes by pairs: 1234567 is read as 12 lakh,
// 34 thousand, 5 hundred and 67. For the powers of ten listed from 100 up, the weight falls by
// 100,000 for each zero, so 1000 gives -300,000 and 10000000 gives -700,000.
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
        // ASSERT leaves the test here when nothing was read, since the next lines dereference the
        // optional.
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->words, words);
        EXPECT_EQ(reading->weight, weight);
    }
}

// A zero may stand alone but may not lead, so "0" is read in the test above and "05" is refused
// here. Thirteen digits are the limit, which makes the fourteen of "12345678901234" one too many.
TEST(UrduNumberWords, RefuseLeadingZerosNonDigitsAndFourteenDigits)
{
    for (const std::string_view digits : {"", "05", "007", "0100", "12345678901234", "1a", "١٢"})
        EXPECT_FALSE(rendered(ur_cardinal_readings, digits)) << digits;
}

// While proposing, the weights are the same and no words are built.
TEST(UrduNumberWords, WeighAloneWhileProposing)
{
    for (const std::string_view digits : {"5", "42", "1234567", "9999999999999"}) {
        // No render scope is open for this call, so it is the proposing pass. rendered() on the
        // next line opens a scope of its own and closes it again before the loop goes round, which
        // keeps the two passes apart.
        const auto proposed = ur_cardinal_readings(digits_of(digits));
        const auto chosen = rendered(ur_cardinal_readings, digits);
        ASSERT_TRUE(proposed && chosen);
        EXPECT_EQ(proposed->weight, chosen->weight);
        EXPECT_TRUE(proposed->words.empty()) << digits;
    }
}

// Unlike ur_cardinal_readings, this reader takes group commas and leading zeros. "12,34,567" gets
// the words and the weight of the plain 1234567, while "007" is spoken digit by digit at 500,000.
// A lone "0" does not count as a leading zero and keeps weight 0.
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
    // Commas and a leading zero do not combine, so "0,123" is refused, and so is a last group of
    // two digits as in "1,23".
    for (const std::string_view text : {"", "0,123", "1,23", "12a"})
        EXPECT_FALSE(rendered(ur_cardinal_words, text)) << text;
}

// The last group has three digits in both styles. The groups before it have three digits in the
// thousands style and two in the lakh style, where the first may be shorter. "123,45,678" mixes
// them: its middle group is lakh style, but its first has three digits. Text without a comma gives
// nullopt rather than itself, so a caller has to deal with plain digits separately.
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
    // The readers are called directly here and not through rendered(), so the test holds a scope
    // open for all of them.
    const UrRenderScope rendering(true);
    const auto short_number = ur_read_short_number("345");
    ASSERT_TRUE(short_number);
    EXPECT_EQ(short_number->words, "تین سو پینتالیس");
    // Three digits are read as one number and four are spelled out: 345 is "three hundred
    // forty-five", 1234 is "one two three four" at weight 0.
    const auto long_number = ur_read_short_number("1234");
    ASSERT_TRUE(long_number);
    EXPECT_EQ(long_number->words, "ایک دو تین چار");
    EXPECT_EQ(long_number->weight, 0);
    EXPECT_FALSE(ur_read_short_number("05"));
    EXPECT_FALSE(ur_read_short_number(""));
    EXPECT_FALSE(ur_read_short_number("12a"));
    EXPECT_EQ(ur_digit_words(std::string_view("123")), "ایک دو تین");
    EXPECT_FALSE(ur_digit_words(std::string_view("")));
    // The view holds the UTF-8 bytes of Urdu digits. The reader accepts ASCII digits only and
    // gives nothing for other bytes, just as for empty text.
    EXPECT_FALSE(ur_digit_words(std::string_view("۱۲")));
}

// The words of 1 to 99 are the words the Roman numerals I to XCIX read as.
TEST(UrduTables, NumberWordsAreTheRomanNumeralsWords)
{
    // Built from all the number word texts together, with the number in the first column and its
    // word in the second. Keys are unique, so the size check below counts distinct numbers, and a
    // number listed twice cannot make up for one that is absent.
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
            // Gives the value of one letter, or 0 for a letter outside the list. The list can stop
            // at C because only values below 100 are compared.
            const auto of = [&](char c) {
                for (const auto& [letter, v] : letters)
                    if (letter == c)
                        return v;
                return 0u;
            };
            const unsigned v = of(numeral[i]);
            value = i + 1 < numeral.size() && v < of(numeral[i + 1]) ? value - v : value + v;
        }
        // Numerals from C upward have no partner in the number word tables, which end at 99, and
        // would make the two maps differ.
        if (value < 100)
            roman[value] = spoken;
    }
    EXPECT_EQ(words, roman);
}

// Adding or removing a row in a table means changing its count here. Some counts depend on each
// other: one_to_nine with 9 rows and two_digit_words with 90 together give the 99 words the Roman
// numeral test expects.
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
        // A table whose name is not in the map stops the test. The opposite case, a name in the
        // map with no embedded table, shows only in the comparison of seen with the map's size
        // after the loop.
        ASSERT_NE(count, expected.end());
        EXPECT_EQ(read_tsv_rows(table.text()).size(), count->second);
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
    // First and last entries pin the order as well as the content: the months run from January to
    // December.
    EXPECT_EQ(ur_month_names().front(), "جنوری");
    EXPECT_EQ(ur_month_names().back(), "دسمبر");
    EXPECT_EQ(ur_era_table().at(1), (std::pair<std::string, std::string>{"ق م", "قبل مسیح"}));
    // Postpositions are stored with their leading space, so a comparison against them has to
    // include it.
    EXPECT_EQ(ur_postposition_list().front(), " میں");
    EXPECT_EQ(ur_postposition_list().back(), " دہائی");
    EXPECT_EQ(ur_year_words(), (std::vector<std::string>{"سن", "سنہ", "سال"}));
}

// The application sends normal form C; a written form in another form could
// never be met.
TEST(UrduTables, HoldTheirRowsInNormalFormC)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // offending lines.
    EXPECT_EQ(harness::lines_not_in_nfc(tables::embedded_tables), std::vector<std::string>{});
}

TEST(UrduTables, GiveTheCoreItsDerivedCharacterSets)
{
    // The sizes are exact, so a character gained or lost fails here even when the two membership
    // checks below still hold. Editing the words these sets are derived from can change the
    // counts.
    EXPECT_EQ(ur_word_end_chars().size(), 23u);
    EXPECT_EQ(ur_date_chars().size(), 46u);
    EXPECT_TRUE(ur_word_end_chars().contains(U'ں'));
    EXPECT_TRUE(ur_date_chars().contains(U'،'));
}

TEST(UrduMeasureTables, OrderUnitsLongestFirstAndKeepYearsApart)
{
    // One fewer than the 194 rows that measure_units holds. The loop shows that "yr" is not among
    // the units; years are looked up through ur_time_unit_lookup further down.
    EXPECT_EQ(ur_measure_units().size(), 193u);
    for (const UrUnit& unit : ur_measure_units())
        EXPECT_NE(unit.written, U"yr");
    const UrUnitList* m = ur_unit_index_lookup(U'm');
    ASSERT_TRUE(m);
    const auto at = [&](std::u32string_view written) {
        return std::find_if(m->begin(), m->end(), [&](const UrUnit* unit) { return unit->written == written; });
    };
    // "months" and "mi/min" are both six characters long, so this pins the order between units of
    // equal length. The single "m" at the back shows that the shortest comes last.
    EXPECT_LT(at(U"months"), at(U"mi/min"));
    EXPECT_EQ(m->back()->written, U"m");
    // A character that starts no unit gives a null pointer and not an empty list, so callers have
    // to check before they dereference.
    EXPECT_EQ(ur_unit_index_lookup(U'@'), nullptr);
    const UrUnitList* years = ur_time_unit_lookup(U'y');
    ASSERT_TRUE(years);
    EXPECT_EQ(years->front()->spoken, "سال");
}

// The second argument is the position where the text is taken to end. Only what stands directly
// before it counts: "کراچی 5" holds a city but ends in a digit, so all three answers are false.
// "yr" still counts as a unit here although ur_measure_units leaves it out.
TEST(UrduMeasureTables, TellWhetherATextEndsWithAnAddressWordOrAUnit)
{
    const std::vector<std::tuple<std::u32string, bool, bool, bool>> cases{
        // text, ends with a place name, with a street word, with a unit
        {U"گلی 5، کراچی", true, false, false},
        {U"شہر گلگت بلتستان", true, false, false},
        {U"مکان گلی", false, true, false},
        {U"کراچی 5", false, false, false},
        {U"5 km", false, false, true},
        {U"5 yr", false, false, true},
        {U"", false, false, false},
    };
    for (const auto& [text, place, street, unit] : cases) {
        SCOPED_TRACE(to_utf8(std::span<const char32_t>(text.data(), text.size())));
        EXPECT_EQ(ur_ends_with_place_name(text, text.size()), place);
        EXPECT_EQ(ur_ends_with_street_word(text, text.size()), street);
        EXPECT_EQ(ur_ends_with_unit(text, text.size()), unit);
    }
}

// Random texts of the pieces dates, times, measures and addresses are made
// of.
std::vector<std::u32string> random_texts(std::size_t count, std::size_t pieces, unsigned seed)
{
    // The space is listed twice and is therefore drawn twice as often as any other piece.
    const std::vector<std::u32string> parts{
        U"1", U"5", U"12", U"05", U"2023", U"1990", U"30", U"45", U"-", U"–", U"/", U".", U":", U",", U"،",
        U" ", U" ", U"s", U"'s", U"ویں", U"مئی", U"جنوری", U"ء", U"ق م", U"AD", U"سن", U"میں", U"سو", U"انیس",
        U"am", U"p.m.", U"PKT", U"UTC", U"+", U"km", U"hr", U"%", U"x", U"yr", U"گلی", U"روڈ", U"لاہور",
        U"کراچی", U"B", U"7واں", U"مکان", U"\"",
    };
    // The engine's output for a given seed is fixed by the C++ standard, and the pieces are picked
    // with plain remainders, so the same arguments give the same texts on each platform.
    std::mt19937 random(seed);
    std::vector<std::u32string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::u32string text;
        // Draws between 1 and pieces parts for a text, which means pieces must not be 0.
        for (std::size_t k = random() % pieces + 1; k > 0; --k)
            text += parts[random() % parts.size()];
        texts.push_back(text);
    }
    return texts;
}

// Runs a tagger on the text cut off at end and keeps the readings that stop exactly there, as
// pairs of end and weight. The set drops repeats and order, and the words are not compared.
template <class Tag>
std::set<std::pair<std::uint32_t, std::int64_t>> readings_at(Tag tag, std::u32string_view text, std::size_t pos,
                                                             std::size_t end)
{
    std::vector<SpanCandidate> found;
    ReadingSink sink = ReadingSink::collect(found);
    // The span stops at end, so the tagger cannot see any later character and no reading can
    // depend on one.
    tag(std::span<const char32_t>(text.data(), end), pos, sink);
    std::set<std::pair<std::uint32_t, std::int64_t>> ends;
    for (const SpanCandidate& candidate : found)
        if (candidate.end == end)
            ends.insert({candidate.end, candidate.weight});
    return ends;
}

// The walk over a span's ends stops at the longest date and time: no
// reading of theirs ends further from its start, whatever follows.
TEST(UrduWalks, StopWhereNoDateOrTimeCanEnd)
{
    std::vector<std::u32string> texts = random_texts(150, 40, 11);
    // The longest readings there are.
    texts.push_back(U"12 جنوری، 2023 B.C.E.");
    texts.push_back(U"سنہ اٹھانوے سو ننانوے دہائی");
    texts.push_back(U"12:30:45 p.m. - 11:15:30 a.m. CEST+12");
    for (const std::u32string& text : texts)
        for (std::size_t pos = 0; pos < text.size(); ++pos)
            for (std::size_t end = pos + 1; end <= text.size(); ++end) {
                // Only spans longer than the limit are tried, and each must give no reading that
                // fills it. A new date form longer than ur_longest_date therefore needs the
                // constant raised too. The time limit is checked separately below because the two
                // constants are independent.
                if (end - pos > ur_longest_date) {
                    EXPECT_TRUE(readings_at(ur_date_tagger, text, pos, end).empty());
                }
                if (end - pos > ur_longest_time) {
                    EXPECT_TRUE(readings_at(ur_time_tagger, text, pos, end).empty());
                }
            }
}

// One search from a start gives every end the address readings that a
// search cut at that end gives.
TEST(UrduWalks, ReadAddressesForEveryEndAsForEachEndAlone)
{
    for (const std::u32string& text : random_texts(300, 12, 5)) {
        const std::span<const char32_t> chars(text.data(), text.size());
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            std::vector<SpanCandidate> all;
            ReadingSink sink = ReadingSink::collect(all);
            // The predicate accepts every end, so this single search collects the readings for all
            // of them.
            ur_address_readings(chars, pos, sink, [](std::size_t) { return true; });
            std::set<std::pair<std::uint32_t, std::int64_t>> together;
            for (const SpanCandidate& candidate : all)
                together.insert({candidate.end, candidate.weight});
            std::set<std::pair<std::uint32_t, std::int64_t>> alone;
            for (std::size_t end = pos + 1; end <= text.size(); ++end) {
                // The lambda fits the four-argument search to the three arguments readings_at
                // passes. Each round both cuts the text at end and accepts that end alone; the
                // union over all ends must equal what the single search found.
                const auto at_end = readings_at(
                    [end](std::span<const char32_t> cut, std::size_t start, ReadingSink& s) {
                        ur_address_readings(cut, start, s, [end](std::size_t e) { return e == end; });
                    },
                    text, pos, end);
                alone.insert(at_end.begin(), at_end.end());
            }
            EXPECT_EQ(together, alone) << to_utf8(chars);
        }
    }
}

// Every reading proposed for random sentences renders, as chosen or not.
TEST(UrduWalks, RenderEveryReadingTheyPropose)
{
    std::vector<harness::NamedInput> inputs;
    std::size_t row = 0;
    // The row number goes into each input's name. With the fixed seed, a reported name leads back
    // to the same text on the next run.
    for (const std::u32string& text : random_texts(400, 16, 23))
        inputs.push_back({"random " + std::to_string(++row), to_utf8(std::span<const char32_t>(text.data(), text.size()))});
    EXPECT_EQ(harness::check_inputs(ur_language(), inputs), std::vector<std::string>{});
}

// Where a span the matcher offered from start ends at pos, it repeats its
// offers as a walk between them tells: not with a stand-alone mark from
// start to pos, otherwise as the shared matcher says, which looks at markup
// only (so the text with its stand-alone marks made full stops shows it).
TEST(UrduSpanTagger, TellsRepeatedOffersAsAWalkFromStartToPosWould)
{
    // Each mark of the first string also occurs in the second, so the generated texts can contain
    // them. The returned count must exceed 1000, which makes a run that found little to compare
    // fail.
    EXPECT_GT(testing::expect_repeats_offers_as_a_walk(UrduSpanTagger(), U"%\u066A\u2030~&\u00A7",
                                                       U".-,!<>/a %\u066A\u2030~&\u00A7\u06D4", 400, 30),
              1000u);
}

} // namespace
} // namespace tavro::normaliser::ur
