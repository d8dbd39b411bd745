// The Arabic number words, the whole-integer check, the preparation of
// native digits and the word tables, each against the forms they are meant
// for and the near misses they must refuse. Whole sentences and readings
// are in the golden tables (sentences.tsv, readers.tsv).

#include "lang/ar/date.h"
#include "lang/ar/digits.h"
#include "lang/ar/electronic.h"
#include "lang/ar/embedded_tables.h"
#include "lang/ar/measure.h"
#include "lang/ar/ar_language.h"
#include "lang/ar/number_words.h"
#include "lang/ar/range.h"
#include "lang/ar/serial.h"
#include "lang/ar/tables.h"
#include "lang/ar/telephone.h"
#include "tables/derived_char_sets.h"
#include "text/utf8.h"
#include "lang/ar/words.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::ar {
namespace {

// Each case sits on a joint of the speller. 3'000 to 10'000 take the plural اَلاف and 11'000 the
// singular ألف. The dual stands without a numeral, so 2'500 opens with ألفان. Before a scale word
// مئتان loses its ending, as in مئتا ألف for 200'000, but keeps it in 250'000, where وخمسون stands
// between.
TEST(ArabicNumberWords, SpellTheWorkedValues)
{
    // The strings are compared byte for byte, so the bare alif of اربعة عشر and the vowel mark in
    // اَلاف are part of the expected result. Tidying the spelling here makes the test fail.
    const std::vector<std::pair<std::uint64_t, std::string>> cases{
        {0, "صفر"},
        {7, "سبعة"},
        {11, "أحد عشر"},
        {14, "اربعة عشر"},
        {21, "واحد وعشرون"},
        {101, "مئة وواحد"},
        {111, "مئة وأحد عشر"},
        {123, "مئة وثلاثة وعشرون"},
        {250, "مئتان وخمسون"},
        {999, "تسع مئة وتسعة وتسعون"},
        {1'001, "ألف وواحد"},
        {2'500, "ألفان وخمس مئة"},
        {3'000, "ثلاثة اَلاف"},
        {10'000, "عشرة اَلاف"},
        {11'000, "أحد عشر ألف"},
        {101'000, "مئة وواحد ألف"},
        {200'000, "مئتا ألف"},
        {250'000, "مئتان وخمسون ألف"},
        {2'002'000, "مليونان وألفان"},
        {3'000'000'000, "ثلاثة مليارات"},
        {200'000'000'000, "مئتا مليار"},
        {999'999'999'999, "تسع مئة وتسعة وتسعون مليار وتسع مئة وتسعة وتسعون مليون وتسع مئة وتسعة وتسعون ألف وتسع مئة "
                          "وتسعة وتسعون"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(ar_number_words(n), words) << n;
}

TEST(ArabicNumberWords, CountWholeHundredGroups)
{
    // The same group counts differently by its place: 200'200 gives one, because the final 200
    // counts and the 200 before the thousand does not, while 300'000 gives one for its 300
    // thousand. 5'000 also gives one, but 20'000 and 1'000'000 give none.
    const std::vector<std::pair<std::uint64_t, int>> cases{
        {0, 0},       {300, 1},       {5'000, 1},         {5'300, 1},         {9'999, 0},
        {20'000, 0},  {200'000, 0},   {300'000, 1},       {200'200, 1},       {1'000'000, 0},
        {300'300'300, 3}, {200, 1},   {1'200, 1},
    };
    // The function returns a weight, not a count: 0.001 for each counted group, so 300'300'300
    // gives 0.003. The comparison allows for rounding, since a sum of thousandths need not have
    // the same bits as the product.
    for (const auto& [n, count] : cases)
        EXPECT_DOUBLE_EQ(ar_hundred_groups(n), count * 0.001) << n;
}

// One text and what the parser must make of it. The value and adjustment mean something only where
// ok is true; the zeros in refused rows are filler.
struct IntegerCase {
    std::u32string text;
    // Handed to the parser as its last argument: "007" is refused without it and read as 7 with
    // it.
    bool leading_zeros;
    bool ok;
    std::uint64_t value;
    // Zero for a plain run of digits; a grouped form expects 0.001 - 0.01, which is -0.009.
    double adjustment;
};

TEST(ArabicIntegers, ReadPlainAndGroupedFormsOnly)
{
    // Permission for leading zeros does not cover every length: "007" is read with it, "012345" is
    // not. Grouping needs full groups of three and no leading zero, so "1,00" and "01,000" fail,
    // and "1,500" is refused while "1,000" and "1,500,000" are read. The largest value read is
    // 999999999999; one more is refused, plain or grouped.
    const std::vector<IntegerCase> cases{
        {U"123", false, true, 123, 0},
        {U"0", false, true, 0, 0},
        {U"007", false, false, 0, 0},
        {U"007", true, true, 7, 0},
        {U"012345", true, false, 0, 0},
        {U"1,000", false, true, 1000, 0.001 - 0.01},
        {U"1\u066C000", false, true, 1000, 0.001 - 0.01},
        {U"1,500", false, false, 0, 0},
        {U"1,500,000", false, true, 1'500'000, 0.001 - 0.01},
        {U"1,000,000,000,000", false, false, 0, 0},
        {U"01,000", false, false, 0, 0},
        {U"1,00", false, false, 0, 0},
        {U"1.5", false, false, 0, 0},
        {U"\u0661\u0662\u0663", false, true, 123, 0},
        {U"999999999999", false, true, 999'999'999'999, 0},
        {U"1000000000000", false, false, 0, 0},
        {U"", false, false, 0, 0},
    };
    for (const IntegerCase& c : cases) {
        // The span given is the whole text, so a readable beginning is not enough: "1.5" must fail
        // as a whole and not come back as 1.
        const ParsedInteger parsed = ar_parse_integer(c.text, 0, c.text.size(), c.leading_zeros);
        SCOPED_TRACE(to_utf8(c.text));
        EXPECT_EQ(parsed.ok, c.ok);
        // A refused text has only its flag checked, which leaves the parser free to put anything
        // in the other fields.
        if (c.ok) {
            EXPECT_EQ(parsed.value, c.value);
            EXPECT_DOUBLE_EQ(parsed.adjustment, c.adjustment);
        }
    }
}

TEST(ArabicPreparation, TurnsNativeDigitsAndSeparatorsBetweenDigitsToAsciiAndJoinsGroupedNumbers)
{
    // A separator changes only with a digit on both sides, so a leading U+066B and a trailing
    // U+066C stay. Between digits U+066B becomes a point and U+066C disappears. "1,500" is joined
    // to 1500, although the integer parser refuses the grouped form, while "1,2,3", whose parts
    // are single digits, keeps its commas.
    const std::vector<std::pair<std::u32string, std::u32string>> cases{
        {U"\u0661\u0662\u0663", U"123"},
        {U"\u06F4\u06F5", U"45"},
        {U"3\u066B5", U"3.5"},
        {U"1\u066C000", U"1000"},
        {U"1,500 \u0648 1,2,3", U"1500 \u0648 1,2,3"},
        {U"\u066B5", U"\u066B5"},
        {U"5\u066C", U"5\u066C"},
        {U"\u0661\u066B\u0665 \u0640", U"1.5 \u0640"},
    };
    for (const auto& [in, out] : cases) {
        const auto prepared = ar_preprocess(in);
        ASSERT_TRUE(prepared.has_value()) << to_utf8(in);
        EXPECT_EQ(std::u32string(prepared->begin(), prepared->end()), out);
    }
    // Letters and ASCII digits with no separator give no value at all.
    EXPECT_FALSE(ar_preprocess(U"مرحبا 123").has_value());
}

// The application sends text in normal form C. A written form that is not
// in it can never be matched, so it must be the twin of a row that is, with
// the same spoken form: the units list the ohm sign U+2126 beside the Greek
// omega it normalises to.
TEST(ArabicTables, HoldTheirRowsInNormalFormC)
{
    // ICU reads the status on entry and does nothing if it already holds a failure, so it must
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    // All rows share the one status, captured by reference. A failure in one conversion leaves the
    // later ones without a result, which shows up as mismatches below.
    const auto nfc_of = [&](const std::string& text) {
        std::string out;
        nfc->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(out);
        return out;
    };
    std::size_t twins = 0;
    for (const auto& table : tables::embedded_tables) {
        SCOPED_TRACE(std::string(table.name));
        const std::vector<TsvRow> rows = read_tsv_rows(table.text());
        // The map is filled from the whole table before any row is checked, because a twin may
        // stand after the row that needs it. For a repeated written form, emplace keeps the first
        // spoken form.
        std::map<std::string, std::string> spoken_of;
        for (const TsvRow& row : rows)
            spoken_of.emplace(row.at(0), row.at(1));
        for (const TsvRow& row : rows) {
            EXPECT_EQ(nfc_of(row.at(1)), row.at(1));
            const std::string written = nfc_of(row.at(0));
            if (written == row.at(0))
                continue;
            ++twins;
            const auto twin = spoken_of.find(written);
            ASSERT_NE(twin, spoken_of.end()) << row.at(0) << " has no row in normal form C";
            EXPECT_EQ(twin->second, row.at(1)) << row.at(0);
        }
    }
    // The total runs over all the tables, so a new row outside normal form C moves it even when
    // its twin is present.
    EXPECT_EQ(twins, 4u);
}

TEST(ArabicTables, HoldTheRowCountsTheirReadersNeed)
{
    // These are exact counts, so adding or removing a table row means changing the number here as
    // well.
    const std::vector<std::pair<const WordTable*, std::size_t>> tables{
        {&ar_abbreviation_table(), 39},     {&ar_ordinal_table(), 999},     {&ar_unit_table(), 145},
        {&ar_currency_table(), 172},        {&ar_currency_abbreviation_table(), 20},
        {&ar_minor_singular_table(), 71},   {&ar_minor_plural_table(), 71},
        {&ar_protocol_table(), 5},          {&ar_domain_suffix_table(), 32},
        // "#" starts a comment to the table rules: it has no spoken name.
        {&ar_electronic_symbol_table(), 11},
        {&ar_letter_name_table(), 26},      {&ar_money_per_unit_table(), 58},
    };
    for (const auto& [table, rows] : tables)
        EXPECT_EQ(table->entries.size(), rows);
    // The fraction words: singular and dual for 2 to 10, plural for 3 to 10.
    const auto numbers_with_words = [](const NumberedWords& words) {
        // Collects the indexes that have words. An index is the number itself, so 0 and 1 must be
        // present but empty for the lists to start at 2.
        std::vector<std::size_t> numbers;
        for (std::size_t n = 0; n < words.size(); ++n)
            if (!words[n].empty())
                numbers.push_back(n);
        return numbers;
    };
    const std::vector<std::size_t> two_to_ten{2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(numbers_with_words(ar_fraction_words_one()), two_to_ten);
    EXPECT_EQ(numbers_with_words(ar_fraction_words_two()), two_to_ten);
    EXPECT_EQ(numbers_with_words(ar_fraction_words_many()), std::vector<std::size_t>(two_to_ten.begin() + 1, two_to_ten.end()));
    EXPECT_EQ(ar_letter_name_table().entries.front().written, "a");
    EXPECT_EQ(ar_letter_name_table().entries.back().written, "z");
    std::size_t context_words = 0;
    for (const auto& [first, words] : ar_roman_context_words())
        for (const RomanContextWord& entry : words) {
            // The index is searched by a word's first character, so an entry filed under another
            // key would never be found.
            EXPECT_EQ(entry.word.front(), first);
            ++context_words;
        }
    EXPECT_EQ(context_words, 123u);
    // This table is built from pairs of the 145 base units, so a change to the unit table can be
    // expected to move this count and the count of doubled forms in the next test.
    EXPECT_EQ(ar_measure_unit_table().entries.size(), 42'340u);
}

TEST(ArabicUnits, PairUnitsWithSlashesInBaseOrder)
{
    const WordTable& units = ar_measure_unit_table();
    // Gathers every reading of one written form in the order the lookup yields them, until next()
    // returns null. Comparing whole vectors therefore checks the order as well as the words.
    const auto spoken = [&](std::string_view written) {
        std::vector<std::string> out;
        WordLookup lookup = word_table_get(units, written);
        while (const WordTableEntry* entry = lookup.next())
            out.push_back(entry->spoken);
        return out;
    };
    // "m" (row 22) with "m" comes before "mm" (row 24) with "/".
    EXPECT_EQ(spoken("mm/"), (std::vector<std::string>{"متر\u00A0متر\u00A0في", "مليمتر\u00A0في"}));
    EXPECT_EQ(spoken("kg/m³"), (std::vector<std::string>{"كيلوغرام\u00A0في\u00A0متر\u00A0مكعب"}));
    EXPECT_EQ(spoken("km/"), (std::vector<std::string>{"كيلومتر\u00A0في"}));
    EXPECT_EQ(spoken("km/h"), (std::vector<std::string>{"كيلومتر\u00A0في\u00A0الساعة"}));
    std::size_t doubled = 0;
    for (std::size_t i = 0; i < units.entries.size(); ++i) {
        // Words inside a unit are joined by U+00A0. A plain space in any entry breaks that rule,
        // so the whole table is searched for one.
        EXPECT_EQ(units.entries[i].spoken.find(' '), std::string::npos) << units.entries[i].written;
        // The index lists the entries so that equal written forms stand side by side. A form with
        // two readings, such as "mm/", adds one to the count. The test on i comes first because i
        // - 1 would wrap round at zero.
        if (i > 0 &&
            units.entries[units.index[i]].written == units.entries[units.index[i - 1]].written)
            ++doubled;
    }
    EXPECT_EQ(doubled, 76u);
}

// The measure scan's first-character test: the slash and the first
// character of each of the 145 base units, 38 distinct ones.
TEST(ArabicUnits, GiveTheThirtyNineStartCharacters)
{
    const CharHashSet& starts = ar_unit_start_chars();
    EXPECT_EQ(starts.size(), 39u);
    // These are 39 distinct characters, so together with the size check they are the whole set.
    // Look-alikes are listed separately, U+00B5 beside U+03BC and U+2126 beside U+03A9, because
    // the set compares code points as written.
    for (const char32_t c : std::u32string(U"/%AGHKLMPTVWabcdfghklmnort\u00B0\u00B5\u03A9\u03BC\u0633\u0643\u0645\u0647\u066A\u2030\u2103\u2109\u2126"))
        EXPECT_EQ(starts.count(c), 1u) << to_utf8(std::u32string(1, c));
    for (const char32_t c : std::u32string(U"0s1\u0627 "))
        EXPECT_EQ(starts.count(c), 0u) << to_utf8(std::u32string(1, c));
    const WordTable& units = ar_unit_table();
    EXPECT_EQ(units.entries.front().written, "%");
    EXPECT_EQ(units.entries.front().spoken, "في المائة");
    // Fixes the position as well as the words: entries keep the order of the table's rows.
    EXPECT_EQ(units.entries[4].written, "كم");
    EXPECT_EQ(units.entries[4].spoken, "كيلومتر");
}

TEST(ArabicOrdinals, SpeakTheTellingRows)
{
    // From 21 the unit comes first and both parts take the article. After a hundred only the
    // hundred is definite and the rest follows without it: 101 is المائة وواحد, not a second
    // definite word.
    const std::vector<std::pair<unsigned, std::string>> cases{
        {1, "الأول"},          {10, "العاشر"},          {11, "الحادي عشر"},      {12, "الثاني عشر"},
        {20, "العشرون"},       {21, "الحادي والعشرون"}, {100, "المائة"},         {101, "المائة وواحد"},
        {102, "المائة وإثنان"}, {111, "المائة وإحدى عشر"}, {200, "المائتان"},   {212, "المائتان وإثنا عشر"},
        {300, "الثلاثمائة"},   {999, "التسعمائة وتسعة وتسعون"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(ar_ordinal_words(n), words) << n;
    EXPECT_FALSE(ar_ordinal_words(0).has_value());
    EXPECT_FALSE(ar_ordinal_words(1000).has_value());
    // Keys are matched as text, not by value, so "01" and the Arabic-Indic digit one do not find
    // the row for "1".
    for (const char* key : {"0", "1000", "01", "\u0661"})
        EXPECT_EQ(word_table_get(ar_ordinal_table(), key).next(), nullptr) << key;
}

TEST(ArabicRomanContext, ListsWordsByFirstCharacterInTableOrder)
{
    const RomanContextIndex& index = ar_roman_context_words();
    const auto words_of = [&](char32_t first) {
        std::vector<std::pair<std::string, int>> out;
        // Uses find because the index is const; a character that begins no word gives an empty
        // list.
        if (const auto found = index.find(first); found != index.end())
            for (const RomanContextWord& entry : found->second)
                out.emplace_back(to_utf8(entry.word), entry.word_class);
        return out;
    };
    const auto alif = words_of(U'\u0627');
    // front() and back() on an empty vector are undefined, so the test must stop here if the list
    // is empty.
    ASSERT_FALSE(alif.empty());
    EXPECT_EQ(alif.front(), (std::pair<std::string, int>{"الفصل", 0}));
    EXPECT_EQ(alif.back(), (std::pair<std::string, int>{"الملكة", 1}));
    const std::vector<std::pair<std::string, int>> yeh{{"يوحنا", 0}, {"يوحنا بولس", 0}};
    EXPECT_EQ(words_of(U'\u064A'), yeh);
    const std::vector<std::pair<std::string, int>> feh{
        {"فيليب", 0}, {"فيلهلم", 0}, {"فرانسيس", 0}, {"فرنسيس", 0}, {"فؤاد", 0}, {"فاروق", 0},
        {"فيصل", 0},  {"فيليبي", 0}, {"فيكتوريا", 1}, {"فصل", 2},   {"فقرة", 2},
    };
    EXPECT_EQ(words_of(U'\u0641'), feh);
    EXPECT_TRUE(words_of(U'L').empty());
}

TEST(ArabicDigitRuns, ReadMixedDigitsAndWrapAtTwoToTheThirtyTwo)
{
    // 4294967296 is two to the thirty-second, so it wraps to 0. Empty text gives 0 too: the result
    // has no way to signal failure, and a zero alone does not tell these cases apart.
    const std::vector<std::pair<std::u32string, std::uint32_t>> cases{
        {U"\u0660\u0667", 7}, {U"\u06F1\u06F2", 12}, {U"1\u0662", 12}, {U"", 0}, {U"4294967296", 0}, {U"2020", 2020},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ar_digit_run_value(text, 0, text.size()), value) << to_utf8(text);
}

TEST(ArabicMonths, NameOneToTwelveOnly)
{
    EXPECT_EQ(ar_month_name(1), "يناير");
    EXPECT_EQ(ar_month_name(5), "مايو");
    EXPECT_EQ(ar_month_name(12), "ديسمبر");
    EXPECT_FALSE(ar_month_name(0).has_value());
    EXPECT_FALSE(ar_month_name(13).has_value());
}

TEST(ArabicDecades, ListDistinctFormsInTheirOrder)
{
    const DecadeTable& decades = ar_decade_table();
    // Must be an assertion, since the lines below index up to 96 without a check.
    ASSERT_EQ(decades.size(), 124u);
    EXPECT_EQ(to_utf8(decades.front().first), "1520s");
    EXPECT_EQ(decades.front().second, "عشرينيات القرن السادس عشر");
    EXPECT_EQ(to_utf8(decades[1].first), "1520's");
    EXPECT_EQ(to_utf8(decades[96].first), "1800s");
    EXPECT_EQ(decades[96].second, "عقد ألف وثمان مئة");
    EXPECT_EQ(to_utf8(decades.back().first), "\u201990s");
    EXPECT_EQ(decades.back().second, "التسعينيات");
    std::set<std::u32string> written;
    // insert reports false for a form already in the set, so a repeated form fails with its text
    // shown.
    for (const auto& [form, spoken] : decades)
        EXPECT_TRUE(written.insert(form).second) << to_utf8(form);
    for (const std::u32string missing : {U"1600s", U"1610s", U"1700s", U"1710s"})
        EXPECT_EQ(written.count(missing), 0u);
}

// The symbol set reads the same rows without the comment rule, so "#"
// is a member while the spoken table has no row for it.
TEST(ArabicElectronic, KnowTwelveSymbolsAndSpeakElevenOfThem)
{
    const std::array<bool, 128>& symbols = ar_electronic_symbol_set();
    // Twelve members and the twelve characters tested next make the set exact, with nothing else
    // in it.
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), true), 12);
    // The array has one slot for each ASCII code. The cast keeps a char from becoming a negative
    // index where char is signed.
    for (const char c : std::string("@./-_:+?=&#~"))
        EXPECT_TRUE(symbols[static_cast<unsigned char>(c)]) << c;
    for (const char c : std::string("a0 %*\""))
        EXPECT_FALSE(symbols[static_cast<unsigned char>(c)]) << c;
    EXPECT_EQ(word_table_get(ar_electronic_symbol_table(), "#").next(), nullptr);
    ASSERT_NE(word_table_get(ar_electronic_symbol_table(), "~").next(), nullptr);
}

TEST(ArabicElectronic, SpellSuffixesSymbolsAndDigitsAsWords)
{
    // Digits are spoken singly, so "80" becomes eight and zero, while runs of letters stay as
    // written. One character without a spoken name leaves the whole text untouched, as "ab#c" and
    // "x y" show.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.2.3.4:80/a", "واحد نقطة اثنان نقطة ثلاثة نقطة أربعة نقطتان ثمانية صفر شرطة مائلة a"},
        {"mail.sa", "mail نقطة إس إيه"},
        // A suffix is spoken only where the host ends after it.
        {"a.co.uk", "a نقطة co نقطة يو كيه"},
        {"a.com:8", "a نقطة كوم نقطتان ثمانية"},
        {"ab#c", "ab#c"},
        {"x y", "x y"},
        {"..", "نقطة نقطة"},
        {"", ""},
    };
    for (const auto& [text, spoken] : cases)
        EXPECT_EQ(ar_electronic_spell(text), spoken) << text;
}

TEST(ArabicSerial, SpeakShortNumbersAsWordsAndLongOnesDigitByDigit)
{
    // Up to three digits are read as one number, with a leading plus dropped. A leading zero or a
    // fourth digit switches to digit by digit, so "05" keeps its zero. Empty text is spoken as
    // zero, not refused.
    const std::vector<std::pair<std::string, std::string>> numbers{
        {"", "صفر"}, {"7", "سبعة"}, {"+12", "اثنا عشر"}, {"999", "تسع مئة وتسعة وتسعون"},
        {"05", "صفر خمسة"}, {"2024", "اثنان صفر اثنان أربعة"},
    };
    for (const auto& [digits, spoken] : numbers)
        EXPECT_EQ(ar_serial_number_words(digits), spoken) << digits;
    // One to three letters are spelled by name in either case; four letters, or a digit among
    // them, come back unchanged.
    const std::vector<std::pair<std::string, std::string>> letters{
        {"b", "بي"}, {"MP", "إم بي"}, {"xyz", "إكس واي زد"}, {"abcd", "abcd"}, {"a1", "a1"},
    };
    for (const auto& [written, spoken] : letters)
        EXPECT_EQ(ar_serial_letter_words(written), spoken) << written;
}

TEST(ArabicRanges, ReadAmountsWithTheirScaleLetter)
{
    // Outer spaces and a leading plus are ignored, and the letter multiplies: "+3m" is 3 times
    // 1'000'000.
    EXPECT_EQ(ar_range_amount_value(" 20 "), 20u);
    EXPECT_EQ(ar_range_amount_value("10K"), 10'000u);
    EXPECT_EQ(ar_range_amount_value("+3m"), 3'000'000u);
    EXPECT_EQ(ar_range_amount_value("2b"), 2'000'000'000u);
    // A scale letter needs digits before it, and a decimal point, an unknown letter or a currency
    // sign refuses the amount.
    for (const char* bad : {"", "K", "1.5", "12x", "$5"})
        EXPECT_FALSE(ar_range_amount_value(bad).has_value()) << bad;
}

TEST(ArabicTelephone, SpeakOnlyTheDigits)
{
    EXPECT_EQ(ar_digit_words("050-12"), "صفر خمسة صفر واحد اثنان");
    // With no digit in the text the result is an empty string, not a failure.
    EXPECT_EQ(ar_digit_words("+ -"), "");
}

// The plain word ends at the whitespace after it from every start inside
// its run in a walk over the text; a text of the same length in the same
// place, led by a space, ends its words at its own whitespace, not where
// the text before kept its run's end.
TEST(ArabicWordTagger, EndsAtItsOwnWhitespaceInAWalkAndInTheNextText)
{
    const auto ends_in_walk = [](const std::u32string& chars) {
        std::vector<std::uint32_t> ends;
        // The starts are asked in ascending order from 0, since the case under test is a run's end
        // kept from one start to the next.
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> out;
            // A new tagger is made for each start, so an end remembered between starts cannot live
            // in the tagger object.
            ArWordTagger().propose(chars, pos, out);
            // Zero stands for no candidate; it cannot be confused with a real end, which lies past
            // its start.
            ends.push_back(out.empty() ? 0 : out.back().end);
        }
        return ends;
    };
    std::u32string chars = U"ab.cd.e";
    EXPECT_EQ(ends_in_walk(chars), (std::vector<std::uint32_t>{7, 7, 7, 7, 7, 7, 7}));
    // Assigned to the same string and equally long, so address and length do not tell the two
    // texts apart. A stale end would give 7 at position 1, where the word "b" ends at 2.
    chars = U" b c.de";
    EXPECT_EQ(ends_in_walk(chars), (std::vector<std::uint32_t>{0, 2, 0, 7, 7, 7, 7}));
}

} // namespace
} // namespace tavro::normaliser::ar
