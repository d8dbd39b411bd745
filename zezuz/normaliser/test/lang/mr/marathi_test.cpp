// The Marathi number words, the phrase index, the word tables and the plain
// word of a long run, each against the values they are meant for and the
// near misses they must refuse. Whole sentences and readings are in the
// golden tables (sentences.tsv, readers.tsv).

#include "harness/table_file.h"
#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/common/reading_sink.h"
#include "lang/mr/embedded_tables.h"
#include "lang/mr/mr_language.h"
#include "lang/mr/numbers.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::mr {
namespace {

// One worked case: the number as written, the exact words expected, and the score the speller must
// give. Scores are signed, so "1000" at -300000 and "05" at 500000 lie on opposite sides of zero.
struct Worked {
    std::string digits;
    std::string words;
    std::int64_t score;
};

const std::vector<Worked>& worked_cardinals()
{
    // The odd rows carry the rules. "05" is read digit by digit at 500000, though longer texts
    // with a leading zero are refused below. "1०5" mixes the two scripts and still reads as 105.
    // The word for 74 holds an invisible joiner, written as an escape so that an editor cannot
    // drop it unseen.
    static const std::vector<Worked> cases{
        {"0", "शून्य", 0},
        {"5", "पाच", 0},
        {"05", "शून्य पाच", 500000},
        {"10", "दहा", -100000},
        {"25", "पंचवीस", -100000},
        {"100", "शंभर", 0},
        {"101", "एकशे एक", -100000},
        {"110", "एकशे दहा", 0},
        {"200", "दोनशे", -200000},
        {"205", "दोनशे पाच", -100000},
        {"250", "दोनशे पन्नास", 0},
        {"1000", "एक हजार", -300000},
        {"1005", "एक हजार पाच", -200000},
        {"1050", "एक हजार पन्नास", -100000},
        {"1100", "एक हजार शंभर", 0},
        {"1500", "एक हजार पाचशे", -200000},
        {"1234", "एक हजार दोनशे चौतीस", 0},
        {"10000", "दहा हजार", -400000},
        {"100000", "एक लाख", -500000},
        {"105000", "एक लाख पाच हजार", -400000},
        {"1234567", "बारा लाख चौतीस हजार पाचशे सदुसष्ट", -200000},
        {"10000000", "एक कोटी", -700000},
        {"1000000000", "एक अब्ज", -900000},
        {"100000000000", "एक खर्व", -1100000},
        {"1234567890123",
         "बारा खर्व चौतीस अब्ज छप्पन्न कोटी अठ्ठ्याहत्तर लाख नव्वद हजार एकशे तेवीस", -500000},
        {"१००", "शंभर", 0},
        {"1०5", "एकशे पाच", -100000},
        {"74", "चौर्\u200Dयाहत्तर", -100000},
    };
    return cases;
}

TEST(MarathiNumbers, SpellTheWorkedValuesWithTheirScores)
{
    // The mode holds for the lifetime of this object. With false as its first argument the speller
    // builds the words as well as the score, which the text comparison needs.
    const ReadingModeScope writing(false, std::nullopt, 0);
    for (const Worked& c : worked_cardinals()) {
        const auto reading = mr_spell_number_text(c.digits);
        // A refusal has to end the test here, because the lines below dereference the result.
        ASSERT_TRUE(reading) << c.digits;
        EXPECT_EQ(reading->text, c.words) << c.digits;
        EXPECT_EQ(reading->score, c.score) << c.digits;
    }
}

TEST(MarathiNumbers, ProposingDecidesAsWritingButBuildsNoText)
{
    for (const Worked& c : worked_cardinals()) {
        // With true as the first argument the same call decides and scores but leaves the text
        // empty. The scores expected are those of the writing test, so a shortcut taken for one
        // mode alone shows up as a different score.
        const ReadingModeScope proposing(true, std::nullopt, 0);
        const auto reading = mr_spell_number_text(c.digits);
        ASSERT_TRUE(reading) << c.digits;
        EXPECT_TRUE(reading->text.empty()) << c.digits;
        EXPECT_EQ(reading->score, c.score) << c.digits;
    }
    for (const std::string text : {"0", "007", "1,00,000", "12,34,567", "0123"}) {
        // Declared outside the inner block so that the readings outlast the writing mode, which
        // must end before the proposing mode begins.
        NumberReadings written;
        {
            const ReadingModeScope writing(false, std::nullopt, 0);
            written = mr_number_readings(text, true);
        }
        const ReadingModeScope proposing(true, std::nullopt, 0);
        const NumberReadings proposed = mr_number_readings(text, true);
        // Readings are compared by position, so the counts have to agree first. "0" is the case
        // with more than one: a cardinal and a digit by digit reading.
        ASSERT_EQ(proposed.size(), written.size()) << text;
        for (std::size_t i = 0; i < proposed.size(); ++i) {
            EXPECT_EQ(proposed[i].score, written[i].score) << text;
            EXPECT_TRUE(proposed[i].text.empty()) << text;
        }
    }
}

TEST(MarathiNumbers, RefuseWhatNoCardinalReads)
{
    const ReadingModeScope writing(false, std::nullopt, 0);
    // The refusals sit next to accepted forms. "05" reads but "0123" and "000" do not; "1०5" mixes
    // scripts but the two-digit "1२" and "२5" may not; fourteen digits are one more than the
    // longest number in the worked table. Empty text, a letter and a sign are refused too.
    for (const std::string text : {"0123", "000", "0000", "1२", "२5", "12345678901234", "", "12a", "-5"})
        EXPECT_FALSE(mr_spell_number_text(text)) << text;
}

TEST(MarathiNumbers, ReadCommaGroupsIndianOrInThrees)
{
    const ReadingModeScope writing(false, std::nullopt, 0);
    // Joins words and score into one string, and gives an empty string unless there is exactly one
    // reading. A second, ambiguous reading therefore fails the comparison just as a missing one
    // does.
    const auto only = [](const std::string& text) {
        const NumberReadings readings = mr_number_readings(text, true);
        return readings.size() == 1 ? readings[0].text + " " + std::to_string(readings[0].score) : std::string();
    };
    EXPECT_EQ(only("1,00,000"), "एक लाख -500000");
    EXPECT_EQ(only("100,000"), "एक लाख -500000");
    // Indian grouping keeps three digits at the end and pairs before them, 1|23|45|678, and must
    // read just as the ungrouped number does.
    EXPECT_EQ(only("1,23,45,678"), only("12345678"));
    EXPECT_EQ(only("1,000"), only("1000"));
    // Each text breaks one grouping rule: a last group of two or four digits, an empty group, a
    // comma at either end, or four digits before the first comma.
    for (const std::string text : {"123,45", "1,,000", "1,0000", "1,00,00", ",100", "1000,000", "1,000,"})
        EXPECT_TRUE(mr_number_readings(text, true).empty()) << text;
}

TEST(MarathiNumbers, ReadALeadingZeroDigitByDigitWhenAsked)
{
    const ReadingModeScope writing(false, std::nullopt, 0);
    // A lone zero is both a cardinal and a digit string. The cardinal comes first at 0 and the
    // digit by digit reading second at 500000, so order matters as well as count.
    const NumberReadings zero = mr_number_readings("0", true);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].score, 0);
    EXPECT_EQ(zero[1].score, 500000);
    const NumberReadings seven = mr_number_readings("007", true);
    // One reading, not two: the cardinal refuses "007", which leaves the digit by digit one. With
    // the flag false, as below, nothing remains.
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0].text, "शून्य शून्य सात");
    EXPECT_TRUE(mr_number_readings("007", false).empty());
    // The limit on cardinal length does not bind digit by digit reading, so fifteen digits with a
    // leading zero still read. Fourteen digits without one are refused even with the flag set,
    // because the flag opens that reading for a leading zero and not for long numbers in general.
    EXPECT_EQ(mr_number_readings("012345678901234", true).size(), 1u);
    EXPECT_TRUE(mr_number_readings("12345678901234", true).empty());
}

TEST(MarathiNumbers, SpellDigitsOneByOne)
{
    const ReadingModeScope writing(false, std::nullopt, 0);
    EXPECT_EQ(mr_spell_digits("१२"), "एक दोन");
    EXPECT_EQ(mr_spell_digits("2024"), "दोन शून्य दोन चार");
    EXPECT_FALSE(mr_spell_digits(""));
    EXPECT_FALSE(mr_spell_digits("12a"));
}

TEST(MarathiNumbers, NumberCharactersAndSigns)
{
    for (const char32_t c : {U'½', U'⅞', U'०', U'9', U',', U'\u2212', U'\u2013'})
        EXPECT_TRUE(mr_is_number_char(c)) << static_cast<std::uint32_t>(c);
    // U+215F comes straight after ⅞ in Unicode but is a numerator with no denominator, so a plain
    // range test over the fraction characters would wrongly let it in.
    for (const char32_t c : {U'\u215F', U'a', U'क', U':'})
        EXPECT_FALSE(mr_is_number_char(c)) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(mr_split_sign("-5").marker, "true");
    // The space after the sign is dropped from the rest, so the number can be read without
    // trimming.
    EXPECT_EQ(mr_split_sign("~ 5").rest, "5");
    EXPECT_EQ(mr_split_sign("± 5").marker, "अधिक किंवा उणे");
    // A plus is not split off as a sign, unlike the minus, which yields the marker "true", and ±,
    // which yields words.
    EXPECT_FALSE(mr_split_sign("+5").marker);
}

// Random texts of the given pieces; a third of them repeat one of the
// separators between pieces, the shape long codes and addresses take.
std::vector<std::string> random_texts(const std::vector<std::string>& pieces, std::string_view separators)
{
    // A fixed seed gives the same texts on each run, so a failure can be repeated. The unsigned
    // state wraps at 32 bits by definition, and the shift drops the low bits, which repeat soonest
    // in a generator of this kind.
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    std::vector<std::string> texts;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t count = 1 + next() % 14;
        // One separator is drawn for the whole text. The pieces can themselves be separators, so
        // doubled marks such as "--" come up too.
        const std::string separator =
            round % 3 == 0 ? std::string(1, separators[next() % separators.size()]) : std::string();
        for (std::size_t i = 0; i < count; ++i) {
            if (!separator.empty() && i > 0)
                text += separator;
            text += pieces[next() % pieces.size()];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

// A walk must give every end of every prefix exactly the candidates the
// reader gives that text, and stop only where no longer text has any.
template <class Walk, class Reader>
void expect_walk_proposes_as_reader(const std::vector<std::string>& texts, Reader&& reader)
{
    const ReadingModeScope proposing(true, std::nullopt, 0);
    for (const std::string& text : texts) {
        // A new walk for each text, since it gathers state from the characters added to it.
        Walk walk;
        const std::u32string chars = code_point_string(text);
        std::size_t b = 0;
        for (std::size_t i = 0; i < chars.size() && walk.may_grow(); ++i) {
            b += utf8_length(chars[i]);
            const std::string_view prefix(text.data(), b);
            // The character goes in before the proposal, so that the walk has seen exactly the
            // prefix the reader is given afresh.
            walk.add(prefix, chars[i]);
            Candidates walked;
            Candidates read;
            walk.propose(prefix, 7, walked);
            reader(prefix, 7, read);
            ASSERT_EQ(walked.size(), read.size()) << prefix;
            for (std::size_t k = 0; k < read.size(); ++k) {
                EXPECT_EQ(walked[k].weight, read[k].weight) << prefix;
                EXPECT_EQ(walked[k].rank, read[k].rank) << prefix;
            }
        }
        // A walk that gave up early is held to the whole text, which the reader must refuse. This
        // also covers giving up on the last character: the walk may not stop there if the text
        // itself has candidates.
        if (!walk.may_grow()) {
            Candidates read;
            reader(text, 7, read);
            EXPECT_TRUE(read.empty()) << text;
        }
    }
}

TEST(MarathiWalks, SerialCodesProposeAsTheSerialReader)
{
    const std::vector<std::string> pieces{"1", "7", "12", "123", "1234", "0", "\u0967", "\u0967\u0968", "1\u0968",
                                          "a", "X", "ab", "v", "V", "x", "\u0905", "-", "-", "/", "/", ".", ".", "^",
                                          "\u00b2", "#", "%", "_"};
    expect_walk_proposes_as_reader<MrSerialWalk>(random_texts(pieces, "-/."), mr_tag_serial);
}

TEST(MarathiWalks, ElectronicAddressesProposeAsTheElectronicReader)
{
    const std::vector<std::string> pieces{"a", "Z", "ab", "com", "in", "txt", "pdf", "1", "12", "\u0967", "\u2082",
                                          "H", "O", "Na", ".", ".", "/", "/", "\\", "\\", "@", "@", ":", "C:",
                                          "-", "_", "$", "(", ")", "+", "#", "?", "=", " ", "http://", "https://www.",
                                          "www.", "\u0905"};
    expect_walk_proposes_as_reader<MrElectronicWalk>(random_texts(pieces, "./\\@"), mr_tag_electronic);
}

// ASCII and the Devanagari block are filed in place, every other key in the
// map; either way a key's bucket holds what was filed under it, in order,
// and nothing filed under another key, at each edge of the two ranges.
TEST(MarathiPhraseIndex, FilesKeysDirectlyOrThroughTheMap)
{
    // The keys stand on both sides of each border: 0x7F and 0x80, 0x8FF and 0x900, 0x97F and
    // 0x980.
    const char32_t keys[] = {0x00, 0x7F, 0x80, 0x8FF, 0x900, U'क', 0x97F, 0x980, U'²', 0x1F600};
    FirstCharIndex<std::string_view> index;
    std::vector<std::string> names;
    for (const char32_t key : keys)
        names.push_back(std::to_string(static_cast<std::uint32_t>(key)));
    // The index holds views into these names, so filing starts once the vector is full. Growing it
    // afterwards could move the strings and leave the views dangling.
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        index.add(keys[i], names[i]);
        index.add(keys[i], "second");
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const auto bucket = index.bucket(keys[i]);
        EXPECT_EQ(std::vector<std::string_view>(bucket.begin(), bucket.end()),
                  (std::vector<std::string_view>{names[i], "second"}))
            << names[i];
    }
    for (const char32_t unused : {char32_t{0x01}, char32_t{0x7E}, char32_t{0x81}, char32_t{0x901}, char32_t{0x981},
                                  char32_t{0x1F601}})
        EXPECT_TRUE(index.bucket(unused).empty()) << static_cast<std::uint32_t>(unused);
}

std::size_t vulgar_fractions_in(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    return static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), is_vulgar_fraction));
}

// The tagger reads no numeric span with more vulgar fractions than
// mr_most_vulgar_fractions: every written form the numeric readers read
// with one holds no more (the fraction table's forms, "दीड" and "पावणे"
// forms, a whole number before one, a signed one), and two of them joined
// by any mark or space read as none.
TEST(MarathiNumbers, ReadNoMoreVulgarFractionsThanTheTaggerReadsInASpan)
{
    std::vector<std::string> read{"½", "¾", "⅞", "-½", "1½", "1 ½", "२ ¾", "2¾", "१½"};
    for (const TsvRow& row : mr_fraction_words().rows())
        read.push_back(row[0]);
    for (const std::string& text : read) {
        Candidates out;
        mr_tag_numeric(text, 0, out);
        // A form the numeric reader refuses says nothing about the limit, so it is passed over.
        if (out.empty())
            continue;
        EXPECT_LE(vulgar_fractions_in(text), mr_most_vulgar_fractions) << text;
    }
    for (const std::string_view one : {"½", "¾", "1½", "१ ¼", "-⅓"})
        for (const std::string_view between : {"", ".", " ", "-", "/", "\u2013", " \u2013 ", ","})
            for (const std::string_view other : {"½", "¾", "2¼", "⅞"}) {
                // The empty joiner sets two fractions side by side, as in "½½"; the others give
                // texts such as "1½ 2¼" or "½/¾".
                const std::string text = std::string(one) + std::string(between) + std::string(other);
                Candidates out;
                mr_tag_numeric(text, 0, out);
                EXPECT_TRUE(out.empty()) << text;
            }
    // A check on the refusals above: a space between a whole number and its fraction does read, so
    // the empty results do not come from a reader that refuses everything.
    Candidates one;
    mr_tag_numeric("1 ½", 0, one);
    EXPECT_FALSE(one.empty());
}

TEST(MarathiTables, HoldTheirRows)
{
    // The row counts are exact, so a line lost or split in parsing is noticed; adding a row to a
    // table means changing its count here.
    EXPECT_EQ(mr_units().rows().size(), 218u);
    EXPECT_EQ(mr_word_stop_chars().size(), 56u);
    EXPECT_EQ(mr_abbreviations().rows().size(), 36u);
    EXPECT_EQ(mr_currencies().rows().size(), 77u);
    EXPECT_EQ(mr_minor_units().rows().size(), 59u);
    EXPECT_EQ(mr_per_units().rows().size(), 32u);
    EXPECT_EQ(mr_time_units().rows().size(), 19u);
    EXPECT_EQ(mr_time_zones().rows().size(), 17u);
    EXPECT_EQ(mr_month_abbreviations().rows().size(), 16u);
    EXPECT_EQ(mr_eras().rows().size(), 12u);
    EXPECT_EQ(mr_fraction_words().rows().size(), 15u);
    EXPECT_EQ(mr_places().rows().size(), 61u);
    EXPECT_EQ(mr_address_keywords().rows().size(), 19u);
    // The marks a table could misread: the space, the quote, the backslash
    // and the hash.
    EXPECT_EQ(mr_electronic_symbols().rows().size(), 36u);
    EXPECT_EQ(mr_electronic_symbols().find(" "), "स्पेस");
    EXPECT_EQ(mr_electronic_symbols().find("\""), "डबल कोट");
    EXPECT_EQ(mr_electronic_symbols().find("\\"), "बॅकस्लॅश");
    EXPECT_EQ(mr_electronic_symbols().find("#"), "हॅश");
    EXPECT_EQ(mr_letter_names().rows().size(), 26u);
    EXPECT_EQ(mr_sign_names().find("#"), "हॅशटॅग");
    // A nukta letter of the code letters marks its base letter.
    EXPECT_TRUE(mr_is_serial_letter(U'क'));
    EXPECT_FALSE(mr_is_serial_letter(0x093C));
    EXPECT_FALSE(mr_is_serial_letter(U'०'));
    // The words of 74, 84 and 94 hold a zero width joiner after "र्".
    for (const unsigned value : {74u, 84u, 94u})
        EXPECT_NE(mr_two_digit_table_word(value)->find("र्\u200D"), std::string_view::npos) << value;
    for (unsigned value = 10; value < 100; ++value)
        EXPECT_TRUE(mr_two_digit_table_word(value)) << value;
    // Every currency word but the cent has a minor unit.
    for (const TsvRow& row : mr_currencies().rows())
        for (const std::size_t column : {1u, 2u})
            EXPECT_TRUE(row[column] == "सेंट" || mr_minor_units().find(row[column])) << row[column];
}

TEST(MarathiTables, AreInTheNormalFormTheApplicationSends)
{
    // The offending lines are compared with an empty list rather than counted, so a failure prints
    // them.
    EXPECT_EQ(harness::lines_not_in_nfc(tables::embedded_tables), std::vector<std::string>{});
}

TEST(MarathiPlainWord, ALongRunIsOfferedWholeFromEveryStart)
{
    // The run is 801 characters with no space. The starts 0, 2 and 300 are even, so each falls on
    // an "a" and not on a full stop.
    std::u32string run;
    for (int i = 0; i < 400; ++i)
        run += U"a.";
    run += U"a";
    const std::vector<char32_t> chars(run.begin(), run.end());
    for (const std::size_t start : {std::size_t{0}, std::size_t{2}, std::size_t{300}}) {
        std::vector<SpanCandidate> out;
        mr_tagger().propose(chars, start, out);
        // Other candidates may be offered as well; one plain word reaching the end is enough. The
        // end is a position in the whole text, not a length from the start, so it is 801 for all
        // three starts.
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const SpanCandidate& c) {
            return c.end == chars.size() && c.rank == kind::plain_word;
        })) << start;
    }
}

} // namespace
} // namespace tavro::normaliser::mr
