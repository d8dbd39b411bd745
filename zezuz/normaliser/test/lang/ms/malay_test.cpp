// The Malay pieces the golden tables reach only indirectly: the spellers
// and their propose-only mode, the short-number readers, the word tables'
// rows and span words, the sentence verbaliser and the electronic speaker.

#include "lang/common/reading_sink.h"
#include "lang/common/span_matcher.h"
#include "lang/ms/ms_language.h"
#include "lang/ms/number.h"
#include "lang/ms/readings.h"
#include "lang/ms/tables.h"
#include "lang/ms/verbalize.h"
#include "registry.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/language_row.h"
#include "support/reader_cases.h"

#include <gtest/gtest.h>

#include <random>

namespace tavro::normaliser::ms {
namespace {

using testing::expect_cases;

TEST(MalayLanguage, IsOneObjectWithProfileTwoAndOneTagger)
{
    const Language& language = ms_language();
    // ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside the helper returns only
    // from the helper; with it the test stops here, before front() below can run on an empty
    // tagger list.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(ms_language, {.code = "ms", .profile = 2, .taggers = 1}));
    EXPECT_EQ(&ms_tagger(), language.taggers().front());
}

TEST(MalaySpeller, ReadsOneToFifteenDigitsWithoutSignOrLeadingZero)
{
    // Fifteen digits is the limit: 999999999999999 has words and the next number, with sixteen
    // digits, has none. One is fused as "se" before belas, ratus and ribu but stays "satu" before
    // juta, bilion and trilion, so 1001000 gives "satu juta seribu". Zero is read only as a single
    // digit; fifteen zeros fit the length and are still refused.
    expect_cases(ms_spell_number,
                 {{"0", "kosong"},
                  {"11", "sebelas"},
                  {"15", "lima belas"},
                  {"21", "dua puluh satu"},
                  {"100", "seratus"},
                  {"110", "seratus sepuluh"},
                  {"250", "dua ratus lima puluh"},
                  {"1000", "seribu"},
                  {"1001", "seribu satu"},
                  {"2000", "dua ribu"},
                  {"11000", "sebelas ribu"},
                  {"100000", "seratus ribu"},
                  {"1000000", "satu juta"},
                  {"1001000", "satu juta seribu"},
                  {"1000000000", "satu bilion"},
                  {"2000000000000", "dua trilion"},
                  {"999999999999999",
                   "sembilan ratus sembilan puluh sembilan trilion sembilan ratus sembilan puluh sembilan bilion "
                   "sembilan ratus sembilan puluh sembilan juta sembilan ratus sembilan puluh sembilan ribu "
                   "sembilan ratus sembilan puluh sembilan"},
                  {"1000000000000000", std::nullopt},
                  {"000000000000000", std::nullopt},
                  {"00", std::nullopt},
                  {"01", std::nullopt},
                  {"+5", std::nullopt},
                  {"-5", std::nullopt},
                  {"", std::nullopt},
                  {"1 000", std::nullopt}});
}

TEST(MalaySpeller, ReadsGroupsOfThreeAfterAShortHead)
{
    // The separators may differ within one number, as in "1,000.000". What counts is the shape, a
    // short head without a leading zero and then full groups of three, and the limit of fifteen
    // digits: five groups after "1" make sixteen, which is refused.
    expect_cases(ms_spell_grouped_number, {{"1 000 000", "satu juta"},
                                           {"1,000,000", "satu juta"},
                                           {"1.000.000", "satu juta"},
                                           {"1,000.000", "satu juta"},
                                           {"1,000,000,000,000", "satu trilion"},
                                           {"1,000,000,000,000,000", std::nullopt},
                                           {"1,00", std::nullopt},
                                           {"01,000", std::nullopt},
                                           {"1,000,", std::nullopt},
                                           {"1,,000", std::nullopt},
                                           {"1000,000", std::nullopt}});
    // Leading zeros are spoken here, though ms_spell_number refuses them, and one character that
    // is no digit refuses the whole text.
    expect_cases(ms_spell_digits, {{"007", "kosong kosong tujuh"}, {"", std::nullopt}, {"0a", std::nullopt}});
}

TEST(MalaySpeller, ReadsDaysHoursAndMonthsOfAtMostThreeCharacters)
{
    expect_cases(ms_spell_day, {{"31", "tiga puluh satu"}, {"07", "tujuh"}, {"32", std::nullopt}, {"0", std::nullopt}});
    // Both 0 and 24 are hours, while 0 is no day. Length is checked as well as value: "000" is
    // worth zero and "0010" ten, yet both are refused, although a month may be written with three
    // digits as "012".
    expect_cases(ms_spell_hour,
                 {{"00", "kosong"}, {"0", "kosong"}, {"24", "dua puluh empat"}, {"25", std::nullopt},
                  {"000", std::nullopt}, {"0010", std::nullopt}});
    expect_cases(ms_month_name, {{"012", "Disember"}, {"01", "Januari"}, {"1", "Januari"}, {"13", std::nullopt}});
}

TEST(MalaySpeller, ReadsClockTimesWithTwoMinuteDigits)
{
    const auto seven_five = ms_spell_clock_time("7:05", false);
    ASSERT_TRUE(seven_five);
    EXPECT_EQ(seven_five->hours, "tujuh");
    EXPECT_EQ(seven_five->minutes, "lima");
    const auto seven = ms_spell_clock_time("7:00", false);
    ASSERT_TRUE(seven);
    // Minutes of 00 leave the field unset instead of giving "kosong", so a caller must test it
    // before use.
    EXPECT_FALSE(seven->minutes);
    for (std::string_view refused : {"7:5", "7:60", "25:10", "7:5a"})
        EXPECT_FALSE(ms_spell_clock_time(refused, true)) << refused;
    // The flag decides whether a full stop may part hours from minutes; the colon is taken either
    // way.
    EXPECT_FALSE(ms_spell_clock_time("7.30", false));
    EXPECT_TRUE(ms_spell_clock_time("7.30", true));
}

TEST(MalaySpeller, SplitsSignsFromTheFirstCharacter)
{
    const SignSplit about = ms_split_sign("~ 5");
    EXPECT_EQ(about.rest, "5");
    EXPECT_EQ(about.marker, "sekitar");
    const SignSplit minus = ms_split_sign("- 5");
    // The minus leaves the space after it in rest, while "~" above takes it along, so code that
    // spells rest after a minus still meets that space.
    EXPECT_EQ(minus.rest, " 5");
    // A minus carries no word: its marker is the text "true", which ms_negative_field copies into
    // the field, where the other signs carry the words to speak.
    EXPECT_EQ(minus.marker, "true");
    EXPECT_EQ(ms_split_sign("\u22125").marker, "true");
    EXPECT_EQ(ms_split_sign("\u00B1 5").marker, "lebih kurang");
    EXPECT_FALSE(ms_split_sign("5").marker);
    // The trailing space lets the next field follow directly.
    EXPECT_EQ(ms_negative_field("true"), "negative: \"true\" ");
    EXPECT_EQ(ms_negative_field(std::nullopt), "");
}

TEST(MalaySpeller, ChecksWithoutWordsWhileProposing)
{
    // The scope object sets the mode for the calls below. While proposing, an empty string means
    // that the text has a reading and std::nullopt that it has none, so success must be tested by
    // the optional and not by emptiness.
    const ReadingModeScope proposing(true, std::nullopt, 0);
    EXPECT_EQ(ms_spell_number("123"), "");
    EXPECT_FALSE(ms_spell_number("12a"));
    EXPECT_EQ(ms_spell_grouped_number("1,000"), "");
    Readings money;
    ms_read_money("-RM5", money);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_TRUE(money[0].text.empty());
    EXPECT_TRUE(money[0].negative);
}

TEST(MalayReaders, GiveTheSameReadingsWhenProposingAndWhenWriting)
{
    for (std::string_view span : {"RM1.50", "RM5-10", "3:2", "1.5 juta", "1 \u00BD", "5 km/j", "10:30 MYT", "31/12/2020",
                                  "1.2.3", "x\u00B2", "RM0.50", "5 MYR"}) {
        const auto read_all = [&](bool proposing) {
            // The scope has to live inside the lambda: it ends with each call, so the proposing
            // pass cannot carry its mode into the writing pass.
            const ReadingModeScope mode(proposing, std::nullopt, 0);
            Readings all;
            // The braced list deduces one type, so the readers must share a signature. They fill
            // one list, which makes its order part of the comparison.
            for (auto reader : {ms_read_number, ms_read_decimal, ms_read_fraction, ms_read_money, ms_read_measure,
                                ms_read_time, ms_read_date, ms_read_serial})
                reader(span, all);
            return all;
        };
        const Readings proposed = read_all(true);
        const Readings written = read_all(false);
        ASSERT_EQ(proposed.size(), written.size()) << span;
        // Two empty lists would agree on everything, so each span must have at least one reading.
        ASSERT_FALSE(written.empty()) << span;
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(proposed[i].score, written[i].score) << span << " " << i;
            EXPECT_TRUE(proposed[i].text.empty()) << span;
            EXPECT_FALSE(written[i].text.empty()) << span;
        }
    }
}

TEST(MalayTables, HoldTheirRowsAndFindExactForms)
{
    // The counts are pinned, so adding or dropping a row needs its number changed here.
    EXPECT_EQ(ms_domain_endings().rows().size(), 23u);
    EXPECT_EQ(ms_abbreviations().rows().size(), 53u);
    EXPECT_EQ(ms_units().rows().size(), 130u);
    EXPECT_EQ(ms_per_units().rows().size(), 30u);
    EXPECT_EQ(ms_currencies().rows().size(), 72u);
    EXPECT_EQ(ms_rates().rows().size(), 42u);
    EXPECT_EQ(ms_month_abbreviations().rows().size(), 57u);
    EXPECT_EQ(ms_month_names().rows().size(), 36u);
    EXPECT_EQ(ms_abbreviations().longest(), 9u);
    // Case is not folded in a lookup: "Sept" and "sept" are found and "SEPT" is not, while the
    // month names do hold "MAC".
    EXPECT_EQ(ms_month_abbreviations().find("Sept"), "September");
    EXPECT_EQ(ms_month_abbreviations().find("sept"), "September");
    EXPECT_FALSE(ms_month_abbreviations().find("SEPT"));
    EXPECT_EQ(ms_month_names().find("MAC"), "Mac");
    EXPECT_FALSE(ms_month_names().find(""));
    EXPECT_EQ(ms_symbols().find("#"), "pagar");
}

TEST(MalayTables, SpanWordsAreTheTablesWordsLowerCasedAndTheExtraWords)
{
    for (std::string_view word : {"sdn.", "bhd.", "rm", "jan", "JAN", "hamengkubuwono", "Pukul", "tahun", "km", "myt"})
        EXPECT_TRUE(ms_is_span_word(word)) << word;
    // A span word is one whole word: "sdn." and "bhd." are known apart but not joined by a space,
    // and one letter added to "hamengkubuwono" makes it unknown.
    for (std::string_view word : {"sdn. bhd.", "rumah", "hamengkubuwonoo", ""})
        EXPECT_FALSE(ms_is_span_word(word)) << word;
}

std::optional<std::string> sentence(std::string_view token_text)
{
    const auto items = parse_token_text(token_text);
    // Text that does not parse gives a marker no test expects, so a slip in a token text cannot
    // pass as the verbaliser's refusal, std::nullopt.
    if (!items)
        return "<unparsed>";
    return ms_verbalize_sentence(ms_language(), *items);
}

TEST(MalaySentence, SpeaksNamesAndCardinalsDirectlyAndTheRestInAnyOrder)
{
    // The no-break space holds two words in one name and is spoken as a plain space; a plain space
    // inside a name, as in the next case, refuses the sentence.
    EXPECT_EQ(sentence("tokens { name: \"satu\u00A0dua\" } tokens { cardinal { integer: \"lima\" } }"), "satu dua lima");
    EXPECT_EQ(sentence("tokens { name: \"satu dua\" }"), std::nullopt);
    EXPECT_EQ(sentence("tokens { money { currency_maj: \"ringgit\" integer_part: \"lima\" } }"), "lima ringgit");
    EXPECT_EQ(sentence("tokens { money { integer_part: \"lima\" } }"), std::nullopt);
    EXPECT_EQ(sentence("cardinal { integer: \"lima\" }"), std::nullopt);
    EXPECT_EQ(ms_verbalize_sentence(ms_language(), {}), "");
}

TEST(MalayElectronic, SpeaksSymbolsDigitsAndDomainEndings)
{
    EXPECT_EQ(ms_speak_electronic_part("john.doe", ElectronicPart::user), "john titik doe");
    // The same text is spoken by its part: a protocol is spelled letter by letter, where a user
    // name keeps "john" and "doe" whole. In the domain below, "mail" and "co" stay whole and "uk"
    // is spelled.
    EXPECT_EQ(ms_speak_electronic_part("john.doe", ElectronicPart::protocol), "j o h n titik d o e");
    EXPECT_EQ(ms_speak_electronic_part("mail.co.uk", ElectronicPart::domain), "mail titik co titik u k");
    EXPECT_EQ(ms_speak_electronic_part("a.com2", ElectronicPart::domain), "a titik com dua");
    EXPECT_EQ(ms_speak_electronic_part("x_1", ElectronicPart::user), "x garis bawah satu");
    EXPECT_EQ(ms_speak_electronic_part("a\u00E9", ElectronicPart::user), "a \u00E9");
}

// The tagger stops growing a span where no reading could hold it; without
// the stop it must propose exactly the same candidates, on texts of numbers
// and the words readings hold between them.
TEST(MalayTagger, StoppingWhereNoReadingCanFollowChangesNoCandidate)
{
    const SpanMatcher matcher = span_matcher_new(ms_span_matcher_weight);
    const MsTagger stopping(matcher, true);
    const MsTagger walking(matcher, false);
    const std::vector<std::string> pieces{"5",     "10",    "2020", "1 000", "juta", "MYR", "RM",   "RM5",  "-",
                                          "\u2013", "Jan",   "Mei",  "tahun", "abad", "pukul", "bab", "10:30",
                                          "km",    "ribu",  "Sultan", "II",   "ke-5", "MYT",  "5.5",  "rumah"};
    // The seed is fixed and the draws use the generator's own output with a remainder, not a
    // distribution, so a failing text comes back with any standard library.
    std::mt19937 random(67);
    std::size_t compared = 0;
    for (int text_number = 0; text_number < 400; ++text_number) {
        std::string text;
        const int words = 3 + static_cast<int>(random() % 10);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += ' ';
            text += pieces[random() % pieces.size()];
        }
        const CodePoints chars = to_code_points(text);
        // Each code point is tried as a start, spaces and the insides of words included.
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> stopped, walked;
            stopping.propose(chars, pos, stopped);
            walking.propose(chars, pos, walked);
            ASSERT_EQ(stopped.size(), walked.size()) << text << " at " << pos;
            // Candidates are compared by position, so the order of proposal must match too.
            for (std::size_t i = 0; i < walked.size(); ++i) {
                EXPECT_EQ(stopped[i].end, walked[i].end) << text;
                EXPECT_EQ(stopped[i].weight, walked[i].weight) << text;
                EXPECT_EQ(stopped[i].rank, walked[i].rank) << text;
            }
            compared += walked.size();
        }
    }
    // Two taggers that propose nothing would agree, so a least number of compared candidates is
    // required.
    EXPECT_GT(compared, 2000u);
}

} // namespace
} // namespace tavro::normaliser::ms
