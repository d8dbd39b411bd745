// The Thai readers one by one, the language object and the two walks of
// the span scan: what each gives for the written forms it is meant for and
// for the near misses it must refuse. Whole spans, their classes and costs
// are in the golden tables (readers.tsv, sentences.tsv).

#include "lang/common/verbalizers.h"
#include "lang/th/th_language.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "lang/th/times.h"
#include "lattice/lattice.h"
#include "make_language.h"
#include "registry.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include "support/proposals.h"
#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace tavro::normaliser::th {
namespace {

using testing::expect_cases;

TEST(ThaiLanguage, IsTheThRowWithProfileEightOneTaggerAndNoSeparator)
{
    const Language& language = th_language();
    // A fatal assertion inside a helper ends only that helper; the macro ends this test as well,
    // so front() below is not reached on a bad row.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        th_language, {.code = "th", .profile = 8, .taggers = 1, .span_matcher = false, .word_separator = ""}));
    // Addresses are compared: the language must hold the very object that the other tests call
    // through th_tagger().
    EXPECT_EQ(language.taggers().front(), &th_tagger());
}

TEST(ThaiTables, HoldTheirRows)
{
    // The sizes are asserted, not just expected, because the rows below are indexed without a
    // check.
    ASSERT_EQ(currencies().size(), 21u);
    EXPECT_EQ(currencies()[0].prefixes, (std::vector<std::string>{"฿", "THB ", "THB"}));
    EXPECT_EQ(currencies()[16].suffixes, (std::vector<std::string>{"CHF", "CHF "}));
    // A currency may have no minor unit, so users of a row must test for it.
    EXPECT_EQ(currencies()[4].minor, std::nullopt);
    EXPECT_TRUE(currencies()[2].decimals_before_suffix);
    EXPECT_FALSE(currencies()[1].decimals_before_suffix);
    ASSERT_EQ(units().size(), 80u);
    // The second argument is the last character of the text. The result is a pointer, null when no
    // unit ends there, as for "5 x".
    EXPECT_EQ(unit_ending("5 km/h", U'h')->spoken, "กิโลเมตรต่อชั่วโมง");
    EXPECT_EQ(unit_ending("5 กม.", U'.')->spoken, "กิโลเมตร");
    EXPECT_EQ(unit_ending("5 x", U'x'), nullptr);
    ASSERT_EQ(months().size(), 12u);
    EXPECT_EQ(months()[11].name, "ธันวาคม");
    EXPECT_EQ(months()[11].abbreviation, "ธ.ค");
    // Bit n of the mask stands for row n of currencies(): $ gives 1 << 1, so only row 1 needs a
    // look. A character that no row answers to gives 0. Reordering the table therefore changes
    // these masks.
    EXPECT_EQ(prefix_rows(U'$'), 1u << 1);
    EXPECT_EQ(suffix_rows(U'D'), (1u << 1) | (1u << 11) | (1u << 15) | (1u << 17) | (1u << 18));
    EXPECT_EQ(prefix_rows(U'ก'), 0u);
}

TEST(ThaiTables, KeywordsAfterANumberStopOrLimitTheSpan)
{
    // The limit is an index in code points. In "บาท ทุก" the keyword fills 0 to 2 and the limit is
    // 3, where the space stands. It is set only when a space and then more text follow, so บาท
    // alone is found but has no limit.
    const auto stop = [](std::u32string_view text) { return keyword_stop(text, 0); };
    EXPECT_FALSE(stop(U"ทุก").found);
    EXPECT_TRUE(stop(U"บาท").found);
    EXPECT_EQ(stop(U"บาท").limit, std::nullopt);
    EXPECT_EQ(stop(U"บาท ทุก").limit, 3u);
    // ค and พ may begin an era or a year: no limit.
    EXPECT_EQ(stop(U"บาท ค่า").limit, std::nullopt);
    // A digit after the space sets no limit either.
    EXPECT_EQ(stop(U"บาท ๕").limit, std::nullopt);
    EXPECT_EQ(stop(U"ธ.ค ทุก").limit, 3u);
    // The unit "ม" is followed by its point, not by a space: no limit.
    EXPECT_EQ(stop(U"ม.ค ทุก").limit, std::nullopt);
}

TEST(ThaiNumberWords, SpeakDigitStrings)
{
    // A final one after a larger part is เอ็ด, as in 11, 101 and 1,000,001. Digits are spoken in
    // sixes from the right: 1000001000000 is 1, 000001, 000000, and the middle one stays หนึ่ง
    // because ล้าน follows it. Commas are skipped wherever they stand after the first digit, so
    // "1,,2" is twelve, but a leading one refuses the string. Nineteen digits are too many.
    expect_cases(say_digit_string, {{"0", "ศูนย์"},
                                    {"1", "หนึ่ง"},
                                    {"10", "สิบ"},
                                    {"11", "สิบเอ็ด"},
                                    {"20", "ยี่สิบ"},
                                    {"21", "ยี่สิบเอ็ด"},
                                    {"101", "หนึ่งร้อยเอ็ด"},
                                    {"1,001", "หนึ่งพันเอ็ด"},
                                    {"250,000", "สองแสนห้าหมื่น"},
                                    {"1,000,000", "หนึ่งล้าน"},
                                    {"1,000,001", "หนึ่งล้านเอ็ด"},
                                    {"1,000,000,000,000", "หนึ่งล้านล้าน"},
                                    {"1,000,000,000,001", "หนึ่งล้านล้านเอ็ด"},
                                    {"1000001000000", "หนึ่งล้านล้านหนึ่งล้าน"},
                                    {"1,,2", "สิบสอง"},
                                    {"12,", "สิบสอง"},
                                    {"๑๒", "สิบสอง"},
                                    {"1๒", "สิบสอง"},
                                    {"999999999999999999",
                                     "เก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าล้านล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้า"
                                     "ล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้า"},
                                    {"1000000000000000000", std::nullopt},
                                    {",1", std::nullopt},
                                    {"00", std::nullopt},
                                    {"", std::nullopt},
                                    {"1a", std::nullopt}});
}

TEST(ThaiNumberWords, SpeakSignedNumbersDigitRunsAndDecimals)
{
    // Several digits with a leading zero are spoken one by one, which say_digit_string refuses to
    // do. A sign, hyphen or U+2212, may stand before a number, even 0, but not before such a run,
    // so "-007" has no words.
    expect_cases(say_cardinal, {{"00", "ศูนย์ศูนย์"},
                                {"007", "ศูนย์ศูนย์เจ็ด"},
                                {"-0", "ลบศูนย์"},
                                {"\u22125", "ลบห้า"},
                                {"-007", std::nullopt},
                                {"-", std::nullopt},
                                {"", std::nullopt},
                                {"0,1", std::nullopt}});
    // Unlike the cardinal reader, this one takes digits only; a single comma refuses the text.
    expect_cases(read_digits, {{"0123", "ศูนย์หนึ่งสองสาม"}, {"1,2", std::nullopt}, {"", std::nullopt}});
    // The part before the point is spoken as a number and may have commas; the part after it is
    // spoken digit by digit, so .25 is two five. Both parts must be present.
    expect_cases(say_decimal, {{"3.14", "สามจุดหนึ่งสี่"},
                               {"0.05", "ศูนย์จุดศูนย์ห้า"},
                               {"1,000.25", "หนึ่งพันจุดสองห้า"},
                               {".5", std::nullopt},
                               {"5.", std::nullopt},
                               {"1.2.3", std::nullopt}});
    expect_cases(say_signed_decimal, {{"-1.5", "ลบหนึ่งจุดห้า"}, {"-.5", std::nullopt}});
}

TEST(ThaiNumberWords, TheCardinalTestAgreesWithTheSpeaker)
{
    std::mt19937 random(66);
    // Two digit scripts, the comma and both minus signs are mixed, so that signs and commas also
    // land in places where they are not allowed.
    constexpr std::array<std::string_view, 8> pieces{"0", "1", "9", ",", "-", "\u2212", "๐", "๕"};
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Lengths run from 0 to 21, which takes in the empty text and numbers beyond the
        // eighteen-digit limit.
        const int length = static_cast<int>(random() % 22);
        for (int k = 0; k < length; ++k)
            text += pieces[random() % pieces.size()];
        // The quick test must agree in both directions: a yes without words would promise a
        // reading that cannot be given, and a no with words would lose one.
        EXPECT_EQ(is_cardinal_text(text), say_cardinal(text).has_value()) << '"' << text << '"';
    }
}

TEST(ThaiTimes, SpeakTheirShapeAndRefuseAnother)
{
    // The two steps depend on each other: time_shape picks a code and say_time speaks the text
    // under it. A shape without words fails the test, so the refusals in the table have to come
    // from time_shape.
    const auto spoken = [](std::string_view text) -> std::optional<std::string> {
        const auto shape = time_shape(text);
        if (!shape)
            return std::nullopt;
        auto words = say_time(text, *shape);
        EXPECT_TRUE(words.has_value()) << "a time shape without words: " << text;
        return words;
    };
    // With AM, 12 becomes hour 0; with PM, 2 becomes 14 while 12 stays. An hour of 13 is refused
    // with PM, and so are seconds. Without a marker the numbers are spoken as written, as in
    // 25:99. Hours and minutes must share one digit script, and zero minutes and seconds are left
    // unsaid.
    expect_cases(spoken, {{"14:30", "สิบสี่นาฬิกาสามสิบนาที"},
                          {"๑๔:๓๐", "สิบสี่นาฬิกาสามสิบนาที"},
                          {"๐๐:๑๕", "ศูนย์นาฬิกาสิบห้านาที"},
                          {"12:30 AM", "ศูนย์นาฬิกาสามสิบนาที"},
                          {"12:30am", "ศูนย์นาฬิกาสามสิบนาที"},
                          {"11:30 AM", "สิบเอ็ดนาฬิกาสามสิบนาที"},
                          {"12:30 PM", "สิบสองนาฬิกาสามสิบนาที"},
                          {"2:30 p.m.", "สิบสี่นาฬิกาสามสิบนาที"},
                          {"25:99", "ยี่สิบห้านาฬิกาเก้าสิบเก้านาที"},
                          {"14:00:00", "สิบสี่นาฬิกา"},
                          {"14:๐๐", std::nullopt},
                          {"13:00 PM", std::nullopt},
                          {"2:30:15 PM", std::nullopt},
                          {"2:30 PM UTC", std::nullopt},
                          {"14:5", std::nullopt},
                          {"14", std::nullopt},
                          {"1:2:3:4", std::nullopt}});
    // The code must fit the text: 14:30 has words under its own shape but none under this one.
    EXPECT_EQ(say_time("14:30", 1040000), std::nullopt);
    EXPECT_EQ(say_time("9:00 - 17:00", time_range_code), "เก้านาฬิกาถึงสิบเจ็ดนาฬิกา");
    // A range code needs two times.
    EXPECT_EQ(say_time("9:00", time_range_code), std::nullopt);
}

// The candidate is passed by value, so each call renders a fresh copy and returns it with its
// text.
SpanCandidate rendered(std::string_view written, SpanCandidate candidate)
{
    const CodePoints chars = to_code_points(written);
    // The end is set here to the whole text, counted in code points, so the 0 that callers write
    // as the end is never used.
    candidate.end = static_cast<std::uint32_t>(chars.size());
    th_tagger().render(chars, 0, candidate);
    return candidate;
}

TEST(ThaiRender, WritesOnlyCandidatesProposedWithoutText)
{
    // Text that is already there is kept, though the written span says something else; only an
    // empty text is filled from the span.
    EXPECT_EQ(rendered("abc", {"name: \"x\"", 0, 100000000, plain_class}).text, "name: \"x\"");
    EXPECT_EQ(rendered("สวัสดี", {"", 0, 100000000, plain_class}).text, "name: \"สวัสดี\"");
    EXPECT_EQ(rendered("?!", {"", 0, 1150000, punctuation_class}).text, "name: \"?!\"");
    // This ratio and the signed number below share the cardinal class and differ in weight.
    EXPECT_EQ(rendered("16:9", {"", 0, 3600000, cardinal_class}).text, "name: \"สิบหกต่อเก้า\"");
    EXPECT_EQ(rendered("-5", {"", 0, 2200000, cardinal_class}).text, "name: \"ลบห้า\"");
    // The gap before the zone is a no-break space, which a name may hold where an ordinary space
    // is refused by the sentence verbaliser.
    EXPECT_EQ(rendered("14:30 UTC", {"", 0, 2070000, time_class}).text,
              "name: \"สิบสี่นาฬิกาสามสิบนาที\u00A0ยูทีซี\"");
    EXPECT_EQ(rendered("USD 5", {"", 0, 2130000, money_class}).text, "name: \"ห้าดอลลาร์สหรัฐ\"");
    // A candidate whose span has no reading in its class is a broken promise of the tagger, so
    // render throws instead of leaving the text empty.
    EXPECT_THROW(rendered("abc", {"", 0, 2200000, cardinal_class}), std::logic_error);
}

// The result is empty both when the token text does not parse and when the verbaliser refuses the
// items.
std::optional<std::string> sentence_of(std::string_view token_text)
{
    const auto items = parse_token_text(token_text);
    if (!items)
        return std::nullopt;
    return th_language().verbalize_sentence(*items);
}

TEST(ThaiVerbalizer, JoinsItemsWithoutSeparator)
{
    EXPECT_EQ(sentence_of("tokens { name: \"หนึ่ง\" } tokens { name: \"ร้อย\" }"), "หนึ่งร้อย");
    EXPECT_EQ(sentence_of("tokens { name: \"ดร.\u00A0\" } tokens { name: \"ก\" }"), "ดร. ก");
    // One name with an ordinary space refuses the whole sentence, not just its own item.
    EXPECT_EQ(sentence_of("tokens { name: \"หนึ่ง\" } tokens { name: \"a b\" }"), std::nullopt);
    // The date is spoken day, month, year although its fields arrive in the opposite order, and
    // the next item follows without a gap.
    EXPECT_EQ(sentence_of("tokens { date { year: \"ปี\" month: \"มกราคม\" day: \"วันที่ห้า\" } } tokens { name: \"!\" }"),
              "วันที่ห้า มกราคม ปี!");
    EXPECT_EQ(sentence_of("tokens { date { day: \"ห้า\" month: \"มกราคม\" } }"), std::nullopt);
}

// Texts of Thai words, start words, numbers, signs and spaces, run through
// both walks: every plain end offered, and only the ends a path can use.
std::string random_thai_text(std::mt19937& random)
{
    // The size is written out and has to follow the list: with too large a number the rest of the
    // array would be empty pieces. The space stands twice, which doubles its chance of being
    // drawn.
    constexpr std::array<std::string_view, 34> pieces{
        "ราคา", "ครับ", "วันที่", "ที่", "บาท",  "มกราคม", "ม.ค.", "พ.ศ.", " ",    " ",   "5",   "12", "2567",
        "0",    ".",    ":",      "-",   "฿",    "$",      "€",    ",",    "AM",   "ทุก", "ค่า", "Louis ", "XIV",
        "สวัสดี", "!!",   "ดร.",    "๕",   "abc", "เล่มที่",  "30",   "ก"};
    std::string text;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i)
        text += pieces[random() % pieces.size()];
    return text;
}

std::unique_ptr<const Language> every_end_language()
{
    // The description has to match th_language() in everything but the tagger; otherwise a
    // difference in the lattice results would not point to the span scan.
    LanguageDescription th("th", {8, 0}, basic_verbalize_token);
    // The flag makes this tagger offer every plain end, which serves as the reference for the
    // shorter walk.
    th.taggers.push_back(std::make_unique<ThTagger>(true));
    th.verbalize_sentence = th_verbalize_sentence;
    th.word_separator = "";
    // The description is moved because it owns its tagger through a unique pointer.
    return make_language(std::move(th));
}

TEST(ThaiSpanScan, OffersFewerPlainEndsWithoutChangingAnyResult)
{
    const auto every_end = every_end_language();
    std::mt19937 random(20261218);
    for (int i = 0; i < 1000; ++i) {
        const std::string text = random_thai_text(random);
        const CodePoints chars = to_code_points(text);
        // What is compared is the result of the whole lattice, not the offers, which are meant to
        // differ.
        EXPECT_EQ(run_lattice(th_language(), chars), run_lattice(*every_end, chars)) << '"' << text << '"';
    }
}

TEST(ThaiSpanScan, OffersFewerPlainEndsInALongRun)
{
    std::string run;
    for (int i = 0; i < 200; ++i)
        run += "สวัสดี";
    // The word has six code points, so the run is 1200 long and the digit stands at index 1200.
    const CodePoints chars = to_code_points(run + "5");
    std::vector<SpanCandidate> fewer, every;
    th_tagger().propose(chars, 0, fewer);
    ThTagger(true).propose(chars, 0, every);
    // Every end from 1 to 1200 is offered, against a single one from the shorter walk: 1200, just
    // before the digit.
    EXPECT_EQ(every.size(), chars.size() - 1);
    ASSERT_EQ(fewer.size(), 1u);
    EXPECT_EQ(fewer.front().end, chars.size() - 1);
}

// Long runs of marks or of plain characters, where the tagger finds a
// run's end once for every start inside it and looks only at the ends a
// path can use: the lattice reads them as with every end offered. Texts of
// one length are read in turn, so that what one keeps of its run never
// answers for another.
TEST(ThaiSpanScan, ReadsLongRunsAsWithEveryEndOffered)
{
    const auto every_end = every_end_language();
    for (const std::string_view piece : {"&", "!", ".", "&ก", "-5", "&:", "½⅓", "½", "ก½.", "⅓-"})
        for (const std::size_t length : {70u, 140u, 300u}) {
            std::string text;
            while (text.size() < length)
                text += piece;
            text.resize(length);
            // The run starts at position 0 in the first shape and ends at a digit; in the other
            // two it starts after a digit or a Thai letter and reaches the end of the text.
            for (const std::string& shaped : {text + "5", "5" + text, "ก" + text}) {
                const CodePoints chars = to_code_points(shaped);
                EXPECT_EQ(run_lattice(th_language(), chars), run_lattice(*every_end, chars))
                    << piece << " " << length;
            }
        }
}

// What the tagger keeps of a run of marks or of plain characters is
// emptied at the next text's first position, a space or a mark too: a text
// of the same length in the same place, whose run is shorter, offers the
// ends of its own.
TEST(ThaiSpanScan, KeepsNothingOfTheLastRunInTheSamePlace)
{
    // The positions are walked upwards from 0, since what the tagger keeps is emptied at a text's
    // first position. The span views the caller's buffer without copying it, which the reuse below
    // depends on.
    const auto ends = [](std::span<const char32_t> chars) {
        std::vector<std::vector<std::uint32_t>> offers;
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<std::uint32_t> here;
            for (const SpanCandidate& c : testing::proposed_at(th_tagger(), chars, pos))
                here.push_back(c.end);
            offers.push_back(here);
        }
        return offers;
    };
    // Both texts of a pair have twelve code points. The second starts with a space or a mark and
    // breaks its runs earlier, so an end kept from the first would show up as an offer too far
    // along.
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"&&&&&&&&&&&&", " &&5ก&&&&&&&"},
        {"½⅓½⅓½⅓½⅓½⅓½⅓", "&½⅓ ½⅓5½⅓½⅓½"},
        {"½⅓½⅓½⅓½⅓½⅓½⅓", " ½⅓5½⅓½⅓½⅓½⅓"},
    };
    for (const auto& [last, written] : texts) {
        const CodePoints next = to_code_points(written);
        CodePoints chars = to_code_points(last);
        ASSERT_EQ(chars.size(), next.size());
        // The result is dropped; this walk only fills what the tagger keeps with the runs of the
        // first text.
        ends(chars);
        // Overwriting in place keeps the address and the length the same, so neither can tell the
        // tagger that the text is new.
        std::copy(next.begin(), next.end(), chars.begin());
        // This walk must come before the one over next, which would otherwise replace what was
        // kept of the first text and hide a stale end.
        const auto walked = ends(chars);
        EXPECT_EQ(walked, ends(next)) << written;
    }
}

} // namespace
} // namespace tavro::normaliser::th
