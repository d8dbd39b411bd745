// The Czech readers one by one, as the tagger calls them: what each gives
// for the written forms it is meant for and for the near misses it must
// refuse. Whole spans, their classes and weights are in the golden tables
// (readers.tsv, sentences.tsv).

#include "lang/cs/alternatives.h"
#include "lang/cs/datetime.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/measure.h"
#include "lang/cs/cs_language.h"
#include "lang/cs/money.h"
#include "lang/cs/numbers.h"
#include "lang/cs/ordinals.h"
#include "lang/cs/percent.h"
#include "lang/cs/scan.h"
#include "lang/cs/technical.h"
#include "registry.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavro::normaliser::cs {
namespace {

using testing::expect_cases;
using testing::Reader;

std::optional<std::string> text_of(const std::optional<ScoredReading>& reading)
{
    return reading ? std::optional<std::string>(reading->text) : std::nullopt;
}

using Readings = std::vector<ScoredReading>;
using Texts = std::vector<std::string>;

TEST(CzechLanguage, IsTheCsRowWithProfileZeroOneTaggerAndASpanMatcher)
{
    const Language& language = cs_language();
    // A fatal failure inside a helper only leaves the helper, so the macro is what ends this test
    // before front() is called on a tagger list that may be empty.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        cs_language, {.code = "cs", .profile = 0, .taggers = 1, .span_matcher = true}));
    EXPECT_EQ(language.taggers().front(), &cs_tagger());
}

TEST(CzechLanguage, BoundariesAreTheListedMarksAndPunctuationAboveAscii)
{
    for (const char32_t c : {U' ', U'\t', U',', U'.', U'-', U':', U'"', U'(', U'\\', U'`', char32_t{0xA0}, char32_t{0x201E}})
        EXPECT_TRUE(cs_is_boundary(c)) << static_cast<std::uint32_t>(c);
    // Marks such as %, $, / and @ have to stay inside a token, as in 5%, $5.50, km/h or an e-mail
    // address, and č and € do not split either. The cast prints the failing character as a number.
    for (const char32_t c : {U'a', U'5', U'#', U'$', U'%', U'/', U'@', U'^', U'~', char32_t{0x10D}, char32_t{0x20AC}})
        EXPECT_FALSE(cs_is_boundary(c)) << static_cast<std::uint32_t>(c);
}

// The scale word follows the whole count before it: 2 to 4 take the plural, also after a full
// hundred (102000 gives sto dva tisíce), but 22000 gives dvacet dva tisíc. A single thousand drops
// its one, while a million keeps jeden and a miliarda takes the feminine jedna or dvě. From 10^12
// only exact multiples with one leading digit are read: 9000000000000 passes, 1000000000001 and
// 10000000000000 do not.
TEST(CzechNumberWords, ReadCardinalsWithTheScaleAgreement)
{
    // 18446744073709551616 is 2^64, one more than 64 bits hold, and must be refused rather than
    // wrap round to a small number. Leading zeros are spoken one by one before the rest is read as
    // a number, as in 0012, nula nula dvanáct; where the rest is too long for that, each digit is
    // spoken.
    expect_cases([](std::string_view digits) { return cs_cardinal_from_digits(digits); },
                 {{"0", "nula"}, {"10", "deset"}, {"19", "devatenáct"}, {"20", "dvacet"}, {"99", "devadesát devět"},
                  {"21", "dvacet jedna"}, {"112", "sto dvanáct"}, {"202", "dvě stě dva"}, {"1000", "tisíc"},
                  {"2000", "dva tisíce"}, {"4000", "čtyři tisíce"}, {"5000", "pět tisíc"}, {"11000", "jedenáct tisíc"},
                  {"22000", "dvacet dva tisíc"}, {"2002", "dva tisíce dva"}, {"200000", "dvě stě tisíc"},
                  {"100000", "sto tisíc"}, {"101000", "sto jeden tisíc"}, {"901000", "devět set jeden tisíc"},
                  {"102000", "sto dva tisíce"}, {"1000000", "jeden milion"}, {"3000000", "tři miliony"},
                  {"5000000", "pět milionů"}, {"100000000", "sto milionů"}, {"1000000000", "jedna miliarda"},
                  {"2000000000", "dvě miliardy"}, {"7000000000", "sedm miliard"},
                  {"1234567", "jeden milion dvě stě třicet čtyři tisíc pět set šedesát sedm"},
                  {"1000000001", "jedna miliarda jedna"},
                  {"999999999999", "devět set devadesát devět miliard devět set devadesát devět milionů devět set "
                                   "devadesát devět tisíc devět set devadesát devět"},
                  {"1000000000000", "jeden bilion"}, {"9000000000000", "devět bilionů"}, {"1000000000001", std::nullopt},
                  {"10000000000000", std::nullopt}, {"18446744073709551616", std::nullopt},
                  {"018446744073709551616", "nula jedna osm čtyři čtyři šest sedm čtyři čtyři nula sedm tři sedm nula devět pět pět jedna šest jedna šest"}, {"007", "nula nula sedm"},
                  {"00", "nula nula"}, {"0012", "nula nula dvanáct"}, {"+5", std::nullopt}, {"-5", std::nullopt},
                  {"5 000", std::nullopt}, {"", std::nullopt}});
}

TEST(CzechNumberWords, PushBelowThousandAppendsAfterOneSpace)
{
    std::string out = "pět";
    cs_push_below_thousand(out, 3, false);
    EXPECT_EQ(out, "pět tři");
    EXPECT_EQ(cs_below_thousand_words(0, false), "nula");
    EXPECT_EQ(cs_below_thousand_words(202, true), "dvě stě dvě");
    EXPECT_EQ(cs_below_thousand_words(12, true), "dvanáct");
    EXPECT_EQ(cs_digit_words("0125"), "nula jedna dva pět");
}

TEST(CzechNumberReadings, ReadGroupsSignsAndDecimals)
{
    const std::string million = "jeden milion";
    // Space, no-break space and full stop all separate groups and may be mixed within a number,
    // but each later group needs three digits and the first may not be zero. Both the hyphen and
    // U+2212 count as minus; a plus is refused.
    expect_cases([](std::string_view t) { return cs_signed_cardinal(t); },
                 {{"1 000 000", million}, {"1.000.000", million}, {"1 000.000", million}, {"1000000", million},
                  {"1\u00A0000", "tisíc"}, {"12 34", std::nullopt}, {"0 500", std::nullopt}, {"007", "nula nula sedm"},
                  {"1 000 ", std::nullopt}, {"12a", std::nullopt}, {"\u22125", "mínus pět"}, {"-5", "mínus pět"},
                  {"+5", std::nullopt}});
    // The word after the whole part agrees with it: celá for 1, celé for 2 and 3, celých for 0, 7
    // or 22. The fraction is read as a number in 3,14 and 7,123, but digit by digit in 2,25 and
    // after a leading zero, as in 0,05. A full stop also serves as the decimal mark, so 1.234 is a
    // decimal here, although cs_signed_cardinal groups by full stops in 1.000.000.
    expect_cases([](std::string_view t) { return text_of(cs_decimal_reading(t)); },
                 {{"3,14", "tři celé čtrnáct"}, {"2,25", "dvě celé dva pět"}, {"0,05", "nula celých nula pět"},
                  {"7,123", "sedm celých sto dvacet tři"}, {"7,0123", "sedm celých nula jedna dva tři"},
                  {"-0,5", "mínus nula celých pět"}, {"1.000,5", "tisíc celých pět"}, {"1.5", "jedna celá pět"},
                  {"1.234", "jedna celá dvě stě třicet čtyři"}, {"22,5", "dvacet dva celých pět"},
                  {"1234.5", std::nullopt}, {"01.5", std::nullopt}, {"1,5.3", std::nullopt}, {"5,", std::nullopt},
                  {",5", std::nullopt}});
    // A decimal written with a full stop costs 0.1 more than one with a comma. The flag of
    // cs_number_reading settles the ambiguous 1.500: without it the text is fifteen hundred at no
    // cost, with it a decimal at 0.1.
    EXPECT_EQ(cs_decimal_reading("3,14")->score, 0.0);
    EXPECT_EQ(cs_decimal_reading("1.5")->score, 0.1);
    EXPECT_EQ(cs_number_reading("1.500", false), (ScoredReading{"tisíc pět set", 0.0}));
    EXPECT_EQ(cs_number_reading("1.500", true), (ScoredReading{"jedna celá pět set", 0.1}));
}

TEST(CzechNumberReadings, SplitRangesAndReadDecades)
{
    using Splits = std::vector<std::pair<std::string_view, std::string_view>>;
    // A dash in first place is a sign, not a split point, so -5-10 parts into -5 and 10, and -5
    // alone has no split. In 10-20-30 each possible split leaves a range on one side, and the
    // reader below refuses it.
    EXPECT_EQ(cs_dash_splits("10-20"), (Splits{{"10", "20"}}));
    EXPECT_EQ(cs_dash_splits("20 \u2013 30"), (Splits{{"20", "30"}}));
    EXPECT_EQ(cs_dash_splits("-5-10"), (Splits{{"-5", "10"}}));
    EXPECT_EQ(cs_dash_splits("-5"), Splits{});
    expect_cases([](std::string_view t) { return cs_decade_or_range_reading(t); },
                 {{"1990s", "devadesátá léta"}, {"90. léta", "devadesátá léta"}, {"1 500", "tisíc pět set"},
                  {"10-20", "deset až dvacet"}, {"-5-10", "mínus pět až deset"}, {"10-20-30", std::nullopt}});
}

TEST(CzechAlternatives, OptionalOnesClockDigitsAndDecimals)
{
    EXPECT_EQ(cs_optional_one_alternatives("jeden milion dvě stě tisíc"),
              (Readings{{"jeden milion dvě stě tisíc", 0.0}, {"milion dvě stě tisíc", 0.1}}));
    // Two optional ones give all four combinations in a fixed order: none dropped, the second, the
    // first, both. Each dropped one adds 0.1. The size is asserted before the elements are
    // indexed, and the summed score gets a tolerance because floating-point sums need not be
    // exact.
    const Readings both = cs_optional_one_alternatives("jedna miliarda jeden milion");
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[1], (ScoredReading{"jedna miliarda milion", 0.1}));
    EXPECT_EQ(both[2], (ScoredReading{"miliarda jeden milion", 0.1}));
    EXPECT_EQ(both[3].text, "miliarda milion");
    EXPECT_NEAR(both[3].score, 0.2, 1e-9);
    EXPECT_EQ(cs_optional_one_alternatives("pět").size(), 1u);
    EXPECT_EQ(cs_clock_alternatives("půlnoc"), (Texts{"půlnoc", "nula nula nula"}));
    EXPECT_EQ(cs_clock_alternatives("dvanáct třicet"), (Texts{"dvanáct třicet"}));
    // A variant is given only where it differs from the normal cardinal. 007 is nula nula sedm
    // either way, so there is none, but 0012, normally nula nula dvanáct, gets nula nula jedna
    // dva.
    expect_cases([](std::string_view t) { return cs_zero_led_digit_reading(t); },
                 {{"007", std::nullopt}, {"0", std::nullopt}, {"0007", std::nullopt}, {"0012", "nula nula jedna dva"},
                  {"\u22120099", "mínus nula nula devět devět"}, {"-0123", "mínus nula jedna dva tři"},
                  {"0a12", std::nullopt}});
    // The variant turns the usual fraction reading round: 3,14, read as a number in the table of
    // decimals, is spelled by its digits here, and 3,25 becomes dvacet pět, where the decimal
    // reader spells 2,25 digit by digit. One decimal digit leaves nothing to vary.
    EXPECT_EQ(cs_decimal_digit_alternative("3,5"), Readings{});
    EXPECT_EQ(cs_decimal_digit_alternative("3,25"), (Readings{{"tři celé dvacet pět", 0.0}}));
    EXPECT_EQ(cs_decimal_digit_alternative("3,14"), (Readings{{"tři celé jedna čtyři", 0.0}}));
    // "05" is read "nula pět" by the decimal reading already: no variant.
    EXPECT_EQ(cs_decimal_digit_alternative("3,05"), Readings{});
}

TEST(CzechAlternatives, SubstituteWholeWordsOnly)
{
    // Both dvanáct and dvacet begin with dva, so a plain text search would damage them. The
    // original stays first in the list and the changed copy is appended. A quotation mark ends a
    // word too, which lets the call work on finished token text.
    Texts texts{"dvanáct dvacet sto dva"};
    cs_substitute_reading(texts, "dva", "DVA");
    EXPECT_EQ(texts, (Texts{"dvanáct dvacet sto dva", "dvanáct dvacet sto DVA"}));
    Texts field{"name: \"dva\""};
    cs_substitute_reading(field, "dva", "X");
    EXPECT_EQ(field, (Texts{"name: \"dva\"", "name: \"X\""}));
}

TEST(CzechDates, ReadWrittenNumericIsoAndEraDates)
{
    const std::string first_may = "prvního května dva tisíce dvacet čtyři";
    // Without a year a numeric date needs its closing full stop: 1.5. is a date, but 1.5 is
    // refused here and is a decimal to cs_decimal_reading. With slashes the year is required, and
    // the day still comes first. Days and months out of range, 32 or 13, are refused, and a
    // written date allows one space between its parts but not two.
    expect_cases([](std::string_view t) { return cs_date_reading(t); },
                 {{"1. ledna 2024", "prvního ledna dva tisíce dvacet čtyři"}, {"31. prosince", "třicátého prvního prosince"},
                  {"5. kvě.", "pátého května"}, {"1. ledna, 2024", "prvního ledna dva tisíce dvacet čtyři"},
                  {"1.ledna2024", "prvního ledna dva tisíce dvacet čtyři"}, {"1.  ledna", std::nullopt},
                  {"1.5.2024", first_may}, {"1. 5. 2024", first_may}, {"1.5. 2024", first_may}, {"01.05.2024", first_may},
                  {"1.5.", "prvního května"}, {"1. 5.", "prvního května"}, {"32.1.2024", std::nullopt},
                  {"1.13.2024", std::nullopt}, {"1.5", std::nullopt}, {"1/5/2024", first_may}, {"1/5/", std::nullopt},
                  {"1 / 5 / 2024", std::nullopt}, {"1990-2000", "tisíc devět set devadesát až dva tisíce"},
                  {"-5", std::nullopt}, {"500 př. n. l.", "pět set před naším letopočtem"},
                  {"44 BC", "čtyřicet čtyři před naším letopočtem"}, {"500BC", "pět set před naším letopočtem"},
                  {"500 n. l.", "pět set našeho letopočtu"},
                  {"1. ledna 500 n. l.", "prvního ledna pět set našeho letopočtu"},
                  {"1. januari 2024", "prvního ledna dva tisíce dvacet čtyři"}, {"ledna", std::nullopt}});
    // Here the year comes first and the fields come back apart instead of as one text, with month
    // and day already in the genitive. Widths are fixed: 2024-5-1 is too short, and the extra
    // digit in 2024-05-011 must cause a refusal, not a match of the first ten characters.
    for (const std::string_view iso : {"2024-05-01", "2024.05.01"}) {
        const auto date = cs_iso_date_token(iso);
        ASSERT_TRUE(date) << iso;
        EXPECT_EQ(date->year, "dva tisíce dvacet čtyři");
        EXPECT_EQ(date->month, "května");
        EXPECT_EQ(date->day, "prvního");
    }
    EXPECT_FALSE(cs_iso_date_token("2024-5-1"));
    EXPECT_FALSE(cs_iso_date_token("2024-05-011"));
    EXPECT_FALSE(cs_iso_date_token("-05-01"));
    EXPECT_FALSE(cs_iso_date_token("2024-13-01"));
}

TEST(CzechClockTimes, ReadFieldsSuffixesRangesAndZones)
{
    // A minute below ten is led by nula only when written with two digits: 2:05 has it, 12:5 does
    // not. 0:00 becomes půlnoc, but the form with seconds is spoken as one nula for the hour and
    // two for each other field. An offset after UTC needs a sign and no leading zero, and a range
    // whose ends carry PM is refused.
    expect_cases([](std::string_view t) { return cs_clock_reading(t); },
                 {{"12:30", "dvanáct třicet"}, {"12:5", "dvanáct pět"}, {"12:30:15", "dvanáct třicet patnáct"},
                  {"2:05", "dvě nula pět"}, {"02:00", "dvě nula nula"}, {"00:30", "nula třicet"},
                  {"0:05", "nula nula pět"}, {"22:22", "dvacet dva dvacet dva"}, {"0:00", "půlnoc"}, {"00:00", "půlnoc"},
                  {"00:00:00", "nula nula nula nula nula"}, {"24:00", std::nullopt}, {"12:60", std::nullopt},
                  {"12:30:60", std::nullopt}, {"1:2:3:4", std::nullopt}, {"12", std::nullopt}, {"123:00", std::nullopt},
                  {"12: 30", std::nullopt}, {"1 2:30", std::nullopt}, {"12:", std::nullopt},
                  {"7:15 PM", "sedm patnáct odpoledne"}, {"7:15PM", "sedm patnáct odpoledne"},
                  {"9:00 dop.", "devět nula nula dopoledne"}, {"PM", std::nullopt},
                  {"10:00-12:00", "deset nula nula až dvanáct nula nula"},
                  {"10:00 \u2013 12:00", "deset nula nula až dvanáct nula nula"}, {"10:00 PM-11:00 PM", std::nullopt},
                  {"12:00 UTC", "dvanáct nula nula U T C"}, {"12:00 UTC+2", "dvanáct nula nula U T C plus dva"},
                  {"12:00 UTC +2", "dvanáct nula nula U T C plus dva"},
                  {"12:00 UTC\u22125", "dvanáct nula nula U T C mínus pět"}, {"12:00 UTC+02", std::nullopt},
                  {"12:00 UTC 2", std::nullopt}, {"14:00 SEČ", "čtrnáct nula nula středoevropského času"},
                  {"12:00 CEST", "dvanáct nula nula C E S T"}});
    EXPECT_FALSE(cs_is_clock_time("0:00"));
    EXPECT_FALSE(cs_is_clock_time("00:00"));
    EXPECT_TRUE(cs_is_clock_time("00:00:00"));
}

TEST(CzechAddresses, ReadIpEmailAndWebAddresses)
{
    const auto texts = [](std::string_view token) {
        Texts out;
        for (const ScoredReading& r : cs_address_readings(token))
            out.push_back(r.text + (r.score == 0.0 ? "" : " (0.5)"));
        return out;
    };
    EXPECT_EQ(texts("192.168.0.1"), (Texts{"sto devadesát dva tečka sto šedesát osm tečka nula tečka jedna"}));
    EXPECT_EQ(texts("192.168.01.1"), Texts{});
    EXPECT_EQ(texts("jan.novak@example.com"), (Texts{"jan tečka novak zavináč example tečka com"}));
    // Digits in the local part may be read singly or as a number, giving two readings for 85,
    // while 007 gives just one. The ending xyz is not accepted in an e-mail address, and com is a
    // word while edu is spelled out.
    EXPECT_EQ(texts("petr85@example.com"), (Texts{"petr osm pět zavináč example tečka com",
                                                  "petr osmdesát pět zavináč example tečka com"}));
    EXPECT_EQ(texts("a007@example.com"), (Texts{"a nula nula sedm zavináč example tečka com"}));
    EXPECT_EQ(texts("jan@example.xyz"), Texts{});
    EXPECT_EQ(texts("jan+x@example.com"), Texts{});
    EXPECT_EQ(texts("jan@example.edu"), (Texts{"jan zavináč example tečka e d u"}));
    const std::string https = "h t t p s dvojtečka dvě lomítka example tečka com lomítko a lomítko b";
    // The same words come back twice, once at score zero and once at a cost. The xyz address and
    // the one with a bare closing slash have only the costed reading, so the zero-score one is the
    // stricter of the two.
    EXPECT_EQ(texts("https://example.com/a/b"), (Texts{https, https + " (0.5)"}));
    EXPECT_EQ(texts("example.com:80/x"), (Texts{"example tečka com dvojtečka osmdesát lomítko x"}));
    EXPECT_EQ(texts("example.com:8080/x"), Texts{});
    EXPECT_EQ(texts("https://example.xyz"), (Texts{"h t t p s dvojtečka dvě lomítka example tečka xyz (0.5)"}));
    EXPECT_EQ(texts("www.example.com"), (Texts{"www tečka example tečka com", "w w w tečka example tečka com",
                                                "w w w tečka example tečka com (0.5)"}));
    EXPECT_EQ(texts("https://example.com/"), (Texts{"h t t p s dvojtečka dvě lomítka example tečka com lomítko (0.5)"}));
    EXPECT_EQ(texts("example.CZ"), (Texts{"example tečka CZ"}));
}

TEST(CzechCodes, ReadCodesVersionsPowersAndTelephoneNumbers)
{
    // The refusals keep this reader off text that others read: 1.000.000 is a number and 1.5.2024
    // a date, while 10.0.1 is a code. Five parts are too many after v, four after Python, and iOS
    // 17 lacks the full stop that makes a version. Exponents 2 and 10 are inside the range, 1 and
    // 11 outside, and they are read as feminine ordinals.
    expect_cases([](std::string_view t) { return cs_code_reading(t); },
                 {{"COVID-19", "COVID devatenáct"}, {"Covid-19", std::nullopt}, {"v2.1", "verze dva tečka jedna"},
                  {"v1.2.3", "verze jedna tečka dva tečka tři"}, {"v1.2.3.4.5", std::nullopt},
                  {"V2.0", "verze dva tečka nula"},
                  {"iOS 17.2.1", "iOS sedmnáct tečka dva tečka jedna"}, {"iOS 17", std::nullopt},
                  {"Python 3.11", "Python tři tečka jedenáct"},
                  {"Python 3.11.2.1", std::nullopt}, {"v2.1b", std::nullopt}, {"1000.0.1", std::nullopt}, {"1.000.000", std::nullopt},
                  {"10.0.1", "deset tečka nula tečka jedna"}, {"1.5.2024", std::nullopt}, {"01.2.3", std::nullopt},
                  {"10^6", "deset na šestou"}, {"10^1", std::nullopt}, {"10^11", std::nullopt}, {"n^2", "n na druhou"},
                  {"x^2", "x na druhou"}, {"2^10", "dva na desátou"}, {"k^2", std::nullopt},
                  {"ABC-12-DE", "ABC dvanáct DE"}, {"abc-12-de", std::nullopt}, {"ABC-012-DE", std::nullopt}});
    // The reader expects the digit count as its second argument, so the lambda counts first. The
    // rows have nine digits, or twelve with +420, and eight are refused. Spaces, hyphens and
    // brackets may stand between the digits, but a closing full stop or hyphen, or a minus in
    // front, makes the reader give up.
    const auto phone = [](std::string_view token) {
        std::size_t digits = 0;
        for (char c : token)
            digits += c >= '0' && c <= '9';
        return cs_telephone_reading(token, digits);
    };
    expect_cases(phone, {{"+420 601 234 567", "plus čtyři dva nula šest nula jedna dva tři čtyři pět šest sedm"},
                         {"601 234 567", "šest nula jedna dva tři čtyři pět šest sedm"},
                         {"601-234-567-", std::nullopt}, {"+420 (601) 234-567", "plus čtyři dva nula šest nula jedna dva tři čtyři pět šest sedm"},
                         {"+420 601 234 567.", std::nullopt}, {"-601 234 567", std::nullopt}, {"601 234 56", std::nullopt}});
}

TEST(CzechFractions, ReadFractionsMixedNumbersAndPercentages)
{
    // The whole part of a mixed number is feminine, as in dvě a jedna polovina, and neither 0 nor
    // 1000 is taken. Percent agrees with the whole count: jedno procento, dvě procenta, but 21 and
    // decimals take procent. A plus before 3 1/4 is dropped, a minus is spoken, and ± and +/- give
    // the same words.
    expect_cases([](std::string_view t) { return text_of(cs_fraction_or_percent_reading(t)); },
                 {{"½", "jedna polovina"}, {"-¾", "mínus tři čtvrtiny"}, {"2 ½", "dvě a jedna polovina"},
                  {"2½", "dvě a jedna polovina"}, {"+3 1/4", "tři a jedna čtvrtina"}, {"0 ½", std::nullopt},
                  {"1000 ½", std::nullopt}, {"2/7", std::nullopt}, {"2,5", "dvě celé pět"}, {"5 %", "pět procent"},
                  {"5%", "pět procent"}, {"1 %", "jedno procento"}, {"2%", "dvě procenta"}, {"21 %", "dvacet jedna procent"},
                  {"2,5 %", "dvě celé pět procent"}, {"-5 %", "mínus pět procent"}, {"± 5 %", "plus mínus pět procent"},
                  {"+/-5%", "plus mínus pět procent"}, {"5-10 %", "pět až deset procent"}, {"%", std::nullopt},
                  {"3 ‰", "tři promile"}, {"1,5‰", "jedna celá pět promile"}});
    const auto texts = [](const Readings& readings) {
        Texts out;
        for (const ScoredReading& r : readings)
            out.push_back(r.text);
        return out;
    };
    EXPECT_EQ(texts(cs_percent_token_readings("5,5 %")), (Texts{"pět celých pět procent"}));
    EXPECT_EQ(texts(cs_percent_token_readings("-5 %")), (Texts{"mínus pět procent"}));
    EXPECT_EQ(texts(cs_percent_token_readings("5-10%")), (Texts{"pět až deset procent"}));
    EXPECT_EQ(texts(cs_mixed_fraction_readings("3 ½")), (Texts{"tři a jedna polovina", "tři celé jedna polovina"}));
    EXPECT_EQ(texts(cs_mixed_fraction_readings("2 ½")), (Texts{"dvě a jedna polovina", "dvě celé jedna polovina"}));
    EXPECT_EQ(texts(cs_mixed_fraction_readings("½")), Texts{});
}

TEST(CzechOrdinals, ReadOrdinalWordsAndPhrases)
{
    // std::stoull throws on text without digits, so the rows must hold plain numbers. In 2021 the
    // thousands stay cardinal while both the tens and the units become ordinals, dvacátý první.
    // 2000 has a word of its own, dvoutisící, but 3000 and 4000 are refused.
    expect_cases([](std::string_view t) { return cs_ordinal_words(std::stoull(std::string(t))); },
                 {{"1", "první"}, {"40", "čtyřicátý"}, {"123", "sto dvacátý třetí"}, {"300", "třístý"}, {"1000", "tisící"},
                  {"1999", "tisíc devět set devadesátý devátý"}, {"2000", "dvoutisící"},
                  {"2021", "dva tisíce dvacátý první"}, {"3000", std::nullopt}, {"4000", std::nullopt}, {"0", std::nullopt}});
    EXPECT_EQ(cs_ordinal_words_neuter(21), "dvacáté první");
    EXPECT_EQ(cs_ordinal_words_feminine(3), "třetí");
    EXPECT_EQ(cs_ordinal_words_feminine(1000), "tisící");
    // The letter č takes two bytes in UTF-8, so raising a single byte would not do; an empty text
    // has no first letter and comes back empty.
    EXPECT_EQ(capitalize_first("čtvrtý"), "Čtvrtý");
    EXPECT_EQ(capitalize_first(""), "");
    for (const std::string_view word : {"IV.", "Karel", "XXX"})
        EXPECT_TRUE(cs_is_roman_or_title_word(word)) << word;
    for (const std::string_view word : {"XXL", "iv", "Karel.", "sekce", "Jan Pavel"})
        EXPECT_FALSE(cs_is_roman_or_title_word(word)) << word;
    // The ordinal agrees with the noun: Karel Čtvrtý, Alžběta Druhá, dvacáté století. Chapters
    // take cardinals instead, so Kapitola II ends in dvě. Arabic numbers need their full stop, 1.
    // místo but not 1 místo, whereas Roman ones may go without, as in V století. A zero, or a
    // number with a leading zero, gives nothing.
    expect_cases([](std::string_view t) { return cs_ordinal_phrase_reading(t); },
                 {{"Karel IV", "Karel Čtvrtý"}, {"Karel IV.", "Karel Čtvrtý"}, {"Jan Pavel II.", "Jan Pavel Druhý"},
                  {"Ludvík XIV", "Ludvík Čtrnáctý"}, {"Ludvík XVIII", std::nullopt}, {"karel iv", std::nullopt},
                  {"Alžběta II.", "Alžběta Druhá"}, {"Marie IV", std::nullopt}, {"Kapitola III", "Kapitola tři"},
                  {"Kapitola II", "Kapitola dvě"}, {"Kapitola XIII", std::nullopt}, {"XX. století", "dvacáté století"},
                  {"XIX. st.", "devatenácté století"}, {"21. století", "dvacáté první století"},
                  {"V století", "páté století"}, {"15. století", std::nullopt}, {"XV. století", std::nullopt},
                  {"0 století", std::nullopt}, {"2. patro", "druhé patro"}, {"6. patro", std::nullopt},
                  {"1. místo", "první místo"}, {"1 místo", std::nullopt}, {"3. třída", "třetí třída"},
                  {"2. třída", "druhá třída"}, {"5.", "pátý"}, {"21.", "dvacátý první"}, {"05.", std::nullopt},
                  {"0.", std::nullopt}, {"3000.", std::nullopt}, {"XL", "X L"}, {"Section C", "Section C"}});
}

TEST(CzechMeasures, CountedUnitsAgreeCompoundsKeepTheirPhrase)
{
    // One, two to four and the rest take different unit forms, and 22 t takes the genitive plural
    // although its numeral is the feminine dvacet dvě. A decimal takes the genitive singular: 2,5
    // kg ends in kilogramu. A compound such as km/h has one fixed phrase, so even 1 km/h says
    // kilometrů.
    expect_cases([](std::string_view t) { return text_of(cs_measure_core(t, false)); },
                 {{"5 km", "pět kilometrů"}, {"5km", "pět kilometrů"}, {"1 km", "jeden kilometr"}, {"2 km", "dva kilometry"},
                  {"4 t", "čtyři tuny"}, {"1 t", "jedna tuna"}, {"2 t", "dvě tuny"}, {"22 t", "dvacet dvě tun"},
                  {"21 t", "dvacet jedna tun"}, {"5 cm", "pět centimetrů"}, {"2,5 kg", "dvě celé pět kilogramu"},
                  {"2,5 t", "dvě celé pět tuny"}, {"1,5 kila", "jedna celá pět kilogramu"},
                  {"100 km/h", "sto kilometrů za hodinu"}, {"1 km/h", "jedna kilometrů za hodinu"},
                  {"30 °C", "třicet stupňů Celsia"}, {"1°C", "jeden stupeň Celsia"}, {"2 st. C", "dva stupně Celsia"},
                  {"20°", "dvacet stupňů"}, {"1,5°", std::nullopt}, {"m", std::nullopt}, {"5 x", std::nullopt},
                  {"km", std::nullopt}});
    EXPECT_EQ(cs_measure_core("1 km", false)->score, -0.01);
    EXPECT_EQ(cs_measure_core("1,5 °C", true), (ScoredReading{"jedna celá pět stupňů Celsia", 0.0}));
    EXPECT_EQ(cs_measure_core("1.5 l", false), (ScoredReading{"jedna celá pět litru", 0.1}));
    expect_cases([](std::string_view t) { return text_of(cs_measure_reading(t, false, false)); },
                 {{"-5 °C", "mínus pět stupňů Celsia"}, {"10-20 m", "deset až dvacet metrů"},
                  {"5 - 10 kg", "pět až deset kilogramů"}});
    EXPECT_EQ(cs_measure_alternatives("1.5 kg"), (Readings{{"jedna celá pět kilogramu", 0.1}}));
    const auto counted = cs_counted_unit("5 km");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->row->one, "kilometr");
    EXPECT_EQ(counted->count, 5u);
    EXPECT_EQ(cs_counted_unit("5 cm")->row->one, "centimetr");
    for (const std::string_view token : {"05 km", "1234567 km", "5 km/h"})
        EXPECT_FALSE(cs_counted_unit(token)) << token;
    EXPECT_TRUE(cs_may_be_measure("5 km"));
    EXPECT_FALSE(cs_may_be_measure("5 x"));
}

TEST(CzechMoney, ReadAmountsMinorPartsShorthandsAndPrices)
{
    // The numeral agrees with the currency's gender: jedna koruna, jedno euro, jeden dolar. A zero
    // before a minor part is left out, 0,50 Kč giving only padesát haléřů, and so is a zero
    // fraction, as in 5,00 Kč. The place of h decides its meaning: after a number it is the haléř,
    // after a slash the hour.
    expect_cases([](std::string_view t) { return cs_money_reading(t); },
                 {{"5 Kč", "pět korun"}, {"5Kč", "pět korun"}, {"Kč 5", "pět korun"}, {"Kč5", "pět korun"},
                  {"1 Kč", "jedna koruna"}, {"2 Kč", "dvě koruny"}, {"1 €", "jedno euro"}, {"2 €", "dvě eura"},
                  {"1 $", "jeden dolar"}, {"2 $", "dva dolary"}, {"5 £", "pět liber"}, {"0 Kč", "nula korun"},
                  {"1 000 CZK", "tisíc korun"}, {"1.000 Kč", "tisíc korun"}, {"CA$ 5", "pět kanadských dolarů"},
                  {"5 CA$", "pět kanadských dolarů"}, {"5 Rs.", "pět indických rupií"}, {"22 Kč", "dvacet dva korun"},
                  {"$5.50", "pět dolarů padesát centů"}, {"5,50 Kč", "pět korun padesát haléřů"},
                  {"5,5 €", "pět eur pět centů"}, {"0,50 Kč", "padesát haléřů"}, {"5,00 Kč", "pět korun"},
                  {"5,05 Kč", "pět korun pět haléřů"}, {"5,505 Kč", "pět korun pět set pět haléřů"},
                  {"5,5055 Kč", std::nullopt}, {"Kč 5,50", std::nullopt}, {"5,50 £", std::nullopt},
                  {"$5k", "pět tisíc dolarů"}, {"$2k", "dva tisíc dolarů"}, {"$1.5M", "jedna celá pět milionu dolarů"},
                  {"€2M", std::nullopt}, {"150 Kč/h", "sto padesát korun za hodinu"}, {"$20/h", "dvacet dolarů za hodinu"},
                  {"€3/kg", "tři eura za kilogram"}, {"20 Kč/kg", "dvacet korun za kilogram"}, {"€20/h", std::nullopt},
                  {"50 hal.", "padesát haléřů"}, {"50 hal", "padesát haléřů"}, {"50 h.", "padesát haléřů"},
                  {"50h", "padesát haléřů"}, {"2 h", "dva haléře"}, {"150 h", "sto padesát haléřů"},
                  {"1000 h", std::nullopt}, {"h", std::nullopt}, {"5 Kč 50 h", "pět korun padesát haléřů"},
                  {"5 Kč 50 hal.", "pět korun padesát haléřů"}});
    EXPECT_TRUE(cs_starts_with_currency("Kč"));
    EXPECT_TRUE(cs_starts_with_currency("\u2212€"));
    EXPECT_FALSE(cs_starts_with_currency("-"));
    EXPECT_FALSE(cs_starts_with_currency("korun"));
    const auto counted = cs_counted_currency("Kč 5");
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->row->one, "koruna");
    EXPECT_EQ(counted->count, 5u);
    EXPECT_EQ(cs_counted_currency("0 €")->row->one, "euro");
    for (const std::string_view token : {"05 Kč", "1234567 Kč", "5,50 Kč"})
        EXPECT_FALSE(cs_counted_currency(token)) << token;
}

TEST(CzechMoney, TokenReadingsAddSignsRangesAndSecondForms)
{
    for (const std::string_view token : {"5 Kč", "Kč5", "Kč -5", "50h", "2 h", "$5.50"})
        EXPECT_TRUE(cs_money_token_test(token)) << token;
    for (const std::string_view token : {"Kč", "hotel", "Praha"})
        EXPECT_FALSE(cs_money_token_test(token)) << token;
    EXPECT_EQ(cs_money_readings("5 Kč"), (Readings{{"pět korun", 0.0}}));
    EXPECT_EQ(cs_money_readings("-5 Kč"), (Readings{{"mínus pět korun", 0.0}}));
    EXPECT_EQ(cs_money_readings("(5 Kč)"), (Readings{{"pět korun", 0.0}}));
    EXPECT_EQ(cs_money_readings("(abc)"), Readings{});
    // The currency may stand once at the end of a range or after both numbers, and is then spoken
    // once or twice to match. In front of the first number only, as in $5-10, it gives no reading.
    EXPECT_EQ(cs_money_readings("5-10 Kč"), (Readings{{"pět až deset korun", 0.0}}));
    EXPECT_EQ(cs_money_readings("5 Kč - 10 Kč"), (Readings{{"pět korun až deset korun", 0.0}}));
    EXPECT_EQ(cs_money_readings("5-10 $"), (Readings{{"pět až deset dolarů", 0.0}}));
    EXPECT_EQ(cs_money_readings("$5-10"), Readings{});
    EXPECT_EQ(cs_money_readings("1 h"), (Readings{{"jeden haléř", 0.0}, {"jedna haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("2 h"), (Readings{{"dva haléře", 0.0}, {"dva haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("5 h"), (Readings{{"pět haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("1,1 Kč"), (Readings{{"jedna koruna jeden haléř", 0.0}, {"jedna koruna jedna haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("$1.2"), (Readings{{"jeden dolar dva centy", 0.0}, {"jeden dolar dva centů", 0.0}}));
    EXPECT_EQ(cs_money_readings("1,01 Kč"), (Readings{{"jedna koruna jeden haléř", 0.0}}));
    EXPECT_EQ(cs_money_readings("0,50 Kč"), (Readings{{"padesát haléřů", 0.0}, {"nula korun padesát haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("$0.50"), (Readings{{"padesát centů", 0.0}, {"nula dolarů padesát centů", 0.0}}));
    EXPECT_EQ(cs_money_readings("0,50 €"), (Readings{{"padesát centů", 0.0}, {"nula eur padesát centů", 0.0}}));
    EXPECT_EQ(cs_money_readings("-0,50 Kč"),
              (Readings{{"mínus padesát haléřů", 0.0}, {"mínus nula korun padesát haléřů", 0.0}}));
    EXPECT_EQ(cs_money_readings("$1.5M"), (Readings{{"jedna celá pět milionu dolarů", 0.1}}));
    // The full stop in 1.500 may group thousands or mark decimals, so both readings are kept, the
    // decimal one at 0.1; 1.5 cannot be a group and has one reading.
    EXPECT_EQ(cs_money_readings("$1.500M"),
              (Readings{{"tisíc pět set milionu dolarů", 0.0}, {"jedna celá pět set milionu dolarů", 0.1}}));
    EXPECT_EQ(cs_money_readings("$5k"), (Readings{{"pět tisíc dolarů", 0.0}}));
}

TEST(CzechTokenText, PushedWordsCarryTheirOptionalOneVariant)
{
    std::vector<SpanCandidate> out;
    // The score of 2.1 becomes the integer weight 2100000, a factor of a million, and dropping the
    // optional one adds 0.1, or 100000. Words inside the quoted name are joined by no-break
    // spaces.
    cs_push_words_candidate(out, 4, "jeden milion dvě stě tisíc", 11, 2.1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "name: \"jeden\u00A0milion\u00A0dvě\u00A0stě\u00A0tisíc\"");
    EXPECT_EQ(out[0].weight, 2'100'000);
    EXPECT_EQ(out[1].text, "name: \"milion\u00A0dvě\u00A0stě\u00A0tisíc\"");
    EXPECT_EQ(out[1].weight, 2'200'000);
}

TEST(CzechTokenText, LongDigitRunsStopAtTheTokenBound)
{
    // The repeats make 300 characters of digits and spaces, and the scan starts at 0, so a
    // candidate's end is also its length. The list must not be empty, or the loop would pass
    // without checking anything.
    std::u32string digits;
    for (int i = 0; i < 100; ++i)
        digits += U"12 ";
    std::vector<SpanCandidate> out;
    cs_scan_spans(std::span<const char32_t>(digits.data(), digits.size()), 0, out, true);
    ASSERT_FALSE(out.empty());
    for (const SpanCandidate& candidate : out)
        EXPECT_LE(candidate.end, longest_spaced_token);
}

} // namespace
} // namespace tavro::normaliser::cs
