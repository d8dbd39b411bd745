// The Punjabi readers one by one, on the cases their rules turn on: the word
// tables and their row counts, number words and their costs, table lookups,
// character tests, and every proposed reading written again. Whole
// sentences, weights and ranks are in the golden tables (sentences.tsv,
// readers.tsv, tokens.tsv).

#include "lang/pa/commerce.h"
#include "lang/pa/composite.h"
#include "lang/pa/date_time.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/pa_language.h"
#include "lang/pa/number_words.h"
#include "lang/pa/numeric.h"
#include "lang/pa/tables.h"
#include "tag/token_text.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include "support/proposals.h"
#include "support/reader_cases.h"
#include "support/written_candidates.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tavro::normaliser::pa {
namespace {

// Counts the rows left after parsing, not the lines of the text.
std::size_t registry_rows(std::string_view text)
{
    // With comment handling on, a row whose key is # could be taken for a comment and go
    // uncounted. The symbols and electronic_symbols tables both hold such a row.
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    return read_tsv_rows(text, options).size();
}

// The check runs from the embedded tables to the recorded counts. A new table without a count
// stops the test, but a count whose table is gone goes unnoticed. Adding or removing a row in any
// table means changing its number here too.
TEST(PunjabiTables, HoldTheRowsTheirDescriptionsGive)
{
    const std::map<std::string_view, std::size_t> rows{
        {"abbreviations", 32},       {"roman_numerals", 55},   {"roman_ordinals", 36}, {"ordinal_suffixes", 12},
        {"ordinals", 900},           {"latin_letters", 26},    {"powers", 4},          {"symbols", 4},
        {"gurmukhi_chars", 117},     {"domain_endings", 27},   {"file_extensions", 34}, {"electronic_symbols", 36},
        {"subscript_digits", 10},    {"url_prefixes", 5},      {"day_numbers", 80},    {"day_words", 187},
        {"month_numbers", 42},       {"month_names", 12},      {"month_abbreviations", 12}, {"hours", 70},
        {"minutes", 140},            {"minor_currencies", 18}, {"fractions", 18},      {"next_numbers", 198},
        {"currencies", 49},          {"magnitudes", 16},       {"units", 99},          {"two_digit_words", 90},
        {"eras", 6},                 {"zones", 15},            {"electronic_classes", 16},
    };
    for (const auto& table : tables::embedded_tables) {
        const auto expected = rows.find(table.name);
        // Has to be an ASSERT, because the next check dereferences the iterator.
        ASSERT_NE(expected, rows.end()) << table.name << " has no recorded row count";
        EXPECT_EQ(registry_rows(table.text()), expected->second) << table.name;
        EXPECT_EQ(table.text().back(), '\n') << table.name;
    }
    // The registry size is pinned separately from the map above, which has 31 entries. The two
    // numbers need not move together.
    EXPECT_EQ(pa_registry_texts().size(), 25u);
}

TEST(PunjabiTables, LookUpByTableAndKeepHashRows)
{
    // The same key gives different words by table: 5 is the cardinal in minutes, the ordinal in
    // ordinals, and the word for six in next_numbers. That last table maps a number to the one
    // after it, so 99 gives one hundred.
    EXPECT_EQ(pa_lookup_word(table::minutes(), "5"), "ਪੰਜ");
    EXPECT_EQ(pa_lookup_word(table::ordinals(), "5"), "ਪੰਜਵਾਂ");
    EXPECT_EQ(pa_lookup_word(table::next_numbers(), "5"), "ਛੇ");
    EXPECT_EQ(pa_lookup_word(table::next_numbers(), "੯੯"), "ਇੱਕ ਸੌ");
    EXPECT_EQ(pa_lookup_word(table::symbols(), "#"), "ਹੈਸ਼") << "a row, not a comment";
    EXPECT_EQ(pa_lookup_word(table::electronic_symbols(), "#"), "ਹੈਸ਼");
    EXPECT_EQ(pa_lookup_word(table::domain_endings(), "com"), "com") << "a one-column row is its own value";
    // Some ordinal keys carry their ending, in Gurmukhi or Latin letters. The key is matched as
    // written, so 21th is found although English writes 21st.
    EXPECT_EQ(pa_lookup_word(table::ordinals(), "11ਵਾਂ"), "ਗਿਆਰ੍ਹਵਾਂ");
    EXPECT_EQ(pa_lookup_word(table::ordinals(), "100ਵਾਂ"), "ਇੱਕ ਸੌਵਾਂ");
    EXPECT_EQ(pa_lookup_word(table::ordinals(), "21th"), "ਇੱਕੀਵਾਂ");
    EXPECT_EQ(pa_lookup_word(table::day_words(), "2ਵਾਂ"), "ਦੋਵਾਂ");
    EXPECT_FALSE(pa_lookup_word(table::minutes(), "60"));
}

TEST(PunjabiTables, TextsOutsideTheRegistryAreReadPerThread)
{
    // The key 5 appears twice and the row for a has three columns. The lookup has to return the
    // first row for a repeated key, and the second column as the value whatever follows it.
    const std::string_view first_wins = "5\tx\n5\ty\na\tb\tc\n";
    EXPECT_EQ(pa_lookup_word(first_wins, "5"), "x");
    EXPECT_EQ(pa_lookup_word(first_wins, "a"), "b");
    // The small-number table is a second way to look up the same text, so it has to settle the
    // repeated key the same way.
    const SmallNumberTable small = pa_build_small_number_table(first_wins);
    EXPECT_EQ(pa_small_number_lookup(small, "5"), "x");
    EXPECT_FALSE(pa_small_number_lookup(small, "੦5")) << "a slot of its own";
    // Three digits are too long for a key. For shorter numbers, both a leading zero and the script
    // are part of the key, so 5, 05 and their Gurmukhi forms do not share a slot.
    EXPECT_FALSE(pa_small_number_key("123"));
    EXPECT_NE(pa_small_number_key("5"), pa_small_number_key("05"));
    EXPECT_NE(pa_small_number_key("5"), pa_small_number_key("੫"));
    EXPECT_NE(pa_small_number_key("੫"), pa_small_number_key("੦੫"));
}

TEST(PunjabiTables, PrefixKeySetsMatchKeysAndTheirBeginnings)
{
    // A text matches in two ways: it is the beginning of some key, or some key is the beginning of
    // it. The empty text begins every key and so matches, while a letter that starts neither key
    // does not.
    const PrefixKeySets sets = pa_build_prefix_key_sets({"ਜਨਵਰੀ\tx\nਜਨ\ty\n"});
    EXPECT_TRUE(pa_prefix_key_match(sets, ""));
    EXPECT_TRUE(pa_prefix_key_match(sets, "ਜ"));
    EXPECT_TRUE(pa_prefix_key_match(sets, "ਜਨਵਰੀ15")) << "a key ends inside the text";
    EXPECT_FALSE(pa_prefix_key_match(sets, "ਫ"));
    // The second argument is the position where the magnitude must end. Nothing can end at 0,
    // while k ends at 2, just after the last character of 5k.
    EXPECT_TRUE(pa_magnitudes_ending_at("5k", 0).empty());
    ASSERT_EQ(pa_magnitudes_ending_at("5k", 2).size(), 1u);
    EXPECT_EQ(pa_magnitudes_ending_at("5k", 2).front().spoken, "ਹਜ਼ਾਰ");
}

TEST(PunjabiTables, AffixTablesIndexTheirWrittenForms)
{
    // The numbers below are positions in the currency table, so inserting or moving a row shifts
    // them even when the lookup itself still works.
    const AffixTable& currencies = pa_currency_table();
    EXPECT_EQ(currencies.entries[6].written, "$");
    EXPECT_EQ(currencies.by_last.at(U'$'), (std::vector<std::size_t>{6, 8, 20, 21, 23, 25}));
    EXPECT_EQ(currencies.by_first.at(U'R'), (std::vector<std::size_t>{3, 4, 23, 26}));
    // Entry 6, the bare $, is not returned here, although by_last lists it under $ and the sign
    // stands inside the text.
    EXPECT_EQ(pa_currency_entries_around("US$5"), (std::vector<std::size_t>{7, 8, 34}));
    EXPECT_EQ(pa_magnitude_entries_ending("5k", 2), (std::vector<std::size_t>{8}));
    // Units are grouped by their last character, and the order inside a group is pinned as well.
    // The last two spellings look alike but begin with different characters, the micro sign and
    // the Greek letter mu.
    std::vector<std::string_view> m_units;
    for (const AffixEntry& unit : pa_unit_table().at(U'm'))
        m_units.push_back(unit.written);
    EXPECT_EQ(m_units, (std::vector<std::string_view>{"m", "cm", "mm", "km", "µm", "μm"}));
    // The set holds the beginnings of units up to the whole unit, so a reader can extend a match
    // one character at a time. An inner piece such as /h is not a beginning and has to be absent.
    for (std::string_view prefix : {"k", "km", "km/", "km/h", "km/hr"})
        EXPECT_TRUE(pa_unit_prefixes().contains(prefix)) << prefix;
    EXPECT_FALSE(pa_unit_prefixes().contains("/h"));
    EXPECT_TRUE(pa_affix_can_start(currencies, U'ਰ'));
    EXPECT_FALSE(pa_affix_can_start(currencies, U'x'));
}

using testing::WeightedCase;

// Each case gives the written form, the words and the cost; where the words are nullopt the cost
// is not compared. Commas may group by lakh or by thousand, but the last group needs three digits,
// and grouping leaves the cost alone: 1000 and 1,000 both cost -300000. Among these rows 1005,
// 1000 and 100000 cost 100000 less for each zero. Leading zeros make 007 read digit by digit, at
// 500000.
TEST(PunjabiNumbers, SpellDigitsOnTheLakhScaleWithTheirCosts)
{
    const WeightedCase cases[] = {
        {"0", "ਸਿਫ਼ਰ", 0},
        {"007", "ਸਿਫ਼ਰ ਸਿਫ਼ਰ ਸੱਤ", 500000},
        {"00x", std::nullopt, 0},
        {"੧੨", "ਬਾਰਾਂ", -100000},
        {"1੨", std::nullopt, 0},
        {"1੨੩", "ਇੱਕ ਸੌ ਤੇਈ", 0},
        {"345", "ਤਿੰਨ ਸੌ ਪੰਤਾਲੀ", 0},
        {"1005", "ਇੱਕ ਹਜ਼ਾਰ ਪੰਜ", -200000},
        {"1000", "ਇੱਕ ਹਜ਼ਾਰ", -300000},
        {"1,000", "ਇੱਕ ਹਜ਼ਾਰ", -300000},
        {"100000", "ਇੱਕ ਲੱਖ", -500000},
        {"1,00,000", "ਇੱਕ ਲੱਖ", -500000},
        {"100,000", "ਇੱਕ ਲੱਖ", -500000},
        {"12345", "ਬਾਰਾਂ ਹਜ਼ਾਰ ਤਿੰਨ ਸੌ ਪੰਤਾਲੀ", -100000},
        {"1,00", std::nullopt, 0},
        {"1,0000", std::nullopt, 0},
        {",100", std::nullopt, 0},
        {"1,,000", std::nullopt, 0},
        {"9999999999999", "ਨੜ੍ਹਿੰਨਵੇ ਖਰਬ ਨੜ੍ਹਿੰਨਵੇ ਅਰਬ ਨੜ੍ਹਿੰਨਵੇ ਕਰੋੜ ਨੜ੍ਹਿੰਨਵੇ ਲੱਖ ਨੜ੍ਹਿੰਨਵੇ ਹਜ਼ਾਰ ਨੌਂ ਸੌ ਨੜ੍ਹਿੰਨਵੇ", -500000},
        {"10000000000000", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const WeightedCase& c : cases) {
        std::string words;
        const PaCost cost = pa_number_words(c.written, &words);
        // Stops the test before a missing cost could be dereferenced below.
        ASSERT_EQ(cost.has_value(), c.words.has_value()) << c.written;
        // Compares the optionals themselves, so a refusal must also be a refusal when no words are
        // asked for.
        EXPECT_EQ(pa_number_words(c.written, nullptr), cost) << c.written << ": the cost alone is the same";
        if (c.words) {
            EXPECT_EQ(words, *c.words) << c.written;
            EXPECT_EQ(*cost, c.weight) << c.written;
        }
    }
}

TEST(PunjabiNumbers, SignsAreStrippedWithTheirFields)
{
    // The field comes back as finished token text with its trailing space, ready to stand before
    // the next field, and is empty when there is no sign. The rest starts after the sign and any
    // one space that follows it.
    EXPECT_EQ(pa_split_sign("-5").field, "negative: \"true\" ");
    EXPECT_EQ(pa_split_sign("−5").rest, "5");
    EXPECT_EQ(pa_split_sign("± 5").rest, "5");
    EXPECT_EQ(pa_split_sign("± 5").field, "negative: \"pm\" ");
    EXPECT_EQ(pa_split_sign("~5").rest, "5");
    EXPECT_EQ(pa_split_sign("~ 5").field, "negative: \"approx\" ");
    EXPECT_EQ(pa_split_sign("5").field, "");
    // Reading digit by digit accepts mixed scripts, where pa_number_words refuses a two-digit
    // number such as 1੨.
    EXPECT_EQ(pa_read_digits("੧2"), "ਇੱਕ ਦੋ");
    EXPECT_FALSE(pa_read_digits(""));
}

TEST(PunjabiNumbers, OrdinalsAreReadThroughTheirTablesAndEndings)
{
    // A bare number and a bare ending are both refused, since an ordinal needs the two together.
    // Three digits with an ending are read, six are not.
    const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
        {"5ਵਾਂ", -300000}, {"21st", -200000}, {"123ਵਾਂ", 0}, {"5", std::nullopt},
        {"ਵਾਂ", std::nullopt}, {"1ਵਾਂ", -200000}, {"123456ਵਾਂ", std::nullopt},
    };
    for (const auto& [written, cost] : cases)
        EXPECT_EQ(pa_ordinal_words(written, nullptr), cost) << written;
    // The ending is joined to the last word of the number, not written as a word of its own.
    EXPECT_EQ(pa_written(pa_read_ordinal, "123ਵਾਂ"), "ordinal { integer: \"ਇੱਕ ਸੌ ਤੇਈਵਾਂ\" }");
    EXPECT_EQ(pa_written(pa_read_fraction, "-½"), "fraction { negative: \"true\" morphosyntactic_features: \"ਅੱਧਾ\" }");
    EXPECT_FALSE(pa_written(pa_read_fraction, "100¾")) << "the next-number table stops at 99";
    // Spaces around the slash must be on both sides: one before it alone is refused.
    EXPECT_FALSE(pa_written(pa_read_fraction, "3 /5"));
    EXPECT_EQ(pa_written(pa_read_fraction, "3 / 5"), "fraction { numerator: \"ਤਿੰਨ\" denominator: \"ਪੰਜ\" }");
}

TEST(PunjabiNumbers, CardinalChainsAllowOneSpaceAfterAnOperator)
{
    // An operator needs a number after it, and two spaces on either side of it break the chain.
    // Chains of three numbers joined by a minus are refused, also when a plus follows.
    EXPECT_FALSE(pa_written(pa_read_cardinal, "2+"));
    EXPECT_FALSE(pa_written(pa_read_cardinal, "2  + 3"));
    EXPECT_FALSE(pa_written(pa_read_cardinal, "2 +  3"));
    EXPECT_FALSE(pa_written(pa_read_cardinal, "1-2-3"));
    EXPECT_FALSE(pa_written(pa_read_cardinal, "5-3+2"));
    EXPECT_EQ(pa_written(pa_read_cardinal, "2 + 3"), "cardinal { integer: \"ਦੋ ਜੋੜ ਤਿੰਨ\" }");
    // The decimal reader leaves whole numbers alone and wants digits after the point.
    EXPECT_FALSE(pa_written(pa_read_decimal, "2."));
    EXPECT_FALSE(pa_written(pa_read_decimal, "7"));
    EXPECT_FALSE(pa_written(pa_read_decimal, "5 ਲੱਖ")) << "a space before the magnitude needs a point";
}

TEST(PunjabiDatesAndTimes, RefuseWhatTheirFormsDoNotHold)
{
    for (std::string_view text : {"2024.01.15", "1990-95", "15 ਜਨਵਰੀ ਈ.", "1905s", "10s", "2100s"})
        EXPECT_FALSE(pa_read_date(text, nullptr)) << text;
    // The round year is read in hundreds, as ten hundred and not one thousand, although 10s, 1905s
    // and 2100s are refused above.
    EXPECT_EQ(pa_written(pa_read_date, "1000s"), "date { era: \"ਦਸ ਸੌ ਦਾ ਦਹਾਕਾ\" }");
    EXPECT_EQ(pa_written(pa_read_date, "2024CE"), "date { year: \"ਦੋ ਹਜ਼ਾਰ ਚੌਵੀ\" era: \"ਈਸਵੀ\" }");
    // Refused here are hours that do not fit a twelve-hour clock with AM or PM, a zone placed
    // before AM, an hour in mixed scripts, a dangling hyphen, and a zone with no time.
    for (std::string_view text : {"13:30 PM", "0:30 AM", "10:30 IST AM", "1੦:30", "10:30-", "IST"})
        EXPECT_FALSE(pa_read_time(text, nullptr)) << text;
    // Seconds change the cost: 300000 without them, 0 with them.
    EXPECT_EQ(pa_read_time("12:30", nullptr), 300000);
    EXPECT_EQ(pa_read_time("12:30:15", nullptr), 0);
}

TEST(PunjabiMoney, RefusesAmountsItCannotReadWhole)
{
    for (std::string_view text : {"₹100-200", "$5/min", "$", "₹1.5x"})
        EXPECT_FALSE(pa_read_money(text, nullptr)) << text;
    EXPECT_EQ(pa_read_money("₹1", nullptr), -1000) << "the singular rupee";
    EXPECT_EQ(pa_read_money("1 ₹", nullptr), 0);
    EXPECT_EQ(pa_written(pa_read_money, "-$5"), "money { negative: \"true\" currency_maj: \"ਡਾਲਰ\" integer_part: \"ਪੰਜ\" }");
    // The comma does not group here, since two digits follow it. The amount is ten, not one
    // thousand, and the zero part after the comma is not written.
    EXPECT_EQ(pa_written(pa_read_money, "₹10,00"), "money { currency_maj: \"ਰੁਪਏ\" integer_part: \"ਦਸ\" }");
}

TEST(PunjabiCharacters, SeparateWordsAndBoundTokens)
{
    // The cast makes a failure print the code point as a number.
    for (char32_t c : {U'#', U'^', U'|', U'~', U'\u0A76', U'«', U'¿', U' ', U'\u00A0'})
        EXPECT_TRUE(pa_is_separator_char(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U'$', U'€', U'ਕ', U'੫', U'a'})
        EXPECT_FALSE(pa_is_separator_char(c)) << static_cast<std::uint32_t>(c);
    // The character passed is the last one of the text. Only the third argument differs between
    // these first two calls, and it alone turns the answer.
    EXPECT_TRUE(pa_ends_with_magnitude("5 ਲੱਖ", U'ਖ', true, false));
    EXPECT_FALSE(pa_ends_with_magnitude("5 ਲੱਖ", U'ਖ', false, false));
    EXPECT_TRUE(pa_ends_with_magnitude("5.", U'.', true, true));
    EXPECT_EQ(pa_digit_values("੧2"), (std::vector<unsigned>{1, 2}));
    EXPECT_FALSE(pa_digit_values("1a"));
}

// Written forms of every kind, their pieces and the characters that join
// them, to be put together at random.
constexpr std::string_view pieces[] = {
    "1",  "੨",   "0",  "25", "੧੨", "2024", ",",   ".",  ":",   "-",  "–",  "/",  " ",   "+",   "=",   "~",
    "±",  "½",   "¾",  "⅕",  "₹",  "$",   "€",   "₩",  "Rs",  "k",  "M",  "ਲੱਖ", "km", "kg",  "%",   "°C",
    "x",  "ਵਾਂ", "st", "ਜਾ", "ਜਨਵਰੀ", "ਜਨ", "BC", "PM", "a.m.", "IST", "(", ")",  "ਡਾ.", "No.", "U.", "IV",
    "ਅਧਿਆਇ", "ਸਦੀ", "^", "v", "A", "@", "a", "com", "www.", "₂", "H", "ਪਾਣੀ", "s", "'", "ਕ",
};

// Every reading the composite proposes is written again when chosen: the
// same reading decides and writes, so no chosen candidate is left without
// token text.
TEST(PunjabiComposite, WritesEveryReadingItProposes)
{
    // The fixed seed repeats the same texts from run to run. The distributions are not specified
    // exactly by the standard, so another library may build different ones.
    std::mt19937 random(76);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<std::size_t> length(1, 8);
    std::size_t rendered = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        rendered += testing::expect_writes_what_it_proposes(pa_tagger(), to_code_points(text));
    }
    // Keeps the test from passing because almost nothing was proposed.
    EXPECT_GT(rendered, 5000u);
}

TEST(PunjabiComposite, StartsOnlyAfterAWordBreak)
{
    // Positions count code points, vowel signs included: the 5 is at 1, the two words start at 3
    // and 8, the last letter is at 14 and % at 15.
    const CodePoints chars = to_code_points("ਕ5 ਪਾਣੀ ਪਾਣੀx ਕ%");
    std::vector<SpanCandidate> proposed;
    pa_tagger().propose(chars, 1, proposed);
    EXPECT_TRUE(proposed.empty()) << "after a letter";
    // The propose calls append, so the vector is cleared before each later call; here it is still
    // empty.
    pa_tagger().propose(chars, 3, proposed);
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].weight, pa_gurmukhi_word_weight);
    EXPECT_EQ(proposed[0].rank, pa_plain_word_code);
    proposed.clear();
    pa_tagger().propose(chars, 8, proposed);
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].weight, pa_plain_word_weight) << "one Latin letter";
    proposed.clear();
    pa_tagger().propose(chars, 14, proposed);
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].end, 15u) << "a word stops before %";
    // Rendering fills in the text of a candidate already proposed, so it takes the same characters
    // and start position.
    pa_tagger().render(chars, 14, proposed[0]);
    EXPECT_EQ(proposed[0].text, "name: \"ਕ\"");
}

TEST(PunjabiComposite, GatesDropWhatADigitRunCannotStart)
{
    // Each bit of the mask stands for one reader, and a clear bit drops it at this position. The
    // bit numbers are written out here, so they must follow any change in the order of the
    // readers. Bits 0, 8 and 12 are not checked.
    const auto mask = [](std::string_view text) { return pa_gate_mask(to_code_points(text), 0); };
    const auto has = [](std::uint16_t m, int bit) { return (m & (1u << bit)) != 0; };
    const std::uint16_t three = mask("੧੨੩");
    for (int bit : {2, 3, 5, 9, 10, 11})
        EXPECT_FALSE(has(three, bit)) << bit;
    for (int bit : {1, 4, 6, 7, 13})
        EXPECT_TRUE(has(three, bit)) << bit;
    // One character after the digits opens a gate: a colon sets bit 5 but not 10, and a point sets
    // 10. In the last case the gate has to look past the space to find the fraction.
    EXPECT_TRUE(has(mask("12:30"), 5));
    EXPECT_FALSE(has(mask("12:30"), 10));
    EXPECT_TRUE(has(mask("12.5"), 10));
    EXPECT_TRUE(has(mask("3 1/2"), 3));
}

// Where the plain words of a text end is worked out at its first position:
// a text of the same length in the same place, as the next paragraph may
// be, is not read by the words of the one before.
TEST(PunjabiComposite, KeepsNothingOfTheLastTextInTheSamePlace)
{
    // Both texts are thirteen code points long, which the case depends on: change one and the
    // other has to follow.
    const std::string_view next = "ਪਾਣੀ \"x\" 5 ਕ%";
    const auto walked = testing::rendered_offers_in_walk_after(pa_language(), "aaaaaaaaaaaaa", next);
    EXPECT_EQ(walked, testing::rendered_offers_in_walk(pa_language(), to_code_points(next)));
    // Without this, two walks that offered nothing would compare equal and prove nothing.
    EXPECT_FALSE(walked[0].empty());
}

} // namespace
} // namespace tavro::normaliser::pa
