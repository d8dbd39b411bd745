// The Bulgarian pieces the golden tables reach only indirectly: the
// spellers' edges, the punctuation matcher, the verbaliser's date and the
// bound on spans that cross whitespace.

#include "lang/bg/datetime.h"
#include "lang/bg/decimal.h"
#include "lang/bg/electronic.h"
#include "lang/bg/lexical.h"
#include "lang/bg/measure.h"
#include "lang/bg/bg_language.h"
#include "lang/bg/money.h"
#include "lang/bg/ordinal.h"
#include "lang/common/mark_run.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::normaliser::bg {
namespace {

using Words = std::optional<std::string>;
constexpr auto neuter = BgGender::neuter;
constexpr auto masculine = BgGender::masculine;
constexpr auto feminine = BgGender::feminine;

TEST(BulgarianLanguage, IsOneObjectWithProfileFourAndOneTagger)
{
    const Language& language = bg_language();
    // The helper's fatal failures return only from the helper. This wrapper makes them end the
    // test before the list is used.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(bg_language, {.code = "bg", .profile = 4, .taggers = 1}));
    // Compares addresses: the list must hold the very object that bg_tagger() returns, not an
    // equal one.
    EXPECT_EQ(language.taggers().front(), &bg_tagger());
}

// The gender asked for shows only in a number's own final one or two, and not after a thousand:
// 1001 in the masculine still ends in едно. Counted thousands are feminine whatever is asked, so
// 21000 has една. The joining "и" comes once within the last part, as in "хиляда сто и пет" for
// 1105.
TEST(BulgarianNumberWords, SpellTheEdgesOfEachScale)
{
    const struct {
        std::string_view digits;
        BgGender gender;
        // No value means that the speller refuses the digits. That covers leading zeros, thirteen
        // digits, a sign and empty text, but also 2001000000, although the larger 999999999999 is
        // read.
        Words words;
    } cases[] = {
        {"0", neuter, "нула"},
        {"1", masculine, "един"},
        {"1", feminine, "една"},
        {"1", neuter, "едно"},
        {"2", masculine, "два"},
        {"2", feminine, "две"},
        {"105", neuter, "сто и пет"},
        {"125", neuter, "сто двадесет и пет"},
        {"1001", masculine, "хиляда и едно"},
        {"1100", neuter, "хиляда и сто"},
        {"1105", neuter, "хиляда сто и пет"},
        {"21000", neuter, "двадесет и една хиляди"},
        {"1000000", neuter, "един милион"},
        {"101000000", neuter, "сто и една милиона"},
        {"1101000000", neuter, "един милиард сто и един милиона"},
        {"2000000005", neuter, "два милиарда и пет"},
        {"999999999999", neuter,
         "деветстотин деветдесет и девет милиарда деветстотин деветдесет и девет милиона деветстотин деветдесет и "
         "девет хиляди деветстотин деветдесет и девет"},
        {"2001000000", neuter, std::nullopt},
        {"00", neuter, std::nullopt},
        {"1234567890123", neuter, std::nullopt},
        {"-5", neuter, std::nullopt},
        {"", neuter, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bg_number_words(c.digits, c.gender), c.words) << c.digits;
}

TEST(BulgarianNumberWords, ReadGroupsOfThreeAndDigitsOneByOne)
{
    // Space, no-break space, point and comma all separate groups, and one number may mix them.
    for (std::string_view grouped : {"1 000 000", "1.000.000", "1,000,000", "1 000.000", "1\u00A0000\u00A0000"})
        EXPECT_EQ(bg_grouped_number_words(grouped, neuter), Words("един милион")) << grouped;
    // The first group has one to three digits and no leading zero, every later group exactly
    // three, and nothing may trail. The last case has the right shape but too many digits.
    for (std::string_view refused : {"1 00", "1000 000", "1 000 ", "0 001", "1 000 000 000 000 000"})
        EXPECT_EQ(bg_grouped_number_words(refused, neuter), std::nullopt) << refused;
    // Digit by digit, leading zeros are kept. Empty text or a single character that is not a digit
    // refuses the whole.
    EXPECT_EQ(bg_digit_words("007"), Words("нула нула седем"));
    EXPECT_EQ(bg_digit_words(""), std::nullopt);
    EXPECT_EQ(bg_digit_words("0a"), std::nullopt);
}

TEST(BulgarianOrdinalWords, AgreeInGenderUpToNineThousand)
{
    // Only the last word becomes an ordinal and takes the gender; the words before it stay
    // cardinal, as in "две хиляди двадесет и четвърта" for 2024. The range is 1 to 9999 without
    // leading zeros.
    const struct {
        std::string_view digits;
        BgGender gender;
        Words words;
    } cases[] = {
        {"1", masculine, "първи"},        {"1", feminine, "първа"},          {"1", neuter, "първо"},
        {"4", masculine, "четвърти"},     {"8", masculine, "осми"},          {"11", feminine, "единадесета"},
        {"20", masculine, "двадесети"},   {"100", masculine, "стотен"},      {"100", feminine, "стотна"},
        {"100", neuter, "стотно"},        {"300", masculine, "тристотен"},   {"1000", masculine, "хиляден"},
        {"1000", feminine, "хилядна"},    {"1000", neuter, "хилядно"},       {"1001", masculine, "хиляда и първи"},
        {"1100", masculine, "хиляда и стотен"}, {"2000", masculine, "две хиляден"},
        {"2024", feminine, "две хиляди двадесет и четвърта"},
        {"1999", feminine, "хиляда деветстотин деветдесет и девета"},
        {"9999", masculine, "девет хиляди деветстотин деветдесет и девети"},
        {"0", masculine, std::nullopt},   {"05", masculine, std::nullopt},   {"10000", masculine, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bg_ordinal_words(c.digits, c.gender), c.words) << c.digits;
    EXPECT_EQ(bg_day_ordinal_words("31"), Words("тридесет и първи"));
    // A day may have the leading zero that bg_ordinal_words refuses, since dates are written that
    // way. The words are masculine and the range ends at 31.
    EXPECT_EQ(bg_day_ordinal_words("05"), Words("пети"));
    EXPECT_EQ(bg_day_ordinal_words("32"), std::nullopt);
    EXPECT_EQ(bg_day_ordinal_words("0"), std::nullopt);
    EXPECT_EQ(bg_roman_ordinal_words("XVIII", feminine), Words("осемнадесета"));
    // 23 is refused while 18 is read, so Roman ordinals stop well short of the range for digits.
    // Lower-case numerals are refused too.
    EXPECT_EQ(bg_roman_ordinal_words("XXIII", masculine), std::nullopt);
    EXPECT_EQ(bg_roman_ordinal_words("xx", masculine), std::nullopt);
}

TEST(BulgarianDecimalWords, SplitAtTheFirstReadablePoint)
{
    EXPECT_EQ(bg_decimal_words("3,5"), Words("три цяло и пет"));
    // A fraction's leading zeros are spoken one at a time and the rest as a number: "05" is нула
    // пет, while "25" is twenty-five.
    EXPECT_EQ(bg_decimal_words("0,05"), Words("нула цяло и нула пет"));
    EXPECT_EQ(bg_decimal_words("2,25"), Words("две цяло и двадесет и пет"));
    // The sign here is U+2212, three bytes in UTF-8, so it cannot be recognised by looking at one
    // char.
    EXPECT_EQ(bg_decimal_words("−1,5"), Words("минус едно цяло и пет"));
    EXPECT_EQ(bg_decimal_words("1 000,5"), Words("хиляда цяло и пет"));
    // Here the point is a decimal point, although bg_grouped_number_words takes points as group
    // separators. The same choice splits "1.234.567" into 1 and a grouped 234.567, which is spoken
    // as 234567.
    EXPECT_EQ(bg_decimal_words("1.000"), Words("едно цяло и нула нула нула"));
    EXPECT_EQ(bg_decimal_words("1.234.567"),
              Words("едно цяло и двеста тридесет и четири хиляди петстотин шестдесет и седем"));
    // Both sides of the point need digits, a number without a point is left to other readers, and
    // a fraction of seven digits is refused.
    for (std::string_view refused : {"1.0000005", ".5", "5.", "5"})
        EXPECT_EQ(bg_decimal_words(refused), std::nullopt) << refused;
}

TEST(BulgarianMoneyWords, AgreeWithTheAmount)
{
    // The amount decides the form of the noun, and the noun the gender of the amount: one лев but
    // five лева, and две before the feminine стотинки.
    EXPECT_EQ(bg_money_words("1", BgCurrency::lev), Words("един лев"));
    EXPECT_EQ(bg_money_words("5", BgCurrency::lev), Words("пет лева"));
    EXPECT_EQ(bg_money_words("2", BgCurrency::stot), Words("две стотинки"));
    EXPECT_EQ(bg_money_words("1 000", BgCurrency::eur), std::nullopt); // euros are read ungrouped
    // The flag chooses between стотинки when true and центове when false, and with them the
    // gender: една against един. A leading zero is accepted, but "00" has no words.
    EXPECT_EQ(bg_cents_words("01", true), Words("една стотинка"));
    EXPECT_EQ(bg_cents_words("21", false), Words("двадесет и един цента"));
    EXPECT_EQ(bg_cents_words("00", true), std::nullopt);
    EXPECT_FALSE(bg_quick_money("-5 лв").has_value());
    // The number speller refuses this amount, as tested above, and the refusal must carry through
    // to the money reading.
    EXPECT_FALSE(bg_quick_money("2001000000 лв").has_value());
    const auto quick = bg_quick_money("5  лв");
    EXPECT_FALSE(quick.has_value()); // one space at most
}

TEST(BulgarianTimeWords, ReadTheClockOnly)
{
    EXPECT_EQ(bg_time_words("7:05")->words, "седем и пет");
    // Minutes of zero are left unspoken, so a full hour is the hour alone.
    EXPECT_EQ(bg_time_words("10:00")->words, "десет");
    EXPECT_TRUE(bg_time_words("10:30:15")->with_seconds);
    // Besides values off the clock, seconds are refused when the minutes or the seconds are zero:
    // "10:30:15" is read, "10:00:15" and "10:30:00" are not. Minutes need two digits.
    for (std::string_view refused : {"24:00", "10:60", "10:00:15", "10:30:00", "1:2:3:4", "100:00", "10:5"})
        EXPECT_FALSE(bg_time_words(refused).has_value()) << refused;
}

TEST(BulgarianSpellers, SpellCodesAndShortDomains)
{
    // Empty input succeeds with empty words, which is different from the refusal given for a space
    // or a Cyrillic letter.
    EXPECT_EQ(bg_spell_alphanumeric("", true), Words(""));
    EXPECT_EQ(bg_spell_alphanumeric("a1", true), Words("a едно"));
    // With the flag false no space is put between letters and the digit after them, so "abc" runs
    // into "едно"; the digits are still spaced from each other. With it true, "a1" gives "a едно".
    EXPECT_EQ(bg_spell_alphanumeric("abc123", false), Words("abcедно две три"));
    EXPECT_EQ(bg_spell_alphanumeric("12-34", true), Words("едно две тире три четири"));
    EXPECT_EQ(bg_spell_alphanumeric("user_name", true), Words("user долна черта name"));
    EXPECT_EQ(bg_spell_alphanumeric("x/y:z", true), Words("x наклонена черта y двоеточие z"));
    EXPECT_EQ(bg_spell_alphanumeric("a b", true), std::nullopt);
    EXPECT_EQ(bg_spell_alphanumeric("abc.бг", true), std::nullopt);
    // The name keeps its case and must be a single label of letters. The ending must be a known
    // one in lower case, so "abc.COM", "a1.com" and "mail.abc.com" are refused.
    EXPECT_EQ(bg_short_domain_words("Abc.com"), Words("Abc точка com"));
    EXPECT_EQ(bg_short_domain_words("a.info"), Words("a точка info"));
    for (std::string_view refused : {"abc.COM", "a1.com", ".com", "abc.co", "mail.abc.com", "abc"})
        EXPECT_EQ(bg_short_domain_words(refused), std::nullopt) << refused;
    EXPECT_TRUE(bg_is_numeric_text("1\u00A0000,5"));
    EXPECT_TRUE(bg_is_numeric_text("−5"));
    // Empty text counts as numeric, so a caller that needs a digit must test for one itself.
    EXPECT_TRUE(bg_is_numeric_text(""));
    EXPECT_FALSE(bg_is_numeric_text("5a"));
    EXPECT_FALSE(bg_is_numeric_text("5%"));
}

TEST(BulgarianPunctuation, OffersOneMarkAtATimeButNoAmpersand)
{
    const Tagger& matcher = *bg_language().span_matcher();
    const CodePoints text = to_code_points("((&«");
    std::vector<SpanCandidate> out;
    // Candidates from all positions gather in one vector, so its order is the order of the marks
    // and the ampersand leaves no gap.
    for (std::size_t pos = 0; pos < text.size(); ++pos)
        matcher.propose(text, pos, out);
    ASSERT_EQ(out.size(), 3u);
    // An end of 1 shows that the two brackets are offered separately and not as one run of two.
    EXPECT_EQ(out[0].end, 1u);
    EXPECT_EQ(out[0].weight, 1100000);
    EXPECT_EQ(out[0].rank, 0);
    // Ends count code points, not bytes: « is the fourth character, although it takes two bytes in
    // UTF-8.
    EXPECT_EQ(out[2].end, 4u);
    // A candidate carries its end, while the start is passed in, so render must be given the
    // position the candidate was proposed from.
    matcher.render(text, 3, out[2]);
    EXPECT_EQ(out[2].text, "name: \"«\"");
}

TEST(BulgarianVerbalizer, ReadsNamesAndDatesOnly)
{
    const auto fields = [](std::string_view text) {
        // Wraps the fields in a token, parses it and returns the children of the first field. Text
        // that does not parse gives an empty list, not a crash on the missing result.
        const auto items = parse_token_text("tokens { " + std::string(text) + " }");
        return items ? items->front().front().children : FieldList{};
    };
    // A space inside a field value must be written as U+00A0, which the verbaliser turns back into
    // a plain space. The same name with a plain space is refused on the next line.
    EXPECT_EQ(bg_verbalize_token(fields("name: \"пет\u00A0лева\"")), Words("пет лева"));
    EXPECT_EQ(bg_verbalize_token(fields("name: \"пет лева\"")), std::nullopt);
    EXPECT_EQ(bg_verbalize_token(fields("date { day: \"пети\" month: \"март\" year: \"две\u00A0хиляди\" }")),
              Words("пети март две хиляди"));
    // One empty part refuses the whole date; it is not read with the year left out.
    EXPECT_EQ(bg_verbalize_token(fields("date { day: \"пети\" month: \"март\" year: \"\" }")), std::nullopt);
}

TEST(BulgarianTagger, NeverProposesAReadingWithoutWords)
{
    // Every candidate's text is a field with words, or empty for render.
    const CodePoints text = to_code_points("Струва 5 лв - 10 лв, ½ и 3,5 на 2024-03-05 в 10:30 (02) 987-6543.");
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        std::vector<SpanCandidate> out;
        bg_tagger().propose(text, pos, out);
        for (SpanCandidate& candidate : out) {
            // Rendering has to come before the checks, because a candidate may be proposed with
            // its text still empty.
            bg_tagger().render(text, pos, candidate);
            EXPECT_FALSE(candidate.text.empty()) << pos << " " << candidate.rank;
            // Two quotes in a row would be a field whose value is empty.
            EXPECT_EQ(candidate.text.find("\"\""), std::string::npos) << candidate.text;
        }
    }
}

// A web address past its host is offered at every end without its words,
// which are spelled once, when it is rendered, and are then the address
// reader's: its path is not spelled again at every end.
TEST(BulgarianTagger, SpellsALongWebAddressOnlyWhenItIsRendered)
{
    std::string address = "https://abc.com:80";
    // Each round adds nine characters, so 360 of them follow the first 18.
    for (int i = 0; i < 40; ++i)
        address += "/a1-b_c.d";
    const CodePoints text = to_code_points(address);
    std::vector<SpanCandidate> out;
    bg_tagger().propose(text, 0, out);
    std::size_t offered = 0;
    for (SpanCandidate& candidate : out) {
        if (candidate.rank != bg_kind::electronic || candidate.end <= 18)
            continue;
        ++offered;
        EXPECT_TRUE(candidate.text.empty()) << candidate.end;
        bg_tagger().render(text, 0, candidate);
        // substr cuts at a byte, while the end counts code points. The two agree only because the
        // address is plain ASCII.
        const BgReadings readings = bg_electronic_reader(address.substr(0, candidate.end));
        ASSERT_EQ(readings.size(), 1U) << candidate.end;
        EXPECT_EQ(candidate.text, bg_words_token(readings.front().text)) << candidate.end;
    }
    // Guards against a loop that skips everything: it asks for at least four ends in each of the
    // 40 path segments.
    EXPECT_GE(offered, 40U * 4);
}

TEST(BulgarianTagger, StopsASpanThatCrossedWhitespaceAtItsBound)
{
    // Three hundred characters in which any span longer than the first "12" crosses whitespace, so
    // the bound applies to all the longer candidates.
    std::string digits;
    for (int i = 0; i < 100; ++i)
        digits += "12 ";
    const CodePoints text = to_code_points(digits);
    std::vector<SpanCandidate> out;
    bg_tagger().propose(text, 0, out);
    ASSERT_FALSE(out.empty());
    for (const SpanCandidate& candidate : out)
        EXPECT_LE(candidate.end, bg_longest_spaced_span);
}

TEST(BulgarianReaders, ReadTheirLongestFormsWithinTheirBounds)
{
    // The date and cardinal readers are not asked about longer spans: each
    // one's longest form must still be read, and fit.
    const auto length = [](std::string_view text) { return to_code_points(text).size(); };
    for (std::string_view date : {"12 септември 2024 година", "999 999 999 999 след н. е.", "A.D. 999 999 999 999"}) {
        EXPECT_FALSE(bg_date_readers(date).empty()) << date;
        EXPECT_LE(length(date), bg_longest_date()) << date;
    }
    // Equality ties the bound to a real form: a larger bound would let longer spans through for
    // nothing, a smaller one would lose this date.
    EXPECT_EQ(length("999 999 999 999 след н. е."), bg_longest_date());
    for (std::string_view number : {"999 999 999 999 - 999 999 999 999", "v.9999.9999.9999.9999.9999"}) {
        // The reader takes a list for further candidates as well as returning readings. Only the
        // returned ones are checked here.
        std::vector<SpanCandidate> lazy;
        EXPECT_FALSE(bg_cardinal_readers(number, 0, lazy).empty()) << number;
        EXPECT_LE(length(number), bg_longest_cardinal) << number;
    }
    EXPECT_EQ(length("999 999 999 999 - 999 999 999 999"), bg_longest_cardinal);
}

TEST(BulgarianReaders, ReadMoneyDecimalsAndAddressesWithinTheirBounds)
{
    // The money and decimal readers are not asked about longer spans, nor the
    // address reader about a span led by a digit with more than three points
    // and no "@": their longest forms must still be read, and fit.
    const auto length = [](std::string_view text) { return to_code_points(text).size(); };
    for (std::string_view decimal : {"-999 999 999 999,999 999 999 999", "999.999.999.999,05"}) {
        EXPECT_TRUE(bg_decimal_words(decimal).has_value()) << decimal;
        EXPECT_LE(length(decimal), bg_longest_decimal) << decimal;
    }
    for (std::string_view money : {"1 999,50 лв. - 2 999,50 лв.", "-999 999 999 999,50 лв./час",
                                   "5 - 10 лв."}) {
        EXPECT_FALSE(bg_money_reader(money).empty()) << money;
        EXPECT_LE(length(money), bg_longest_money) << money;
    }
    // Four parts of digits are enough. "1234.0.00.9" is read too, so the parts are not held to 255
    // or to a form without extra zeros.
    for (std::string_view ipv4 : {"255.255.255.255", "1234.0.00.9"})
        EXPECT_FALSE(bg_electronic_reader(ipv4).empty()) << ipv4;
    // Five or more parts, an empty part at either end or in the middle, and a letter among the
    // digits each refuse the address.
    for (std::string_view unread : {"1.2.3.4.5", "255.255.255.255.1", "1.1.1.1.1.1.1.1.1", "1..2.3", "1.2.3.",
                                    ".1.2.3", "1.2.3.4a", "1.2.3a.4"})
        EXPECT_TRUE(bg_electronic_reader(unread).empty()) << unread;
}

// A web address's host is looked at no further than a host that reads:
// letters, or letters, "." and a short domain's ending, the longest ending
// too; a host that runs on is not read, however long the address.
TEST(BulgarianReaders, ReadAWebAddressByAHostNoLongerThanOneThatReads)
{
    const std::vector<std::pair<std::string_view, std::string_view>> read{
        {"www.abc.info", "в в в точка abc точка info"},
        {"https://abc.info:8080/a-b", "х т т п с двоеточие наклонена черта наклонена черта abc точка info двоеточие "
                                      "осем нула осем нула наклонена черта a тире b"},
        {"http://localhost/x", "х т т п двоеточие наклонена черта наклонена черта localhost наклонена черта x"},
        {"www.abc/", ""},
        {"www.abc.com/a/b", "в в в точка abc точка com наклонена черта a наклонена черта b"},
    };
    for (const auto& [address, words] : read) {
        const BgReadings readings = bg_electronic_reader(address);
        // The reader may return several readings, so the expected words may be any one of them.
        const bool found = std::any_of(readings.begin(), readings.end(),
                                       [&](const BgReading& reading) { return reading.text == words; });
        EXPECT_EQ(found, !words.empty()) << address;
        // None of these addresses holds an "@", so telling the reader so must not change how many
        // readings it gives.
        EXPECT_EQ(bg_electronic_reader(address, false).size(), readings.size()) << address;
    }
    // The host must stop exactly at a known ending: "info" is read but "infos" and "infox" are
    // not, and neither is a host with a trailing point, a digit or a further label.
    for (std::string_view unread : {"www.abc.infos", "www.abc.infox/a", "www.a1.com", "www.abc.com.", "www.abc.co",
                                    "www..com", "http://a.com.www.a.com", "www.abc.d.com"})
        EXPECT_TRUE(bg_electronic_reader(unread).empty()) << unread;
    // A mail address is read only where the span is told it holds an "@".
    EXPECT_FALSE(bg_electronic_reader("ab@abc.com", true).empty());
    EXPECT_TRUE(bg_electronic_reader("ab@abc.com", false).empty());
}

// A span led by a web address's prefix, followed as it grows: wherever the
// follower stands for the address reader, the reader gives the web
// address's one reading or none, as the follower says, at every end.
TEST(BulgarianWebAddressRun, ReadsWhatTheAddressReaderReadsAtEveryEnd)
{
    std::size_t followed = 0;
    for (std::string_view text :
         {"https://abc.info:8080/a-b/c_d.e", "http://a/b//c", "www.abc.com/a/b", "www.abc.d.com/a", "www.abc.infos/a",
          "www.a1.com/a", "http://a:/b", "http://a:1a", "https://a.bg:12/", "www.abc/a b", "www.ab/ї", "www.info/a",
          "www.a/b@c.com", "https://localhost/a", "http://localhostx:1", "ftp://a/b", "www", "wwwa.com/b"}) {
        // The follower builds up state one character at a time, so each text needs a new one.
        BgWebAddressRun run;
        std::string span;
        for (const char32_t c : to_code_points(text)) {
            // The character is appended first because add() is given the span with that character
            // already in it.
            append_utf8(span, c);
            run.add(c, span);
            // Where the follower does not stand for the reader, its answer means nothing and is
            // not compared.
            if (!run.follows())
                continue;
            ++followed;
            const BgReadings readings = bg_electronic_reader(span);
            ASSERT_LE(readings.size(), 1U) << span;
            EXPECT_EQ(run.reads(), readings.size() == 1) << span;
            if (!readings.empty()) {
                EXPECT_EQ(readings.front().cost, bg_web_address_cost) << span;
            }
        }
    }
    // Without this the test would pass even if the follower never followed anything.
    EXPECT_GT(followed, 40U);
}

TEST(BulgarianReaders, ReadTheirLongestTimesWithinTheirBound)
{
    // The time readers are not asked about longer spans, so that a long run
    // of "1:1" is not read again at every end: their longest forms must
    // still be read, and fit.
    const auto length = [](std::string_view text) { return to_code_points(text).size(); };
    // The dash is one code point, like the hyphen, so both ranges are 13 long: five, three and
    // five. The single times are shorter and must still be read.
    for (std::string_view time : {"23:59 - 23:59", "23:59 \u2013 23:59", "23:59 A.M.", "23:59 CEST", "23:59:59"}) {
        std::vector<SpanCandidate> out;
        bg_time_readers(time, 0, out);
        EXPECT_FALSE(out.empty()) << time;
        EXPECT_LE(length(time), bg_longest_time()) << time;
    }
    EXPECT_EQ(length("23:59 - 23:59"), bg_longest_time());
}

// The signs with a spoken name that Bulgarian sets apart as boundaries.
constexpr std::u32string_view named_signs = U"#$%*+/=@^_|~";

TEST(BulgarianReaders, ReadNoSpanLedByASignWithALongerRunOfSignsThanAMarkRun)
{
    // Past such a run the tagger offers a span led by a sign as a plain
    // word only: the readers of such spans must read none of them.
    for (const char32_t sign : named_signs) {
        std::string run;
        // The condition is <=, so the run has one sign more than longest_mark_run, the shortest
        // run past the limit.
        for (std::size_t i = 0; i <= longest_mark_run; ++i)
            append_utf8(run, sign);
        // The run is tried alone, before digits, and behind a currency sign, a plus and a number
        // sign, so that each reader meets it where its own form would begin.
        for (const std::string& span : {run, run + "5", "$" + run + "5", run + "5 лв.", "+" + run + "359 888 123 456",
                                        "№" + run + "5", run + "1/2", "5" + run}) {
            if (span.front() == '5')
                continue; // led by a digit: not bounded
            EXPECT_TRUE(bg_lexical_readers(span).empty()) << span;
            EXPECT_TRUE(bg_money_reader(span).empty()) << span;
            EXPECT_TRUE(bg_telephone_reader(span).empty()) << span;
            EXPECT_TRUE(bg_fraction_readers(span).empty()) << span;
            std::vector<SpanCandidate> measures;
            bg_measure_reader(span, 0, measures);
            EXPECT_TRUE(measures.empty()) << span;
        }
    }
}

TEST(BulgarianTagger, OffersALongRunOfSignsAsAPlainWordOnlyWhereAReadingCouldStart)
{
    // A start inside a long run of one sign offered a plain word before
    // every sign to the run's end, the square of the run's length in all.
    for (const char32_t sign : named_signs) {
        const CodePoints run(2000, sign);
        // One start at the run's beginning and one deep inside it, since a cost growing with the
        // run would show at both.
        for (const std::size_t pos : {std::size_t{0}, std::size_t{700}}) {
            std::vector<SpanCandidate> out;
            bg_tagger().propose(run, pos, out);
            // The limit depends on longest_mark_run and not on the 2000 signs. A candidate at
            // every end would give 2000 from the first start and 1300 from position 700.
            EXPECT_LE(out.size(), 2 * longest_mark_run + 2) << static_cast<std::uint32_t>(sign);
            // Holding the offers down must not lose the word itself: the span reaching the end of
            // the run is still needed.
            EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const SpanCandidate& c) { return c.end == run.size(); }))
                << static_cast<std::uint32_t>(sign);
        }
    }
}

} // namespace
} // namespace tavro::normaliser::bg
