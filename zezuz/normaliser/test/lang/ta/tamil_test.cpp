// The Tamil readers one by one, and the tables they read: what each gives
// for the written forms it is meant for and for the near misses it must
// refuse. Whole spans, their ranks and weights are in the golden tables
// (readers.tsv, sentences.tsv).

#include "lang/ta/context_words.h"
#include "lang/ta/date_time.h"
#include "lang/ta/identifiers.h"
#include "lang/ta/ta_language.h"
#include "lang/ta/number.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/quantity.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/verbalize.h"
#include "text/utf8.h"

#include "support/reader_cases.h"
#include "support/repeated_offers.h"
#include "support/written_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace tavro::normaliser::ta {
namespace {

using testing::expect_cases;

// Flattens a spelled number to one comparable string. The "digits: " mark keeps a number read
// digit by digit apart from one read as a quantity, which the words alone would not always show.
std::optional<std::string> words_of(const std::optional<SpelledNumber>& spelled)
{
    if (!spelled)
        return std::nullopt;
    return (spelled->digit_by_digit ? "digits: " : "") + spelled->words;
}

TEST(TamilNumberWords, CountInLakhsAndCroresWithJoinedThousands)
{
    // A lone zero is a quantity, but a zero before other digits turns the whole string into a
    // digit by digit reading, as in "00". The groups are three digits, then two each for
    // thousands, lakhs, crores and arabs, with all the rest counted in kharabs: eighteen nines
    // give 9999999 kharabs, themselves spelled in lakhs and thousands. Nineteen digits are
    // refused.
    expect_cases([](std::string_view text) { return words_of(ta_spell_number(text)); },
                 {{"0", "பூஜ்யம்"},
                  {"00", "digits: பூஜ்யம் பூஜ்யம்"},
                  {"21", "இருபத்து ஒன்று"},
                  {"1000", "ஆயிரம்"},
                  {"1001", "ஆயிரத்து ஒன்று"},
                  {"2000", "இரண்டாயிரம்"},
                  {"2500", "இரண்டாயிரத்து ஐநூறு"},
                  {"20000", "இருபதாயிரம்"},
                  {"21000", "இருபத்து ஒன்றாயிரம்"},
                  {"90000", "தொண்ணூறாயிரம்"},
                  {"91000", "தொண்ணூற்று ஒன்றாயிரம்"},
                  {"100000", "ஒரு லட்சம்"},
                  {"250000", "இரண்டு லட்சத்து ஐம்பதாயிரம்"},
                  {"123456", "ஒரு லட்சத்து இருபத்து மூன்றாயிரத்து நானூற்று ஐம்பத்து ஆறு"},
                  {"10000000", "ஒரு கோடி"},
                  {"10000001", "ஒரு கோடியே ஒன்று"},
                  {"1000000001", "ஒரு அரபம்த்து ஒன்று"},
                  {"2000000000", "இரண்டு அரபம்"},
                  {"100000000005", "ஒரு கரபம் ஐந்து"},
                  {"10000000000000", "நூறு கரபம்"},
                  {"௨௦௨௪", "இரண்டாயிரத்து இருபத்து நான்கு"},
                  {"௧௦", "பத்து"}, {"௦௭", "digits: பூஜ்யம் ஏழு"},
                  {"999999999999999999",
                   "தொண்ணூற்று ஒன்பது லட்சத்து தொண்ணூற்று ஒன்பதாயிரத்து தொள்ளாயிரத்து தொண்ணூற்று ஒன்பது கரபம் "
                   "தொண்ணூற்று ஒன்பது அரபம்த்து தொண்ணூற்று ஒன்பது கோடியே தொண்ணூற்று ஒன்பது லட்சத்து "
                   "தொண்ணூற்று ஒன்பதாயிரத்து தொள்ளாயிரத்து தொண்ணூற்று ஒன்பது"},
                  {"1000000000000000000", std::nullopt},
                  {"", std::nullopt},
                  {"1a", std::nullopt}});
    // Twenty-one digits are past the eighteen digit limit on quantities, yet the leading zero
    // still gets them read one by one. The first eight characters are exactly the mark; a refused
    // number would give an empty string and fail the comparison.
    EXPECT_EQ(words_of(ta_spell_number("0" + std::string(20, '1'))).value_or("").substr(0, 8), "digits: ");
}

TEST(TamilNumberWords, ClassifiesWesternAndIndianGrouping)
{
    // Western commas part groups of three; Indian ones part a last group of three from groups of
    // two, with one or two digits in front. "123,45,678" mixes the two and is refused, as is
    // "0,123", whose first group is zero. "007" is a digit string, not a malformed number.
    for (const auto& [text, kind] : std::vector<std::pair<std::string_view, NumberClass>>{
             {"1,234", NumberClass::whole_number},
             {"12,345,678", NumberClass::whole_number},
             {"1,00,000", NumberClass::whole_number},
             {"12,34,56,789", NumberClass::whole_number},
             {"007", NumberClass::digit_string},
             {"1,0000", NumberClass::not_number},
             {"1,23", NumberClass::not_number},
             {"0,123", NumberClass::not_number},
             {"123,45,678", NumberClass::not_number},
             {"1,,000", NumberClass::not_number},
             {"1234567890123456789", NumberClass::not_number},
             {"", NumberClass::not_number}})
        EXPECT_EQ(ta_classify_number(text), kind) << text;
    // Both strings write 100000, so the grouping style must leave no trace in the words.
    EXPECT_EQ(ta_spell_grouped_number("1,00,000")->words, ta_spell_grouped_number("100,000")->words);
}

TEST(TamilNumberWords, AdjectivalFormsDecimalsPenaltiesAndHalves)
{
    // A closing "ஒன்று" becomes "ஒரு", also inside the joined word for 11. Nine begins with
    // similar letters but does not end that way, so it comes back unchanged.
    EXPECT_EQ(ta_adjectival_form("பதினொன்று"), "பதினொரு");
    EXPECT_EQ(ta_adjectival_form("இருபத்து ஒன்று"), "இருபத்து ஒரு");
    EXPECT_EQ(ta_adjectival_form("ஒன்பது"), "ஒன்பது");
    // Digits after the point are read one by one and a closing zero is kept, so "2.50" ends in
    // "ஐந்து பூஜ்யம்". Five digits before the point and three after it are taken; six before or
    // four after are refused.
    expect_cases([](std::string_view text) { return ta_spell_decimal(text, false); },
                 {{"2.50", "இரண்டு புள்ளி ஐந்து பூஜ்யம்"},
                  {"12345.678", "பன்னிரண்டாயிரத்து முந்நூற்று நாற்பத்து ஐந்து புள்ளி ஆறு ஏழு எட்டு"},
                  {"123456", std::nullopt},
                  {"1.2345", std::nullopt}});
    // The same speller with its flag set gives the adjectival ending, "ஒரு" in place of "ஒன்று",
    // and takes a number without a point.
    EXPECT_EQ(ta_spell_decimal("21", true), "இருபத்து ஒரு");
    // Two parts with a leading zero cost 1.0, one part costs 0.5, and a range without such zeros
    // costs nothing.
    EXPECT_EQ(ta_leading_zero_penalty("007-08"), 1.0);
    EXPECT_EQ(ta_leading_zero_penalty("7-8"), 0.0);
    EXPECT_EQ(ta_leading_zero_penalty("-05"), 0.5);
    for (std::string_view yes : {"1.5-2.5", "-12,345.5", "10½", "¾"})
        EXPECT_TRUE(ta_is_numeric(yes)) << yes;
    for (std::string_view no : {"123456-7", "1.5.5"})
        EXPECT_FALSE(ta_is_numeric(no)) << no;
    // "11/2" is taken as one and a half, not as eleven halves, and Tamil "௩௧/௨" likewise as three
    // and a half. "10½" counts but "11½" does not, nor does a zero before the half. A plain "1/2"
    // is no half here, though the single character "½" is a bare fraction.
    for (const auto& [text, kind] : std::vector<std::pair<std::string_view, HalfKind>>{
             {"1½", HalfKind::number_and_half},
             {"2 1/2", HalfKind::number_and_half},
             {"10½", HalfKind::number_and_half},
             {"௩௧/௨", HalfKind::number_and_half},
             {"11/2", HalfKind::number_and_half},
             {"½", HalfKind::bare_fraction},
             {"11½", HalfKind::not_half},
             {"½½", HalfKind::not_half},
             {"1/2", HalfKind::not_half},
             {"0½", HalfKind::not_half}})
        EXPECT_EQ(ta_half_kind(text), kind) << text;
}

TEST(TamilOrdinals, ReplaceTheFinalVowelSignAndCountInCrores)
{
    // The table has 99 entries, so larger ordinals such as 150000 are put together from a cardinal
    // beginning and an ordinal ending.
    EXPECT_EQ(ta_ordinal_table_size(), 99u);
    // 1 has a word of its own, but 21 and 101 end in the regular form of "ஒன்று". Unlike the
    // cardinals, which have a word for a thousand million, ordinals go on counting crores:
    // 1000000000 is "நூறு கோடியாவது", the hundred-crore form.
    for (const auto& [n, words] : std::vector<std::pair<std::uint64_t, std::string_view>>{
             {1, "முதலாவது"},
             {2, "இரண்டாவது"},
             {6, "ஆறாவது"},
             {11, "பதினொன்றாவது"},
             {21, "இருபத்து ஒன்றாவது"},
             {90, "தொண்ணூறாவது"},
             {100, "நூறாவது"},
             {101, "நூற்று ஒன்றாவது"},
             {250, "இருநூற்று ஐம்பதாவது"},
             {1000, "ஆயிரமாவது"},
             {1001, "ஆயிரத்து ஒன்றாவது"},
             {2000, "இரண்டாயிரத்தாவது"},
             {21005, "இருபத்து ஒன்றாயிரத்து ஐந்தாவது"},
             {100000, "ஒரு லட்சத்தாவது"},
             {150000, "ஒரு லட்சத்து ஐம்பதாயிரத்தாவது"},
             {2000001, "இருபது லட்சத்து ஒன்றாவது"},
             {10000000, "ஒரு கோடியாவது"},
             {12000000, "ஒரு கோடியே இருபது லட்சத்தாவது"},
             {1000000000, "நூறு கோடியாவது"}})
        EXPECT_EQ(ta_ordinal_words(n), words) << n;
    // The English ending is not matched against the number, so "5st" gives 5 just as "5th" does.
    // The hyphen is optional, and Tamil digits are taken.
    for (std::string_view written : {"5வது", "5-வது", "5ஆவது", "5-ஆவது", "5th", "5st", "௫வது"})
        EXPECT_EQ(ta_parse_ordinal_suffix(written), 5u) << written;
    // A leading zero, an ending with no number before it, a ten digit number and an ending in
    // capitals are all refused.
    for (std::string_view written : {"05வது", "வது", "1234567890th", "5TH"})
        EXPECT_EQ(ta_parse_ordinal_suffix(written), std::nullopt) << written;
}

TEST(TamilDateTime, JudgesClockTimesAndSpeaksDurations)
{
    // Code 2 marks the forms that are no clock time here, such as an hour of 25, 13 with PM,
    // seconds with PM, or a zone written without its blank. The two whole hours, "10:00" and
    // "24:00", get code 1. The adjustment is 0.3 for hours with minutes and 0.0 once seconds are
    // written.
    for (const auto& [text, code, adjustment] : std::vector<std::tuple<std::string_view, int, double>>{
             {"5 PM", 0, -0.1},
             {"10:30", 0, 0.3},
             {"10:00", 1, 0.3},
             {"24:00", 1, 0.3},
             {"10:30:15", 0, 0.0},
             {"10:30 IST", 0, 0.3},
             {"13:00 PM", 2, 0.0},
             {"5:30:10 PM", 2, 0.0},
             {"௫ PM", 2, 0.0},
             {"25:00", 2, 0.0},
             {"5", 2, 0.0},
             {"5:", 2, 0.0},
             {":30", 2, 0.0},
             {"5:30:00:", 2, 0.0},
             {"10:30IST", 2, 0.0}}) {
        const TimeShape shape = ta_time_shape(text);
        EXPECT_EQ(shape.code, code) << text;
        EXPECT_DOUBLE_EQ(shape.adjustment, adjustment) << text;
    }
    // The word depends on the hour as well as on AM or PM: 12 PM is midday but 12 AM is night, and
    // PM turns from evening at 7 to night at 9. Small and capital letters are both taken.
    for (const auto& [text, period] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"12 PM", "மதியம்"}, {"12:15 pm", "மதியம்"}, {"12 AM", "இரவு"}, {"1 AM", "இரவு"},
             {"6:30 am", "காலை"}, {"7 PM", "மாலை"}, {"9 PM", "இரவு"}})
        EXPECT_EQ(ta_field_value(ta_time_fields(text, true)->text, "day_period: \""), period) << text;
    // The day period comes first in the token although it is written after the time, and the zone
    // is spelled letter by letter.
    EXPECT_EQ(ta_time_fields("5:30 PM IST", true)->text,
              "time { day_period: \"மதியம்\" hours: \"ஐந்து\" minutes: \"முப்பது\" zone: \"ஐ எஸ் டி\" }");
    // Zero minutes drop out of the token altogether, and the zero before the hour is not spoken.
    EXPECT_EQ(ta_time_fields("07:00", true)->text, "time { hours: \"ஏழு\" }");
    EXPECT_EQ(ta_time_fields("10:5", true)->text, ta_time_fields("10:05", true)->text);
    // The adjustments fit a base of 0.3 without seconds and 0.0 with them, less 0.01 for each part
    // equal to one: "1:30" gives 0.3 - 0.01 = 0.29, and "1:01:01" gives -0.03. Zero minutes go
    // unspoken, but a zero hour is said.
    for (const auto& [text, words, adjustment] : std::vector<std::tuple<std::string_view, std::string_view, double>>{
             {"1:30", "ஒரு மணி முப்பது நிமிடங்கள்", 0.29},
             {"2:00", "இரண்டு மணி", 0.3},
             {"0:01:01", "பூஜ்யம் மணி ஒரு நிமிடம் ஒரு விநாடி", -0.02},
             {"1:01:01", "ஒரு மணி ஒரு நிமிடம் ஒரு விநாடி", -0.03}}) {
        const auto duration = ta_duration_words(text);
        // The assertion ends the test before an empty result could be dereferenced below.
        ASSERT_TRUE(duration) << text;
        EXPECT_EQ(duration->text, words);
        // Values such as 0.29 have no exact binary form, so a sum of adjustments may miss the
        // literal in its last bits; hence the small tolerance.
        EXPECT_NEAR(duration->adjustment, adjustment, 1e-9) << text;
    }
    // A day runs from 1 to 31 in one or two digits. "07" is read as seven rather than digit by
    // digit, while "007" is refused for its length.
    expect_cases([](std::string_view t) { return ta_spell_day(t); },
                 {{"1", "ஒன்று"}, {"07", "ஏழு"}, {"31", "முப்பத்து ஒன்று"}, {"௩௧", "முப்பத்து ஒன்று"},
                  {"0", std::nullopt}, {"32", std::nullopt}, {"007", std::nullopt}});
    // "0999" has four digits and is still refused, since its value lies below the years accepted;
    // "3000" lies above them.
    expect_cases([](std::string_view t) { return ta_spell_year(t, true); },
                 {{"2024", "இரண்டாயிரத்து இருபத்து நான்கு"},
                  {"1999", "ஆயிரத்து தொள்ளாயிரத்து தொண்ணூற்று ஒன்பது"},
                  {"999", std::nullopt}, {"3000", std::nullopt}, {"0999", std::nullopt}});
}

TEST(TamilIdentifiers, SpellLettersGroupsAndDottedNumbers)
{
    expect_cases(ta_spell_letters, {{"Ab", "ஏ பி"}, {"SQL", "எஸ் கியூ எல்"}, {"Pb", "பி பி"}, {"", std::nullopt},
                                    {"x1", std::nullopt}, {"É", std::nullopt}});
    // A single digit and a longer group are both read digit by digit, but a leading zero or a
    // letter makes the whole group fail.
    expect_cases(ta_read_number_group, {{"7", "ஏழு"}, {"070", std::nullopt}, {"12a", std::nullopt},
                                        {"1234", "ஒன்று இரண்டு மூன்று நான்கு"}, {"12ab", std::nullopt}});
    // With 3 passed in, "1.2" has too few parts. A part is read as a quantity, so the 10 in
    // "1.2.10" is "பத்து", and a part with a leading zero is refused, as is a closing full stop.
    expect_cases([](std::string_view t) { return ta_read_dotted_number(t, 3); },
                 {{"1.2.3", "ஒன்று டாட் இரண்டு டாட் மூன்று"}, {"௧.௨.௩", "ஒன்று டாட் இரண்டு டாட் மூன்று"},
                  {"1.2.10", "ஒன்று டாட் இரண்டு டாட் பத்து"}, {"1.2", std::nullopt}, {"1.02.3", std::nullopt},
                  {"1.2.3.", std::nullopt}});
    // U+0B84 is an unassigned code point and still counts as a sign. The Tamil digits, which begin
    // at U+0BE6, do not, so they must be tested for separately.
    EXPECT_TRUE(ta_is_tamil_sign(0x0B82));
    EXPECT_TRUE(ta_is_tamil_sign(0x0B84));
    EXPECT_TRUE(ta_is_tamil_sign(0x0BD7));
    EXPECT_FALSE(ta_is_tamil_sign(0x0BD8));
    EXPECT_FALSE(ta_is_tamil_sign(0x0BE6));
    // The key must equal the whole first field: the row for "ab" comes first and begins with "a",
    // but is passed over.
    EXPECT_EQ(ta_tsv_lookup("ab\tx\na\ty\n", "a"), "y");
}

// Joins text and adjustment so that one comparison checks content, weight and order together.
// std::to_string writes six decimals, which is why the expected strings end in forms such as
// "@1.000000".
std::vector<std::string> texts(const std::vector<TaReading>& readings)
{
    std::vector<std::string> out;
    for (const TaReading& reading : readings)
        out.push_back(reading.text + " @" + std::to_string(reading.adjustment));
    return out;
}

TEST(TamilIdentifiers, ElectronicReadingsInTheirOrder)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(ta_electronic_readings("a@b.com")), V{"username: \"a\" domain: \"b.com\" @1.000000"});
    EXPECT_TRUE(ta_electronic_readings("a@@b.com").empty());
    EXPECT_TRUE(ta_electronic_readings("@b.com").empty());
    // A formula needs real subscript digits: "H2O" gives nothing. It may not open with a
    // subscript, "Xy" is no chemical element, and the closing bracket in "NaCl₂)" has no partner.
    EXPECT_EQ(texts(ta_electronic_readings("H₂O")), V{"fragment_id: \"H₂O\" @1.200000"});
    for (std::string_view no : {"H2O", "₂H", "Xy₂", "NaCl₂)"})
        EXPECT_TRUE(ta_electronic_readings(no).empty()) << no;
    EXPECT_EQ(texts(ta_electronic_readings("(NH₄)₂SO₄")).size(), 1u);
    // The "www" is either drawn into the protocol or left in the domain. Both readings are
    // offered, the joined one first and with the lower adjustment, 2.00 against 2.01.
    EXPECT_EQ(texts(ta_electronic_readings("https://www.a.in")),
              (V{"protocol: \"httpswww\" domain: \"a.in\" @2.000000",
                 "protocol: \"https\" domain: \"www.a.in\" @2.010000"}));
    EXPECT_TRUE(ta_electronic_readings("http://a^b").empty());
    EXPECT_TRUE(ta_electronic_readings("www.").empty());
    EXPECT_EQ(texts(ta_electronic_readings("192.168.1.1")), V{"domain: \"192.168.1.1\" @1.000000"});
    // Four number parts are needed, neither three nor five, and "1234" is too long for one. A
    // suffix in capitals or a second dot before "pdf" is refused, though "report.pdf" below is
    // read as a domain.
    for (std::string_view no : {"192.168.1", "1.2.3.4.5", "1234.1.1.1", "a.COM", "a..com", "report.final.pdf", ".pdf",
                                "C:/x", "\\", "/"})
        EXPECT_TRUE(ta_electronic_readings(no).empty()) << no;
    // A domain with a closing slash is also a path, and the domain reading comes first.
    EXPECT_EQ(texts(ta_electronic_readings("ab.com/")),
              (V{"domain: \"ab.com/\" @1.100000", "path: \"ab.com/\" @1.000000"}));
    EXPECT_EQ(texts(ta_electronic_readings("report.pdf")), V{"domain: \"report.pdf\" @1.100000"});
    // The path is the last reading, whatever precedes it, and its backslashes go into the token as
    // they are, not doubled.
    for (std::string_view path : {"C:\\Users\\x", "\\share", "a/b", "/usr/bin"})
        EXPECT_EQ(ta_electronic_readings(path).back().text, "path: \"" + std::string(path) + "\"") << path;
    EXPECT_EQ(texts(ta_electronic_readings("www.a.com/x")),
              (V{"protocol: \"www\" domain: \"a.com/x\" @2.020000", "path: \"www.a.com/x\" @1.000000"}));
}

TEST(TamilIdentifiers, TelephoneShapes)
{
    const std::string ten = "9876543210";
    // Each digit word is followed by a blank, the last one too, so the blank before the closing
    // quote belongs to the expected text.
    const std::string spoken = "number_part: \"ஒன்பது எட்டு ஏழு ஆறு ஐந்து நான்கு மூன்று இரண்டு ஒன்று பூஜ்யம் \"";
    EXPECT_EQ(texts(ta_telephone_readings(ten)), std::vector<std::string>{spoken + " @-0.200000"});
    for (std::string_view grouped : {"98765 43210", "98765-43210", "987 654 3210"})
        EXPECT_EQ(ta_telephone_readings(grouped).size(), 1u) << grouped;
    // Near misses of the shapes around them: a split after four digits, two blanks in place of
    // one, a ten digit number beginning with 5, an area code in brackets without its zero, and a
    // bracket left open.
    for (std::string_view none : {"9876 543210", "98765  43210", "5876543210", "044 8765 4321", "(44) 1234567",
                                  "(444) 1234567", "+91 (98765"})
        EXPECT_TRUE(ta_telephone_readings(none).empty()) << none;
    // One number can fit several shapes, and each gives a reading. The same country code and
    // digits give two when written with blanks and three when run together, so a change to one
    // shape may alter the counts of others.
    EXPECT_EQ(ta_telephone_readings("09876543210").size(), 2u);
    EXPECT_EQ(ta_telephone_readings("044-12345678").front().adjustment, 0.8);
    EXPECT_EQ(ta_telephone_readings("(044) 1234567").size(), 1u);
    EXPECT_EQ(ta_telephone_readings("(044)1234567").size(), 1u);
    EXPECT_EQ(ta_telephone_readings("+91 98765 43210").size(), 2u);
    EXPECT_EQ(ta_telephone_readings("+919876543210").size(), 3u);
    EXPECT_EQ(texts(ta_telephone_readings("௯௮௭௬௫௪௩௨௧௦")), texts(ta_telephone_readings(ten)));
}

TEST(TamilIdentifiers, RomanNumeralsWithContextWordsAndOrdinalEndings)
{
    using V = std::vector<std::string>;
    // Fields follow the written order, with preserve_order set so that it is kept: the key word
    // leads here and the numeral leads in the next case. The hyphen joining them there is not
    // carried over.
    EXPECT_EQ(ta_roman_readings("அத்தியாயம் IV"), V{"preserve_order: true key_cardinal: \"அத்தியாயம்\" integer: \"IV\""});
    EXPECT_EQ(ta_roman_readings("IV-அத்தியாயம்"), V{"preserve_order: true integer: \"IV\" key_cardinal: \"அத்தியாயம்\""});
    // The blank inside the key phrase becomes a no-break space, which keeps the two words together
    // in one field.
    EXPECT_EQ(ta_roman_readings("XX ஆம் நூற்றாண்டு"),
              V{"preserve_order: true integer: \"XX\" key_cardinal: \"ஆம்\u00A0நூற்றாண்டு\""});
    // The ordinal is the numeral's value read by the ordinal rule: "இரண்டாவது".
    EXPECT_EQ(ta_roman_readings("IIஆவது உலகப்போர்"),
              V{"preserve_order: true integer: \"II\" default_ordinal: \"இரண்டாவது\" key_cardinal: \"உலகப்போர்\""});
    EXPECT_EQ(ta_roman_readings("II-வது"), V{"preserve_order: true integer: \"II\" default_ordinal: \"இரண்டாவது\""});
    EXPECT_EQ(ta_roman_readings("II-ஆவது"), V{"preserve_order: true integer: \"II\" default_ordinal: \"இரண்டாவது\""});
    EXPECT_EQ(ta_roman_readings("I-வது"), V{"preserve_order: true integer: \"I\" default_ordinal: \"முதலாவது\""});
    // A numeral alone, without a context word or an ordinal ending, is refused, and so are small
    // letters and a doubled blank. "CI" is 101, past a Roman table of 100 rows.
    for (std::string_view none : {"IIஆவது பாடம்", "IV", "iv அத்தியாயம்", "CI அத்தியாயம்", "அத்தியாயம்  IV"})
        EXPECT_TRUE(ta_roman_readings(none).empty()) << none;
}

TEST(TamilIdentifiers, CompositeCodesAndTheGuardsBeforeThem)
{
    using V = std::vector<std::string>;
    const auto read = [](std::string_view t) { return texts(ta_composite_readings(t)); };
    EXPECT_EQ(read("1.2.3"), V{"ஒன்று டாட் இரண்டு டாட் மூன்று @-0.050000"});
    EXPECT_EQ(read("v1.2.3"), V{"வி ஒன்று டாட் இரண்டு டாட் மூன்று @-0.050000"});
    EXPECT_EQ(read("V1.2"), V{"வி ஒன்று டாட் இரண்டு @-0.050000"});
    EXPECT_EQ(read("v1"), V{"வி ஒன்று @0.000000"});
    // The exponent 2 has its own word for a square after a letter, but not after 10, where "10^2"
    // gets the general power wording and an adjustment of 1.0.
    EXPECT_EQ(read("x^2"), V{"எக்ஸ் ஸ்கொயர் @-0.010000"});
    EXPECT_EQ(read("x^-2"), V{"எக்ஸ் அடுக்கு மைனஸ் இரண்டு @0.000000"});
    EXPECT_EQ(read("x^n"), V{"எக்ஸ் அடுக்கு என் @0.000000"});
    EXPECT_EQ(read("10^6"), V{"பத்து அடுக்கு ஆறு @1.000000"});
    EXPECT_EQ(read("10^2"), V{"பத்து அடுக்கு இரண்டு @1.000000"});
    // Letters are spelled one by one, the hyphen stays, and 19 is read as a quantity. Four digits,
    // as in "1234-A", are read singly instead.
    EXPECT_EQ(read("COVID-19"), V{"சி ஓ வி ஐ டி-பத்தொன்பது @0.000000"});
    EXPECT_EQ(read("A4"), V{"ஏ நான்கு @0.000000"});
    EXPECT_EQ(read("#1"), V{"ஹேஷ் ஒன்று @0.000000"});
    EXPECT_EQ(read("##1"), V{"ஹேஷ் ஹேஷ் ஒன்று @0.000000"});
    EXPECT_EQ(read("A&B"), V{"ஏ மற்றும் பி @0.000000"});
    EXPECT_EQ(read("தமிழ்2"), V{"தமிழ் இரண்டு @0.000000"});
    EXPECT_EQ(read("A4x3"), V{"ஏ நான்கு எக்ஸ் மூன்று @0.000000"});
    EXPECT_EQ(read("1234-A"), V{"ஒன்று இரண்டு மூன்று நான்கு-ஏ @0.000000"});
    for (std::string_view none : {"1.2.2024", "192.168.1.1", "x^", "21st", "5ஆவது", "ABC", "A-B", "A/B", "5km", "100%",
                                  "1990s", "1990கள்", "1990-கள்", "1920x1080", "A-", "-A", "A--B", "A.B", "க2", "05-A",
                                  "42"})
        EXPECT_TRUE(ta_composite_readings(none).empty()) << none;
}

TEST(TamilTables, RowCountsAndIndexesKeepTheirOrder)
{
    EXPECT_EQ(ta_roman_context_words().size(), 19u);
    // Rows are counted by their line ends, so the last row needs one as well to reach 100.
    std::size_t roman_rows = 0;
    for (char c : ta_roman_table())
        roman_rows += c == '\n' ? 1 : 0;
    EXPECT_EQ(roman_rows, 100u);
    EXPECT_EQ(ta_abbreviation_table().size(), 49u);
    EXPECT_FALSE(ta_abbreviations_have_digit_key());
    // A wrong size ends the test here, before the fixed positions below are read.
    ASSERT_EQ(ta_currency_entries().size(), 138u);
    EXPECT_EQ(ta_currency_entries()[0].written, "₹");
    EXPECT_EQ(ta_currency_entries()[69].written, "₹");
    EXPECT_TRUE(ta_currency_entries()[69].singular);
    const CurrencyCharIndex& index = ta_currency_char_index();
    // The index holds positions in ta_currency_entries, in rising order, so table order survives a
    // lookup. Entries 0 and 69 are both "₹", and its list is {0, 69}. A row inserted in the middle
    // of the table shifts the numbers after it. Entries 7 and 76 stand in both lists here, as they
    // begin with "U" and end with "$".
    EXPECT_EQ(index.by_first.at(U'U'), (std::vector<std::uint32_t>{7, 8, 55, 76, 77, 124}));
    EXPECT_EQ(index.by_last.at(U'$'), (std::vector<std::uint32_t>{5, 7, 24, 25, 27, 29, 31, 33, 35, 48, 74, 76, 93, 94,
                                                                   96, 98, 100, 102, 104, 117}));
    EXPECT_EQ(index.by_first.at(U'₹'), (std::vector<std::uint32_t>{0, 69}));
    EXPECT_EQ(index.by_last.at(U'₹'), (std::vector<std::uint32_t>{0, 69}));
    // Units are filed under their last character: "atm" is found under "m" and "km/h" under "h".
    // Repeated spellings are kept as separate entries, four of them for "km/h".
    const auto& under_m = ta_unit_index().at(U'm');
    ASSERT_EQ(under_m.size(), 18u);
    EXPECT_TRUE(under_m[0].singular);
    EXPECT_EQ(under_m[8].written, "atm");
    EXPECT_FALSE(under_m[9].singular);
    const auto& under_h = ta_unit_index().at(U'h');
    std::size_t kmh = 0;
    for (const UnitEntry& e : under_h)
        kmh += e.written == "km/h" ? 1 : 0;
    EXPECT_EQ(kmh, 4u);
    EXPECT_EQ(under_h.back().per_word, "மணிக்கு");
    // Prefixes are filed under their first character, and duplicates are kept here too, so a
    // written form can be offered more than once.
    const auto& rupee = ta_prefix_index().at(U'₹');
    EXPECT_EQ(std::count(rupee.begin(), rupee.end(), "₹"), 2);
    const auto& e = ta_prefix_index().at(U'எ');
    EXPECT_EQ(std::count(e.begin(), e.end(), "எண்"), 3);
    EXPECT_EQ(ta_minor_currency("டாலர்கள்"), "சென்ட்கள்");
    EXPECT_TRUE(ta_is_short_phrase("பிரிவு"));
    // Five words pass and six do not. A doubled blank, a digit or a no-break space also
    // disqualifies the phrase.
    EXPECT_TRUE(ta_is_short_phrase("a b c d e"));
    EXPECT_FALSE(ta_is_short_phrase("a b c d e f"));
    EXPECT_FALSE(ta_is_short_phrase("a  b"));
    EXPECT_FALSE(ta_is_short_phrase("a1"));
    EXPECT_FALSE(ta_is_short_phrase("a\u00A0b"));
}

TEST(TamilQuantities, RatesScaledAmountsAndMoneyAmounts)
{
    // The phrase is the spoken rate and the head is what stood before the slash, without the blank
    // in front of it. The head may be empty, as for "/hr", or hold a unit of its own, as in "3
    // km".
    EXPECT_EQ(ta_split_rate_suffix("50/hr").phrase, "மணிக்கு");
    EXPECT_EQ(ta_split_rate_suffix("50 /hr").head, "50");
    EXPECT_EQ(ta_split_rate_suffix("/hr").head, "");
    EXPECT_EQ(ta_split_rate_suffix("5/month").phrase, "ஒரு மாதத்திற்கு");
    EXPECT_EQ(ta_split_rate_suffix("3 km/h").head, "3 km");
    // A scaled amount can be a whole number or a short decimal; "1000K" and four digits after the
    // point are refused.
    expect_cases(ta_scaled_amount_words, {{"2K", "இரண்டாயிரம்"}, {"1.5M", "ஒரு புள்ளி ஐந்து மில்லியன்"},
                                          {"1000K", std::nullopt}, {"2.5555B", std::nullopt}});
    EXPECT_FALSE(ta_is_scaled_amount("1.5K"));
    // Three decimals or a bare closing point make no money amount, while a scaled amount such as
    // "2M" is one.
    EXPECT_FALSE(ta_is_money_amount("12.345"));
    EXPECT_FALSE(ta_is_money_amount("12."));
    EXPECT_TRUE(ta_is_money_amount("12.50"));
    EXPECT_TRUE(ta_is_money_amount("2M"));
    EXPECT_TRUE(ta_currency_candidates("").by_first.empty());
}

// Proposing and writing agree: every reading the tagger proposes on a
// sentence is written again when the lattice asks for it, on random
// sentences made of the shapes the tagger reads.
TEST(TamilTagger, EveryProposedReadingIsWrittenAgain)
{
    // The blank is listed three times so that an even draw picks it more often than any other
    // piece, giving separate words as well as shapes run together.
    const std::vector<std::string> pieces = {
        "5", "kg", "₹", "50", "10:30", "1/2", "3½", "-", "~", "±", "$", "5.50", "15/08/1947", "1990s", "II-வது",
        "அத்தியாயம்", "IV", "லட்சம்", "2.5", "கார்டு", "1234", "9876543210", "a@b.com", "x^2", "COVID-19",
        "ஆகஸ்ட்", "கி.மு", "km/h", "PM", "5வது", "௫", "©", "§", "–", ",", ".", "தமிழ்", "%", " ", " ", " "};
    // A fixed seed starts the engine on the same sequence in each run, so a failing sentence can
    // be met again.
    std::mt19937 random(58);
    const TamilTagger tagger;
    for (int sentence = 0; sentence < 400; ++sentence)
        testing::expect_writes_what_it_proposes(tagger, to_code_points(testing::random_pieces(random, pieces, 8)));
}

// ta_realize finds a reading again by its span, weight and kind, and throws when nothing agrees.
// The first call has a weight that was not offered, the second the right weight under the wrong
// kind, and the third matches in everything.
TEST(TamilTagger, AReadingNotFoundAgainIsAnInternalFault)
{
    const CodePoints chars = to_code_points("$5");
    EXPECT_THROW(ta_realize(chars, 0, 2, 1'234'567, money), std::logic_error);
    EXPECT_THROW(ta_realize(chars, 0, 2, 1'080'000, date), std::logic_error);
    EXPECT_EQ(ta_realize(chars, 0, 2, 1'080'000, money), "money { currency_maj: \"டாலர்கள்\" integer_part: \"ஐந்து\" }");
}

TEST(TamilSpanMatcher, ASignReadAsAWordStandsAloneButInMarkup)
{
    const Tagger& matcher = *ta_language().span_matcher();
    const auto ends = [&](std::string_view text, std::size_t pos) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        matcher.propose(chars, pos, out);
        std::vector<std::uint32_t> got;
        for (const SpanCandidate& c : out) {
            EXPECT_EQ(c.weight, 2'100'000) << text;
            got.push_back(c.end);
        }
        // Sorting leaves the expected lists free of the order in which the matcher makes its
        // offers.
        std::sort(got.begin(), got.end());
        return got;
    };
    using V = std::vector<std::uint32_t>;
    // From "%" the span ends at 2 and may not run on to the full stop, while ".." has no such sign
    // and offers both ends. Inside a closed tag the sign is no barrier: "<a%b>" is offered whole,
    // to 5. In "<%%" nothing closes the tag, so "<" stands alone.
    EXPECT_EQ(ends("5%.", 1), V{2});
    EXPECT_EQ(ends("a.&.", 1), V{2});
    EXPECT_EQ(ends("..", 0), (V{1, 2}));
    EXPECT_EQ(ends("<a%b>", 0), (V{1, 5}));
    EXPECT_EQ(ends("<%%", 0), V{1});
}

// Where a span the matcher offered from start ends at pos, it repeats its
// offers as a walk between them tells: not with a sign read as a word from
// start to pos, otherwise as the shared matcher says (the text with those
// signs made full stops shows it). Texts of one length are walked in turn,
// so that what one keeps of its signs ahead never answers for another.
TEST(TamilSpanMatcher, TellsRepeatedOffersAsAWalkFromStartToPosWould)
{
    // All the signs of the first string come again in the second, mixed with markup, punctuation,
    // a letter and a blank, so the texts can put a sign inside a tag or outside one.
    EXPECT_GT(testing::expect_repeats_offers_as_a_walk(*ta_language().span_matcher(), U"%\u2030~&\u00A7\u00B6",
                                                       U"<<<>.-a %\u2030~&\u00A7\u00B6", 600, 24),
              1000u);
}

TEST(TamilChunkTagger, WordChunksCostLessWithEachTamilWord)
{
    const TamilChunkTagger chunks;
    const auto offers = [&](std::string_view text) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        chunks.propose(chars, 0, out);
        std::vector<std::pair<std::uint32_t, std::int64_t>> got;
        for (const SpanCandidate& c : out)
            got.emplace_back(c.end, c.weight);
        return got;
    };
    using V = std::vector<std::pair<std::uint32_t, std::int64_t>>;
    // Ends count code points, three to each word here. A word chunk costs 100'000'000 less 100 for
    // each Tamil word in it: 99'999'900 at 3 and 99'999'800 at 7. The second offer at the same end
    // costs 200'000'000 whatever the text.
    EXPECT_EQ(offers("அது-இது"), (V{{3, 99'999'900}, {3, 200'000'000}, {7, 99'999'800}, {7, 200'000'000}}));
    EXPECT_EQ(offers("abc"), (V{{3, 100'000'000}, {3, 200'000'000}}));
    // A chunk holding "$" is no word chunk, so the dearer offer is left alone to cover it.
    EXPECT_EQ(offers("a$b"), (V{{3, 200'000'000}}));
    // Each "%" here allows an end before it, giving offers at 1 and 2. The chunk up to 4 holds a
    // sign beside a letter and gets the dear offer alone.
    EXPECT_EQ(offers("a%%b"), (V{{1, 100'000'000}, {1, 200'000'000}, {2, 100'000'000}, {2, 200'000'000},
                                 {4, 200'000'000}}));
    EXPECT_EQ(offers("--"), (V{{1, 200'000'000}, {2, 200'000'000}}));
    // Nothing is offered from a position that holds a blank.
    EXPECT_TRUE(offers(" a").empty());
}

} // namespace
} // namespace tavro::normaliser::ta
