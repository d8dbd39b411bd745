// The Hebrew readers one by one and the tables they read: the readings each
// gives for the written forms it is meant for, in their binding order and
// with their weights, and the near misses it must refuse. Whole sentences
// are in the golden tables (sentences.tsv, readers.tsv).

#include "lang/common/span_matcher.h"
#include "lang/he/cardinal.h"
#include "lang/he/dispatch.h"
#include "lang/he/mod.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "registry.h"

#include "support/reader_cases.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavro::normaliser::he {
namespace {

using testing::expect_cases;
using testing::Reader;
using Listed = std::vector<std::pair<std::string, std::int64_t>>;

Listed listed(void (*reader)(std::string_view, HeReadings&), std::string_view text)
{
    HeReadings readings;
    reader(text, readings);
    Listed out;
    for (HeReading& r : readings)
        out.emplace_back(std::move(r.words), r.weight);
    return out;
}

// The readings of a reader that can give weights alone, which must be the
// same readings in the same order.
Listed weighed_list(void (*reader)(std::string_view, bool, HeReadings&), std::string_view text)
{
    HeReadings readings;
    reader(text, true, readings);
    HeReadings weights_only;
    reader(text, false, weights_only);
    Listed out;
    EXPECT_EQ(readings.size(), weights_only.size()) << text;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (i < weights_only.size()) {
            EXPECT_EQ(readings[i].weight, weights_only[i].weight) << text;
            EXPECT_TRUE(weights_only[i].words.empty()) << text;
        }
        out.emplace_back(readings[i].words, readings[i].weight);
    }
    return out;
}

Listed cardinal_list(std::string_view text) { return weighed_list(he_cardinal_readings, text); }
Listed telephone_list(std::string_view text) { return weighed_list(he_telephone_readings, text); }

TEST(HebrewLanguage, IsTheHeRowWithProfileTwoItsTaggersAndThePunctuationMatcher)
{
    const Language& language = he_language();
    EXPECT_EQ(language_for_code("he"), &language);
    EXPECT_EQ(language.code(), "he");
    EXPECT_EQ(language.segmentation_profile().number, 2);
    ASSERT_EQ(language.taggers().size(), 14u);
    EXPECT_NE(dynamic_cast<const HeWordTagger*>(language.taggers().back()), nullptr);
    const auto* matcher = dynamic_cast<const SpanMatcher*>(language.span_matcher());
    ASSERT_NE(matcher, nullptr);
    EXPECT_EQ(matcher->weight(), 1100000);
    for (const char32_t c : std::u32string_view(U"\u05BE\u05F3\u05F4\"-.,«»"))
        EXPECT_TRUE(char_set_contains(matcher->members(), c)) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(language.word_separator(), " ");
    EXPECT_TRUE(he_is_boundary(U'\u05BE'));
    EXPECT_FALSE(he_is_boundary(U'\\'));
    EXPECT_FALSE(he_is_boundary(U'א'));
}

TEST(HebrewTables, HoldTheirRowsAndTheLookupsBuiltFromThem)
{
    EXPECT_EQ(he_ones(false).size(), 20u);
    EXPECT_EQ(he_ones(true).size(), 20u);
    EXPECT_EQ(he_measure_units().size(), 98u);
    EXPECT_EQ(he_other_currencies().size(), 29u);
    EXPECT_EQ(he_main_currencies().size(), 5u);
    EXPECT_EQ(he_roman_word_rows().size(), 37u);
    EXPECT_EQ(he_definite_ordinals().size(), 18u);
    EXPECT_EQ(he_letter_names().size(), 26u);
    EXPECT_EQ(he_whitelist().size(), 99u);
    EXPECT_EQ(he_fraction_names().size(), 39u);
    EXPECT_EQ(he_whitelist_symbol_rows().size(), 7u);
    EXPECT_EQ(he_number_word_rows().size(), 21u);
    EXPECT_EQ(he_serial_product_rows().size(), 8u);
    EXPECT_EQ(he_serial_power_rows().size(), 7u);
    EXPECT_EQ(he_roman_ordinals(true)[17], "השבעה עשר");
    EXPECT_EQ(he_roman_ordinals(true)[20], "העשרים");
    EXPECT_EQ(he_roman_ordinals(false)[19], "התשע עשרה");
    const auto& prefixes = he_measure_unit_prefixes();
    EXPECT_FALSE(prefixes.at("k"));
    EXPECT_FALSE(prefixes.at("km/"));
    EXPECT_TRUE(prefixes.at("km"));
    EXPECT_TRUE(prefixes.at("km/h"));
    EXPECT_EQ(prefixes.count("kmh"), 0u);
    // The money walk: forms by their last character, every prefix of a form.
    const auto& endings = he_money_ending_index();
    ASSERT_EQ(endings.count(U'ח'), 1u);
    EXPECT_EQ(endings.at(U'ח'), (std::vector<std::string>{"ש\"ח", "ש״ח"}));
    EXPECT_EQ(endings.count(U'ם'), 1u); // "שקלים"
    for (const std::string& form : endings.at(U'ם'))
        EXPECT_NE(form, "דולרים");
    EXPECT_EQ(he_money_prefix_set().count("US"), 1u);
    EXPECT_EQ(he_money_prefix_set().count("MX"), 1u);
    EXPECT_EQ(he_money_prefix_set().count("X"), 0u);
}

TEST(HebrewCardinals, SpeakUpToTwelveDigitsInEitherGender)
{
    const Reader feminine = [](std::string_view t) { return he_cardinal_words(t, false); };
    const Reader masculine = [](std::string_view t) { return he_cardinal_words(t, true); };
    expect_cases(feminine, {{"0", "אפס"},
                            {"2", "שתיים"},
                            {"12", "שתים עשרה"},
                            {"125", "מאה ועשרים וחמש"},
                            {"1001", "אלף ואחת"},
                            {"1020", "אלף ועשרים"},
                            {"1021", "אלף עשרים ואחת"},
                            {"1100", "אלף מאה"},
                            {"10500", "עשרת אלפים חמש מאות"},
                            {"11000", "אחד עשר אלף"},
                            {"21000", "עשרים ואחד אלף"},
                            {"1000000", "מיליון"},
                            {"1000010", "מיליון ועשר"},
                            {"2000000", "שני מיליון"},
                            {"3000000", "שלושה מיליון"},
                            {"2500000000", "שני מיליארד חמש מאות מיליון"},
                            {"1,234", "אלף מאתיים ושלושים וארבע"},
                            {"0123", "אפס אחת שתיים שלוש"},
                            {"1000000000000", std::nullopt},
                            {"1,23", std::nullopt},
                            {"0,123", std::nullopt},
                            {"+5", std::nullopt},
                            {"5.0", std::nullopt},
                            {"", std::nullopt}});
    expect_cases(masculine, {{"0", "אפס"},
                             {"2", "שניים"},
                             {"12", "שנים עשר"},
                             {"999", "תשע מאות ותשעים ותשעה"},
                             {"0123", std::nullopt}});
    EXPECT_TRUE(he_is_plain_number("0000000000000"));
    EXPECT_TRUE(he_is_plain_number("999,999,999,999"));
    EXPECT_FALSE(he_is_plain_number("1,000,000,000,000"));
    EXPECT_FALSE(he_is_plain_number("0,123"));
}

TEST(HebrewCardinals, ReadSpansInTheirBindingOrderWithAndWithoutWords)
{
    EXPECT_EQ(cardinal_list("-5"), (Listed{{"מינוס חמש", 1950000}}));
    EXPECT_EQ(cardinal_list("\u22125"), (Listed{{"מינוס חמש", 1950000}}));
    EXPECT_EQ(cardinal_list("3:2"), (Listed{{"שלוש לשתיים", 3050000}}));
    EXPECT_EQ(cardinal_list("12-15"), (Listed{{"שתים עשרה עד חמש עשרה", 2000000}}));
    EXPECT_EQ(cardinal_list("1,000"), (Listed{{"אלף", 2050000}, {"אחת, אפס אפס אפס", 2250000}}));
    EXPECT_EQ(cardinal_list("5-"), Listed{});
    EXPECT_EQ(cardinal_list("1-2-3"), Listed{});
}

TEST(HebrewTimes, ReadClockTimesZonesAndRanges)
{
    EXPECT_EQ(listed(he_time_readings, "0:15"), (Listed{{"חצות חמש עשרה", 2890000}}));
    EXPECT_EQ(listed(he_time_readings, "00:00"), (Listed{{"חצות", 2890000}, {"חצות אפס אפס", 2890000}}));
    EXPECT_EQ(listed(he_time_readings, "7:05"), (Listed{{"שבע אפס חמש", 2890000}}));
    EXPECT_EQ(listed(he_time_readings, "12:30:45"), (Listed{{"שתים עשרה שלושים וארבעים וחמש שניות", 2790000}}));
    EXPECT_EQ(listed(he_time_readings, "12:30UTC"), (Listed{{"שתים עשרה שלושים יוטוסי", 2790000}}));
    EXPECT_EQ(listed(he_time_readings, "12:30 IST"), (Listed{{"שתים עשרה שלושים שעון ישראל", 2790000}}));
    const Listed range = listed(he_time_readings, "9:00-17:00");
    ASSERT_EQ(range.size(), 4u);
    EXPECT_EQ(range[0], (std::pair<std::string, std::int64_t>{"תשע עד שבע עשרה", 1810000}));
    EXPECT_EQ(range[3].first, "תשע אפס אפס עד שבע עשרה אפס אפס");
    EXPECT_EQ(listed(he_time_readings, "24:00").size(), 2u);
    EXPECT_EQ(listed(he_time_readings, "12:75"), (Listed{{"שתים עשרה שבעים וחמש", 2890000}}));
    for (const std::string_view refused : {"25:00", "5", "5:0", "5:000", "123:00", "12:30:4"})
        EXPECT_EQ(listed(he_time_readings, refused), Listed{}) << refused;
}

TEST(HebrewRomanNumerals, ReadAfterSectionWordsRulersAndCenturies)
{
    EXPECT_EQ(listed(he_roman_readings, "פרק IV"), (Listed{{"פרק ארבע", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "Chapter XXI"), (Listed{{"Chapter עשרים ואחת", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "לואי XIV"), (Listed{{"לואי הארבעה עשר", 900000}}));
    // Rulers have masculine ordinals up to XXI, XVII to XX included.
    EXPECT_EQ(listed(he_roman_readings, "לואי XVII"), (Listed{{"לואי השבעה עשר", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "Pope XX"), (Listed{{"Pope העשרים", 900000}}));
    for (const std::string_view century : {"המאה ה-XIX", "המאה ה\u05BEXIX", "המאה ה- XIX", "המאה XIX"})
        EXPECT_EQ(listed(he_roman_readings, century), (Listed{{"המאה התשע עשרה", 900000}})) << century;
    EXPECT_EQ(listed(he_roman_readings, "במאה ה-XX"), (Listed{{"במאה העשרים", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "מאה XIX"), (Listed{{"מאה תשע עשרה", 900000}}));
    for (const std::string_view refused : {"פרקIV", "פרק iv", "פרק XXII", "המלך דוד", "XIV", "שולחן IV"})
        EXPECT_EQ(listed(he_roman_readings, refused), Listed{}) << refused;
}

TEST(HebrewOrdinals, ReadAFullStopAfterOneToTenAndTheDefiniteTable)
{
    EXPECT_EQ(listed(he_ordinal_readings, "1."), (Listed{{"ראשון", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "10."), (Listed{{"עשירי", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "ה-2"), (Listed{{"השני", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "ה-100"), (Listed{{"המאה", 1020000}}));
    for (const std::string_view refused : {"11.", "0.", "01.", "+1.", "ה-14", "ה\u05BE5", "ה-5.", "5"})
        EXPECT_EQ(listed(he_ordinal_readings, refused), Listed{}) << refused;
}

TEST(HebrewDecimals, ReadDigitsAfterThePointMagnitudesAndRanges)
{
    EXPECT_EQ(listed(he_decimal_readings, "3.14"),
              (Listed{{"שלוש נקודה אחת ארבע", 2950000}, {"שלוש נקודה ארבע עשרה", 3050000}}));
    EXPECT_EQ(listed(he_decimal_readings, "2.05"), (Listed{{"שתיים נקודה אפס חמש", 2950000}}));
    EXPECT_EQ(listed(he_decimal_readings, "\u22120.5"), (Listed{{"מינוס אפס נקודה חמש", 2950000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1,234.5"), (Listed{{"אלף מאתיים ושלושים וארבע נקודה חמש", 2950000}}));
    EXPECT_EQ(listed(he_decimal_readings, "5k"), (Listed{{"חמש אלף", 900000}}));
    EXPECT_EQ(listed(he_decimal_readings, "5 k"), (Listed{{"חמש אלף", 900000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1.5M"), (Listed{{"אחת נקודה חמש מיליון", 1850000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1.5-2.5"), (Listed{{"אחת נקודה חמש עד שתיים נקודה חמש", 3850000}}));
    for (const std::string_view refused : {"1.2.3", "5.", ".5", "5K", "5m", "1.5 - 2.5", "5"})
        EXPECT_EQ(listed(he_decimal_readings, refused), Listed{}) << refused;
}

TEST(HebrewMeasures, PreferThePluralAfterThreeToTenAndReadTemperatures)
{
    EXPECT_EQ(listed(he_measure_readings, "5 km"),
              (Listed{{"חמישה קילומטר", 2780000}, {"חמש קילומטר", 2880000}, {"חמישה קילומטרים", 1780000}}));
    EXPECT_EQ(listed(he_measure_readings, "11 km"),
              (Listed{{"אחד עשר קילומטר", 2780000}, {"אחת עשרה קילומטר", 2880000}}));
    EXPECT_EQ(listed(he_measure_readings, "2.5 kg"), (Listed{{"שתיים נקודה חמש קילוגרם", 3680000}}));
    EXPECT_EQ(listed(he_measure_readings, "20°C"),
              (Listed{{"עשרים מעלות צלזיוס", 2780000}, {"עשרים מעלות צלזיוס", 2880000}, {"עשרים מעלות צלזיוס", 1800000}}));
    const Listed below_zero = listed(he_measure_readings, "-5°");
    ASSERT_FALSE(below_zero.empty());
    EXPECT_EQ(below_zero.back(), (std::pair<std::string, std::int64_t>{"מינוס חמש מעלות", 1800000}));
    const Listed range = listed(he_measure_readings, "5-10 km");
    ASSERT_EQ(range.size(), 5u);
    EXPECT_EQ(range[0], (std::pair<std::string, std::int64_t>{"חמישה עד עשרה קילומטר", 3720000}));
    EXPECT_EQ(range[4], (std::pair<std::string, std::int64_t>{"חמישה עד עשרה קילומטרים", 1750000}));
    EXPECT_EQ(listed(he_measure_readings, "km"), Listed{});
}

TEST(HebrewMoney, ReadAmountsOfTheFiveCurrenciesWithTheirNumberForms)
{
    const auto amount = [](std::string_view a, unsigned kind) {
        HeReadings readings;
        he_money_amount_with_minor(a, kind, readings);
        Listed out;
        for (HeReading& r : readings)
            out.emplace_back(std::move(r.words), r.weight);
        return out;
    };
    EXPECT_EQ(amount("1", 0), (Listed{{"שקל אחד", 0}}));
    EXPECT_EQ(amount("2", 0), (Listed{{"שני שקלים", 0}}));
    EXPECT_EQ(amount("10", 0), (Listed{{"עשרה שקלים", 0}}));
    EXPECT_EQ(amount("11", 0), (Listed{{"אחד עשר שקלים", 900000},
                                       {"אחד עשר שקל", 950000},
                                       {"אחת עשרה שקלים", 1450000},
                                       {"אחת עשרה שקל", 1500000}}));
    EXPECT_EQ(amount("20", 1), (Listed{{"עשרים דולר", 900000},
                                       {"עשרים דולרים", 950000},
                                       {"עשרים דולר", 1450000},
                                       {"עשרים דולרים", 1500000}}));
    EXPECT_EQ(amount("20", 2), (Listed{{"עשרים אירו", 900000}, {"עשרים אירו", 1450000}}));
    EXPECT_EQ(amount("1", 3), (Listed{{"פאונד אחד", 0}, {"אחת פאונד", 0}}));
    EXPECT_EQ(amount("100", 4), (Listed{{"מאה ין", 0}}));
    EXPECT_EQ(amount("5.05", 0), (Listed{{"חמישה שקלים וחמש אגורות", 0}}));
    EXPECT_EQ(amount("5.50", 0),
              (Listed{{"חמישה שקלים וחמישים אגורות", 950000}, {"חמישה שקלים וחמישים אגורות", 1000000}}));
    EXPECT_EQ(amount("3.99", 1),
              (Listed{{"שלושה דולרים ותשעים ותשעה סנט", 950000}, {"שלושה דולרים ותשעים ותשע סנט", 1000000}}));
    EXPECT_EQ(amount("0.50", 0).front(), (std::pair<std::string, std::int64_t>{"חמישים אגורות", 950000}));
    EXPECT_EQ(amount("7.00", 0), (Listed{{"שבעה שקלים", 0}}));
    EXPECT_EQ(amount("5.50", 3), Listed{});
}

TEST(HebrewMoney, FindTheCurrencyMagnitudesNegativesPerUnitAndRanges)
{
    for (const std::string_view shekels : {"₪5", "₪ 5", "5₪", "5 ש\"ח", "5 ש״ח", "5 שקלים"})
        EXPECT_EQ(listed(he_money_readings, shekels), (Listed{{"חמישה שקלים", 1920000}})) << shekels;
    EXPECT_EQ(listed(he_money_readings, "$20").front(), (std::pair<std::string, std::int64_t>{"עשרים דולר", 2820000}));
    EXPECT_EQ(listed(he_money_readings, "US$20").front(), (std::pair<std::string, std::int64_t>{"עשרים דולר", 2820000}));
    EXPECT_EQ(listed(he_money_readings, "100 CHF"), (Listed{{"מאה פרנק שוויצרי", 1820000}}));
    EXPECT_EQ(listed(he_money_readings, "₹100"), (Listed{{"מאה רופי", 1920000}}));
    EXPECT_EQ(listed(he_money_readings, "100₹"), (Listed{{"מאה רופי", 1820000}}));
    EXPECT_EQ(listed(he_money_readings, "CHF 100"), Listed{});
    EXPECT_EQ(listed(he_money_readings, "CA$5"), (Listed{{"חמש דולר קנדי", 1920000}}));
    EXPECT_EQ(listed(he_money_readings, "$5k"), (Listed{{"חמש אלף דולר", 1870000}}));
    EXPECT_EQ(listed(he_money_readings, "$1.5M"), (Listed{{"אחת נקודה חמש מיליון דולר", 2820000}}));
    EXPECT_EQ(listed(he_money_readings, "$5M"), Listed{});
    EXPECT_EQ(listed(he_money_readings, "-₪5"), (Listed{{"מינוס חמישה שקלים", 1820000}}));
    EXPECT_EQ(listed(he_money_readings, "₪30/h").front(),
              (std::pair<std::string, std::int64_t>{"שלושים שקלים לשעה", 2740000}));
    EXPECT_EQ(listed(he_money_readings, "₪5-₪10"),
              (Listed{{"חמישה שקלים עד עשרה שקלים", 1860000}, {"חמישה עד עשרה שקלים", 1860000}}));
    EXPECT_EQ(listed(he_money_readings, "5-₪10"), (Listed{{"חמישה עד עשרה שקלים", 1860000}}));
    EXPECT_EQ(listed(he_money_readings, "$5-10"), (Listed{{"חמישה עד עשרה דולר", 1860000}}));
    EXPECT_EQ(listed(he_money_readings, "₪5.50").front(),
              (std::pair<std::string, std::int64_t>{"חמישה שקלים וחמישים אגורות", 2870000}));
}

TEST(HebrewTelephoneNumbers, ReadDigitByDigitWithTheirAreaCodeAndGroups)
{
    const std::string digits_972 = "פלוס תשע שבע שתיים שלוש אחת שתיים שלוש ארבע חמש שש שבע";
    EXPECT_EQ(telephone_list("+972 3 123 4567"), (Listed{{digits_972, 850000}}));
    const Listed codes = telephone_list("+9723 123 4567");
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], (std::pair<std::string, std::int64_t>{digits_972, 850000}));
    EXPECT_EQ(codes[1].first, "פלוס תשע, שבע שתיים שלוש, אחת שתיים שלוש, ארבע חמש שש שבע");
    EXPECT_EQ(codes[2].first, "פלוס תשע שבע, שתיים שלוש, אחת שתיים שלוש, ארבע חמש שש שבע");
    EXPECT_EQ(codes[3], (std::pair<std::string, std::int64_t>{"פלוס תשע שבע שתיים, שלוש, אחת שתיים שלוש, ארבע חמש שש שבע", 950000}));
    EXPECT_EQ(telephone_list("(03) 123-4567"),
              (Listed{{"אפס שלוש, אחת שתיים שלוש, ארבע חמש שש שבע", 950000}}));
    EXPECT_EQ(telephone_list("03-1234567"), (Listed{{"אפס שלוש, אחת שתיים שלוש ארבע חמש שש שבע", 950000}}));
    for (const std::string_view refused : {"03-12", "+12345", "03.123.4567", "1 2 3 4 5 6", "03 1 23"})
        EXPECT_EQ(telephone_list(refused), Listed{}) << refused;
}

TEST(HebrewSerialCodes, ReadVersionsPowersAndLetterNumberCodes)
{
    EXPECT_EQ(listed(he_serial_readings, "1.2.3"), (Listed{{"אחת נקודה שתיים נקודה שלוש", 2790000}}));
    EXPECT_EQ(listed(he_serial_readings, "1.2"), Listed{});
    EXPECT_EQ(listed(he_serial_readings, "Python3.11.2"),
              (Listed{{"Python שלוש נקודה אחת עשרה נקודה שתיים", 2740000}}));
    EXPECT_EQ(listed(he_serial_readings, "version 1.2.3"),
              (Listed{{"version אחת נקודה שתיים נקודה שלוש", 2740000}}));
    EXPECT_EQ(listed(he_serial_readings, "x^2"), (Listed{{"איקס בריבוע", 1850000}}));
    EXPECT_EQ(listed(he_serial_readings, "n^k"), (Listed{{"אן בחזקת קיי", 1850000}}));
    for (const std::string_view refused : {"x^7", "c^2", "AB-12"})
        EXPECT_EQ(listed(he_serial_readings, refused), Listed{}) << refused;
    EXPECT_EQ(listed(he_serial_readings, "AB123"), (Listed{{"איי בי מאה ועשרים ושלוש", 3460000}}));
    EXPECT_EQ(listed(he_serial_readings, "123AB"), (Listed{{"מאה ועשרים ושלוש איי בי", 3460000}}));
    EXPECT_EQ(listed(he_serial_readings, "ab123"), listed(he_serial_readings, "AB123"));
    EXPECT_EQ(listed(he_serial_readings, "AB-123-CD"), (Listed{{"איי בי מאה ועשרים ושלוש סי די", 1860000}}));
    EXPECT_EQ(he_serial_letters("Hz"), "אייץ' זד");
    EXPECT_EQ(he_serial_letters("A B"), std::nullopt);
    EXPECT_EQ(he_serial_letters(""), std::nullopt);
}

TEST(HebrewWhitelist, ExpandsAbbreviationsSymbolsAndNumbersWithTheirWords)
{
    for (const std::string_view doctor : {"ד\"ר", "ד״ר", "דר.", "Dr.", "Dr"})
        EXPECT_EQ(listed(he_whitelist_readings, doctor), (Listed{{"דוקטור", 1770000}})) << doctor;
    EXPECT_EQ(listed(he_whitelist_readings, "&"), (Listed{{"וגם", 1850000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "±"), (Listed{{"פלוס מינוס", 1850000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "A&B"), (Listed{{"איי וגם בי", 1700000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "A & B"), (Listed{{"איי וגם בי", 1700000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "AB&C"), Listed{});
    EXPECT_EQ(listed(he_whitelist_readings, "מס' 5"), (Listed{{"מספר חמש", 1730000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "No. 5").front(), (std::pair<std::string, std::int64_t>{"מספר חמש", 1730000}));
    EXPECT_EQ(listed(he_whitelist_readings, "pp. 12"), (Listed{{"עמודים שתים עשרה", 1730000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "50%"), (Listed{{"חמישים אחוזים", 2640000}, {"חמישים אחוז", 3190000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "5 ‰"), (Listed{{"חמישה פרומיל", 1690000}, {"חמש פרומיל", 2240000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "2.5%"), (Listed{{"שתיים נקודה חמש אחוז", 2660000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "5-10%"), (Listed{{"חמישה עד עשרה אחוזים", 2640000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "2+2=4"), (Listed{{"שתיים ועוד שתיים שווה ארבע", 2630000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "10^3"), (Listed{{"עשר בחזקת שלוש", 2670000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "5 %"), Listed{});
    EXPECT_EQ(listed(he_whitelist_readings, "שלום"), Listed{});
}

TEST(HebrewFractions, ReadNamesPairsAndMixedNumbers)
{
    EXPECT_EQ(listed(he_fraction_readings, "½"), (Listed{{"חצי", 1930000}}));
    EXPECT_EQ(listed(he_fraction_readings, "1/2"), (Listed{{"חצי", 1930000}, {"אחת חלקי שתיים", 2030000}}));
    EXPECT_EQ(listed(he_fraction_readings, "3/7"), (Listed{{"שלוש חלקי שבע", 2030000}}));
    EXPECT_EQ(listed(he_fraction_readings, "1/0"), (Listed{{"אחת חלקי אפס", 2030000}}));
    EXPECT_EQ(listed(he_fraction_readings, "2½"), (Listed{{"שניים וחצי", 1830000}, {"שתיים וחצי", 2380000}}));
    EXPECT_EQ(listed(he_fraction_readings, "1 3/4"),
              (Listed{{"אחד ושלושה רבעים", 1830000}, {"אחת ושלושה רבעים", 2380000}}));
    EXPECT_EQ(listed(he_fraction_readings, "-¾"), (Listed{{"מינוס שלושה רבעים", 1930000}}));
    EXPECT_EQ(listed(he_fraction_readings, "\u22121½").front(),
              (std::pair<std::string, std::int64_t>{"מינוס אחד וחצי", 1830000}));
    EXPECT_EQ(listed(he_fraction_readings, "2  ½"), Listed{});
    EXPECT_EQ(listed(he_fraction_readings, "1/2/3"), Listed{});
}

} // namespace
} // namespace tavro::normaliser::he
