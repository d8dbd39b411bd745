// The Gujarati pieces the golden tables reach only indirectly: every
// reading of the number speller with its weight (and the same weights with
// no words while proposing), the table lookups and indexes, the rows of each
// table, the street reading of long addresses, and proposing against
// rendering on random sentences.

#include "harness/table_file.h"
#include "lang/gu/embedded_tables.h"
#include "lang/gu/gujarati.h"
#include "lang/gu/gu_language.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/written_candidates.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <random>

namespace tavro::normaliser::gu {
namespace {

using Readings = std::vector<std::pair<std::string, std::int64_t>>;

// Keeps the speller's own order and its duplicates, so an expectation fails on a reordered or
// repeated reading as well as on a wrong one. "105" shows why: the same words come back twice,
// with weights 0 and -100000.
Readings listed(const GuReadings& readings)
{
    Readings out;
    for (const GuReading& r : readings)
        out.emplace_back(r.words, r.weight);
    return out;
}

// The same list with every text empty, as proposing sees it.
Readings without_words(Readings readings)
{
    // The list came in by value, so clearing here leaves the caller's expectation with its words.
    // Weights, count and order stay as they were.
    for (auto& reading : readings)
        reading.first.clear();
    return readings;
}

// Both lists are exact: an empty one demands that nothing is read, not that the case is left
// unchecked.
struct SpellerCase {
    std::string written;
    Readings cardinal;     // gu_cardinal_readings
    Readings number_extra; // what gu_number_readings adds after them
};

TEST(GujaratiSpeller, ListsEveryReadingWithItsWeightInBothModes)
{
    // Shared by the plain "100000" row and by the two grouped spellings below. The list is not
    // sorted by weight (-200000 stands before -300000), so the order the speller builds its
    // readings in is part of what is checked.
    const Readings lakh{{"એક લાખ", -500000},
                        {"એક લાખ શૂન્ય હજાર", -400000},
                        {"એક લાખ શૂન્ય હજાર શૂન્ય", -200000},
                        {"એક લાખ શૂન્ય", -300000}};
    // The rows sit at the limits of the speller. ASCII and Gujarati digits may not be mixed
    // ("1૫"), thirteen digits are read and fourteen are not. One leading zero is dropped from "05"
    // and "01234" but gives "0123" no cardinal reading. The extra digit-by-digit reading costs
    // 500000, far above the cardinal ones.
    const std::vector<SpellerCase> cases{
        {"0", {{"શૂન્ય", 0}}, {{"શૂન્ય", 500000}}},
        {"15", {{"પંદર", -100000}}, {}},
        {"૧૫", {{"પંદર", -100000}}, {}},
        {"1૫", {}, {}},
        {"05", {{"પાંચ", -100000}}, {{"શૂન્ય પાંચ", 500000}}},
        {"100", {{"એક સો", -200000}, {"એક સો શૂન્ય", 0}}, {}},
        {"105", {{"એક સો પાંચ", 0}, {"એક સો પાંચ", -100000}}, {}},
        {"110", {{"એક સો દસ", 0}}, {}},
        {"1000", {{"એક હજાર", -300000}, {"એક હજાર શૂન્ય", -100000}}, {}},
        {"1005", {{"એક હજાર પાંચ", -100000}, {"એક હજાર પાંચ", -200000}}, {}},
        {"1050", {{"એક હજાર પચાસ", -100000}}, {}},
        {"1500", {{"એક હજાર પાંચ સો", -200000}, {"એક હજાર પાંચ સો શૂન્ય", 0}}, {}},
        {"12345", {{"બાર હજાર ત્રણ સો પિસ્તાલીસ", -100000}}, {}},
        {"100000", lakh, {}},
        {"999999999", {{"નવાણું કરોડ નવાણું લાખ નવાણું હજાર નવ સો નવાણું", -300000}}, {}},
        {"1234567890123",
         {{"બાર ખરબ ચોત્રીસ અબજ છપ્પન કરોડ અઠ્યોતેર લાખ નેવું હજાર એક સો તેવીસ", -500000}},
         {}},
        {"12345678901234", {}, {}},
        {"0123", {}, {{"શૂન્ય એક બે ત્રણ", 500000}}},
        {"01234", {{"એક હજાર બે સો ચોત્રીસ", -100000}}, {{"શૂન્ય એક બે ત્રણ ચાર", 500000}}},
        {"", {}, {}},
        {"12a", {}, {}},
    };
    for (const SpellerCase& c : cases) {
        EXPECT_EQ(listed(gu_cardinal_readings(c.written, true)), c.cardinal) << c.written;
        // Asking for no words must change nothing but the words. A reading dropped, added or
        // weighed differently here would make proposing and rendering disagree about what was
        // found.
        EXPECT_EQ(listed(gu_cardinal_readings(c.written, false)), without_words(c.cardinal)) << c.written;
        // The extras go after the cardinal readings, never between them: "05" must list -100000
        // first and 500000 second.
        Readings number = c.cardinal;
        number.insert(number.end(), c.number_extra.begin(), c.number_extra.end());
        EXPECT_EQ(listed(gu_number_readings(c.written, true)), number) << c.written;
        EXPECT_EQ(listed(gu_number_readings(c.written, false)), without_words(number)) << c.written;
    }
    // Grouped the Indian and the Western way alike; other groupings read not.
    for (std::string_view grouped : {"1,00,000", "100,000"})
        EXPECT_EQ(listed(gu_number_readings(grouped, true)), lakh) << grouped;
    // "123,45,678" mixes the two systems, a first group of three followed by one of two, and fits
    // neither. The others have a last group that is not three digits long, or an empty group.
    for (std::string_view refused : {"123,45,678", "1,2", "1,2345", ",123", "1,,234"})
        EXPECT_TRUE(gu_number_readings(refused, true).empty()) << refused;
    EXPECT_EQ(gu_spell_digits("૧૨", true), "એક બે");
    // An empty string and no value are different answers. The empty string says the digits can be
    // read but no words were asked for; no value, as for "1a", says the span is refused.
    EXPECT_EQ(gu_spell_digits("12", false), "");
    EXPECT_EQ(gu_spell_digits("1a", true), std::nullopt);
}

TEST(GujaratiSpeller, ReadsDecimalsAndDigitGroups)
{
    // Digits after the point are spoken one by one, so the final zero of "2.50" is heard and must
    // not be trimmed.
    EXPECT_EQ(listed(gu_read_decimal("2.50", true)), (Readings{{"બે દશાંશ પાંચ શૂન્ય", 0}}));
    EXPECT_EQ(listed(gu_read_decimal("૨.૫", true)), (Readings{{"બે દશાંશ પાંચ", 0}}));
    // A span without a point falls back to the cardinal reading and keeps its weight of -100000,
    // where a real decimal weighs 0.
    EXPECT_EQ(listed(gu_read_decimal("12", true)), (Readings{{"બાર", -100000}}));
    for (std::string_view none : {"2.", "2.5a", ".5"})
        EXPECT_TRUE(gu_read_decimal(none, true).empty()) << none;
    EXPECT_EQ(listed(gu_digit_group_readings("1234", true)), (Readings{{"એક બે ત્રણ ચાર", 0}}));
    EXPECT_EQ(listed(gu_digit_group_readings("૧૨૩૪", true)), (Readings{{"એક બે ત્રણ ચાર", 0}}));
    EXPECT_TRUE(gu_digit_group_readings("12a4", true).empty());
    // Four digits are spelled one at a time, but three are spoken as one number, so the length of
    // the group picks the form.
    EXPECT_EQ(listed(gu_digit_group_readings("123", true)), (Readings{{"એક સો તેવીસ", 0}}));
}

// These counts are exact, so a row added to or removed from a table has to be matched by a change
// here.
TEST(GujaratiTables, HoldTheirRows)
{
    EXPECT_EQ(gu_two_digit_words().size(), 200u);
    for (std::string_view word : gu_two_digit_words())
        EXPECT_FALSE(word.empty());
    const std::vector<std::pair<const GuTable*, std::size_t>> counts{
        {&gu_currency_names(), 78},     {&gu_currency_names_singular(), 78}, {&gu_per_unit_suffixes(), 32},
        {&gu_abbreviations(), 43},      {&gu_ordinal_words(), 75},           {&gu_fraction_words(), 54},
        {&gu_next_number_words(), 198}, {&gu_minute_words(), 190},           {&gu_hour_words(), 85},
        {&gu_day_numbers(), 124},       {&gu_month_numbers(), 45},           {&gu_month_forms(), 32},
        {&gu_era_words(), 11},          {&gu_minor_currency_names(), 59},    {&gu_roman_cardinals(), 37},
        {&gu_roman_ordinals(), 40},     {&gu_time_zones(), 17},              {&gu_letter_names(), 26},
        {&gu_electronic_symbol_names(), 36}, {&gu_file_extensions(), 25},    {&gu_city_names(), 33},
        {&gu_state_names(), 21},        {&gu_street_word_list(), 23},        {&gu_prefix_signs(), 11},
    };
    // The tables carry no name in this list, so the key of the first row identifies the one that
    // fails.
    for (const auto& [table, rows] : counts)
        EXPECT_EQ(table->rows().size(), rows) << table->rows().front().first;
    // This table is counted from its embedded text. If no embedded table bears the name, the count
    // stays 0 and the check below fails instead of passing unnoticed.
    std::size_t units = 0;
    for (const auto& [name, text] : tables::embedded_tables)
        if (name == std::string_view("measure_units"))
            units = read_tsv_rows(text()).size();
    EXPECT_EQ(units, 112u);
}

TEST(GujaratiTables, WriteEveryFormInNormalFormC)
{
    // Comparing with an empty list, not testing for emptiness, makes a failure print the offending
    // lines.
    EXPECT_EQ(harness::lines_not_in_nfc(tables::embedded_tables), std::vector<std::string>{});
}

// Copies a bucket into a vector so that it can be compared and printed as a whole, order and
// duplicates included. The copied views still point at the characters the index refers to.
std::vector<std::string_view> bucket(const GuWordIndex& index, char32_t c)
{
    const auto words = index.bucket(c);
    return {words.begin(), words.end()};
}

TEST(GujaratiTables, AnswerLookupsAndIndexesInTableOrder)
{
    // Lookups match the whole written form exactly. "7th" has a row and "7મો" has none, although
    // both follow a plausible pattern, so nothing is derived at lookup time.
    EXPECT_EQ(gu_ordinal_words().find("૬ઠો"), "છઠ્ઠો");
    EXPECT_EQ(gu_ordinal_words().find("7th"), "સાતમો");
    EXPECT_EQ(gu_ordinal_words().find("7મો"), std::nullopt);
    EXPECT_EQ(gu_fraction_words().find("⅒"), "એક દશાંશ");
    EXPECT_EQ(gu_next_number_words().find("૯૯"), "એક સો");
    // The successor table has no row for zero, for a leading zero or for 100; its last step is
    // from 99 to one hundred.
    for (std::string_view none : {"0", "05", "100"})
        EXPECT_EQ(gu_next_number_words().find(none), std::nullopt);
    EXPECT_EQ(gu_minute_words().find("07"), "સાત");
    EXPECT_EQ(gu_minute_words().find("૦૭"), "સાત");
    EXPECT_EQ(gu_hour_words().find("25"), std::nullopt);
    EXPECT_EQ(gu_day_numbers().find("૦૩૧"), "એકત્રીસ");
    EXPECT_EQ(gu_day_numbers().find("32"), std::nullopt);
    // Names, short names and month numbers share one lookup, in both digit scripts and with or
    // without a leading zero.
    for (std::string_view august : {"ઑગ.", "ઓગસ્ટ", "8", "08", "૮", "૦૮"})
        EXPECT_EQ(gu_month_name(august), "ઑગસ્ટ") << august;
    EXPECT_EQ(gu_month_name("જાન."), std::nullopt);
    EXPECT_EQ(gu_latin_letter_name(U'W'), "ડબલ્યુ");
    EXPECT_EQ(gu_latin_letter_name(U'w'), std::nullopt);
    EXPECT_TRUE(gu_is_letter(U'ક'));
    EXPECT_TRUE(gu_is_letter(U'૱'));
    // Lying inside the Gujarati block is not enough: the first four are unassigned code points
    // there, while the rupee sign above does count as a letter.
    for (char32_t no : {U'\u0A84', U'\u0A8E', U'\u0AD1', U'\u0AF2', U'a', U'1'})
        EXPECT_FALSE(gu_is_letter(no)) << static_cast<std::uint32_t>(no);
    EXPECT_EQ(bucket(gu_abbreviation_index(), U'M'),
              (std::vector<std::string_view>{"Mr.", "Mr", "Mrs.", "Mrs", "Miss", "Ms.", "Ms"}));
    // The name is expected twice, so the index must not remove duplicates.
    EXPECT_EQ(bucket(gu_place_names_by_initial(), U'દ'), (std::vector<std::string_view>{"દિલ્હી", "દિલ્હી"}));
    std::vector<std::string_view> metres;
    // Units are filed under their last character, which is why "km" and "dam" are found under "m".
    // The two micro forms look alike but begin with different code points, and both need a row.
    for (const auto& [written, spoken] : gu_measure_units().bucket(U'm'))
        metres.push_back(written);
    EXPECT_EQ(metres, (std::vector<std::string_view>{"m", "cm", "mm", "km", "dm", "dam", "nm", "µm", "μm"}));
    EXPECT_EQ(gu_measure_units().bucket(U'²').size(), 8u);
    std::vector<std::string_view> hours;
    for (const auto& [written, spoken] : gu_time_units().bucket(U'r'))
        hours.push_back(written);
    EXPECT_EQ(hours, (std::vector<std::string_view>{"hr", "yr"}));
    EXPECT_EQ(gu_currency_last_index().bucket(U'$').size(), 22u);
    EXPECT_TRUE(gu_symbol_in_context(U'-', ctx_chem));
    EXPECT_FALSE(gu_symbol_in_context(U'/', ctx_email));
    EXPECT_TRUE(char_set_contains(gu_money_chars(), U'n'));
    EXPECT_FALSE(char_set_contains(gu_money_chars(), U'5'));
}

TEST(GujaratiText, SplitsSignsAndMatchesPinCodes)
{
    // The space after "~" is swallowed while the one after "-" stays in the rest, so callers
    // cannot assume a trimmed remainder. A lone minus leaves an empty rest, and text without a
    // sign comes back whole with an empty field.
    const std::vector<std::tuple<std::string_view, std::string_view, std::string_view>> signs{
        {"~ 5", "5", "negative: \"આશરે\" "},
        {"±2", "2", "negative: \"વત્તા કે ઓછા\" "},
        {"- 5", " 5", "negative: \"true\" "},
        {"\u2212", "", "negative: \"true\" "},
        {"5", "5", ""},
    };
    for (const auto& [text, rest, field] : signs) {
        const GuSignSplit split = gu_split_sign_prefix(text);
        EXPECT_EQ(split.rest, rest) << text;
        EXPECT_EQ(split.field, field) << text;
    }
    const std::string city = "સુરત";
    // The result is the byte offset where the pin code ends: the city's bytes, two for the comma
    // and space, and six digits make size + 8.
    EXPECT_EQ(gu_match_keyword_pin(city + ", 395003", city), city.size() + 8);
    EXPECT_EQ(gu_match_keyword_pin(city + "395003", city), city.size() + 6);
    // Matching stops after six digits: one space and six digits give size + 7, and the seventh
    // digit is left to whoever looks at what follows.
    EXPECT_EQ(gu_match_keyword_pin(city + " 3950031", city), city.size() + 7);
    for (const std::string& no : {city + " 39500", city + " ", city})
        EXPECT_EQ(gu_match_keyword_pin(no, city), std::nullopt) << no;
    EXPECT_EQ(gu_trim_leading_separators(" ।, 12"), "12");
    EXPECT_EQ(gu_trim_leading_separators(" , "), "");
    const std::string street = "શેરી";
    // The keyword is found although more letters follow it directly, and both returned numbers
    // equal its length in bytes, not in characters.
    EXPECT_EQ(gu_find_street_keyword(street + "નં 5"), std::make_pair(street.size(), street.size()));
}

// Runs one reader into a sink of its own. With text false the reader goes through the same steps
// as while proposing, so calling this twice on one span compares the two modes.
std::vector<GuToken> tokens_of(void (*reader)(std::string_view, GuSink&), std::string_view span, bool text)
{
    std::vector<GuToken> tokens;
    GuSink sink(tokens, text);
    reader(span, sink);
    return tokens;
}

// Fits the address reader, which takes extra arguments, to the plain signature tokens_of expects.
// The street flag is worked out from the span itself, as the readings depend on it.
void address_reader(std::string_view span, GuSink& out)
{
    gu_address_measure_candidates(span, out, true, gu_find_street_keyword(span).has_value(), false);
}

// The street reading is a shortest path: a long address word costs a line
// and keeps the cheapest reading first in byte order.
TEST(GujaratiAddress, ReadsTheCheapestStreetReadingWithoutTryingEverySplit)
{
    const auto street = tokens_of(address_reader, "GIDC રોડ", true);
    ASSERT_FALSE(street.empty());
    EXPECT_EQ(street[0].text,
              "measure { units: \"address\" cardinal { integer: \"GI DC  રોડ\" } preserve_order: true }")
        << "the space is a piece of its own and the next piece joins with one more";
    EXPECT_EQ(street[0].weight, 1100000 + 100000);
    std::string long_word;
    // Forty letters have 39 gaps, each of which could be a split or not, so trying all 2^39 splits
    // would never finish. A single token at the end shows that just the cheapest path is kept.
    for (int i = 0; i < 40; ++i)
        long_word += "ક";
    const auto long_street = tokens_of(address_reader, long_word + " શેરી", true);
    ASSERT_EQ(long_street.size(), 1u);
    EXPECT_EQ(long_street[0].weight, 1100000 + 200000);
    EXPECT_EQ(tokens_of(address_reader, "12/3 શેરી", true).size(), 0u);
    const auto probe = tokens_of(address_reader, "12 શેરી", false);
    const auto render = tokens_of(address_reader, "12 શેરી", true);
    ASSERT_EQ(probe.size(), render.size());
    for (std::size_t i = 0; i < probe.size(); ++i)
        EXPECT_EQ(probe[i].weight, render[i].weight);
    EXPECT_EQ(render.at(0).text, "measure { units: \"address\" cardinal { integer: \"બાર  શેરી\" } preserve_order: true }");
}

// Readings the tagger's gates leave to other readers still come from the
// readers themselves, with the same weights while proposing.
TEST(GujaratiReaders, GiveTheSameCandidatesWithAndWithoutText)
{
    // The list includes "15/ઑગ/1947", which gives no candidate at all; for that row the check is
    // that both modes agree on nothing.
    const std::vector<std::pair<void (*)(std::string_view, GuSink&), std::string_view>> spans{
        {gu_date_candidates, "8 1947"},   {gu_date_candidates, "15 8"},         {gu_date_candidates, "15/ઑગ/1947"},
        {gu_read_time, "10:00"},          {gu_money_candidates, "₹1.50"},       {gu_numeric_candidates, "1 1/2"},
        {gu_roman_candidates, "અધ્યાય ભાગ IV"}, {gu_read_serial, "A/12/B"}, {gu_electronic_candidates, "a.b/c"},
    };
    for (const auto& [reader, span] : spans) {
        const auto probe = tokens_of(reader, span, false);
        const auto render = tokens_of(reader, span, true);
        // The sizes must agree before the loop indexes both lists by the same position, so this
        // one stops the test.
        ASSERT_EQ(probe.size(), render.size()) << span;
        for (std::size_t i = 0; i < probe.size(); ++i) {
            EXPECT_EQ(probe[i].weight, render[i].weight) << span;
            EXPECT_EQ(probe[i].order, render[i].order) << span;
            EXPECT_TRUE(probe[i].text.empty()) << span;
        }
    }
    const auto month_year = tokens_of(gu_date_candidates, "8 1947", true);
    ASSERT_EQ(month_year.size(), 1u);
    EXPECT_EQ(month_year[0].text, "date { month: \"ઑગસ્ટ\" year: \"એક હજાર નવ સો સુડતાલીસ\" }");
    EXPECT_EQ(month_year[0].weight, 900000);
    EXPECT_EQ(tokens_of(gu_date_candidates, "15 8", true).at(0).text, "date { day: \"પંદર\" month: \"ઑગસ્ટ\" }");
    EXPECT_TRUE(tokens_of(gu_date_candidates, "15/ઑગ/1947", true).empty());
    const auto clock = tokens_of(gu_read_time, "10:00", true);
    // A full hour has two readings, the first without its minutes and the second with a spoken
    // zero. The double space before the closing brace belongs to the token text.
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0].text, "time { hours: \"દસ\"  }");
    EXPECT_EQ(clock[1].text, "time { hours: \"દસ\" minutes: \"શૂન્ય\"  }");
    const auto chapter = tokens_of(gu_roman_candidates, "અધ્યાય ભાગ IV", true);
    ASSERT_EQ(chapter.size(), 1u);
    // The two section words are joined by a no-break space inside one field, and the numeral is
    // passed on as written.
    EXPECT_EQ(chapter[0].text, "roman { preserve_order: true key_cardinal: \"અધ્યાય\u00A0ભાગ\" integer: \"IV\" }");
    const auto code = tokens_of(gu_read_serial, "A/12/B", true);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code[0].text, "name: \"એ/બાર/બી\"");
}

TEST(GujaratiLanguage, IsTheGuRowOfTheRegistry)
{
    testing::expect_language_row(gu_language, {.code = "gu", .profile = 0, .taggers = 1, .span_matcher = true});
}

// Proposing builds no text and rendering builds the chosen reading's: on
// random sentences of the readers' shapes, every proposed candidate renders
// to a text the verbaliser or the plain-word reading accepts.
TEST(GujaratiTagger, RendersEveryCandidateItProposesOnRandomSentences)
{
    const std::vector<std::string> pieces{"₹", "5", ".", "50", " ", "10", ":", "30", "ઑગસ્ટ", "1947", "-", "/",
                                          "Dr.", "પટેલ", "શેરી", "x", "km", "IV", "મો", "A", "@", "a", "૧૨", ",",
                                          "લાખ", "+91", "ફોન", "s", "½", "~", "9876543210", "B"};
    // The engine yields the same numbers for the same seed, so a failing sentence comes back on
    // the next run. Changing the list of pieces changes which sentences are drawn.
    std::mt19937 random(75);
    for (int round = 0; round < 300; ++round)
        testing::expect_writes_what_it_proposes(gu_tagger(), to_code_points(testing::random_pieces(random, pieces, 8)));
}

} // namespace
} // namespace tavro::normaliser::gu
