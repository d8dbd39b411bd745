// The Hebrew readers one by one and the tables they read: the readings each
// gives for the written forms it is meant for, in their binding order and
// with their weights, and the near misses it must refuse. Whole sentences
// are in the golden tables (sentences.tsv, readers.tsv).

#include "lang/common/span_matcher.h"
#include "lang/he/cardinal.h"
#include "lang/he/dispatch.h"
#include "lang/he/he_language.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "registry.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace tavro::normaliser::he {
namespace {

using testing::expect_cases;
using testing::Reader;
using Listed = std::vector<std::pair<std::string, std::int64_t>>;

// For readers that have no weights-only mode. The order and any duplicates are kept, because the
// position of a reading in the list is part of what the expectations fix. The words can be moved
// out, as the readings are local and dropped on return.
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
    // The reader is run twice on the same text, first with words and then for weights alone. The
    // list that is returned comes from the first run; the second is there to be compared with it.
    HeReadings readings;
    reader(text, true, readings);
    HeReadings weights_only;
    reader(text, false, weights_only);
    Listed out;
    // This cannot be an ASSERT, which would return without a value from a function that must give
    // a list. The test therefore goes on after a mismatch.
    EXPECT_EQ(readings.size(), weights_only.size()) << text;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // The second list may be shorter once the size check has failed without stopping, so each
        // index is tested before it is used.
        if (i < weights_only.size()) {
            EXPECT_EQ(readings[i].weight, weights_only[i].weight) << text;
            EXPECT_TRUE(weights_only[i].words.empty()) << text;
        }
        out.emplace_back(readings[i].words, readings[i].weight);
    }
    return out;
}

// Going through weighed_list means that every expectation written with this helper, and with the
// next two, checks the weights-only mode as well.
Listed cardinal_list(std::string_view text) { return weighed_list(he_cardinal_readings, text); }
Listed telephone_list(std::string_view text) { return weighed_list(he_telephone_readings, text); }
Listed electronic_list(std::string_view text) { return weighed_list(he_electronic_readings, text); }
// Date readings have a single mode, so there is no second run to compare.
Listed dates(std::string_view text) { return listed(he_date_readings, text); }

// A name token of words, as a date reading writes it.
std::string name(std::string_view words) { return *name_field(words); }

TEST(HebrewLanguage, IsTheHeRowWithProfileTwoItsTaggersAndThePunctuationMatcher)
{
    const Language& language = he_language();
    // A fatal failure inside the helper leaves just the helper. The wrapper ends this test too, so
    // the lines below do not ask an unexpected language object for its last tagger.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        he_language, {.code = "he", .profile = 2, .taggers = 14, .word_separator = " "}));
    // The word tagger has to stand last in the list.
    EXPECT_NE(dynamic_cast<const HeWordTagger*>(language.taggers().back()), nullptr);
    // The cast gives null both when there is no matcher and when it is of another type, so the
    // single check after it covers both cases.
    const auto* matcher = dynamic_cast<const SpanMatcher*>(language.span_matcher());
    ASSERT_NE(matcher, nullptr);
    EXPECT_EQ(matcher->weight(), 1100000);
    for (const char32_t c : std::u32string_view(U"\u05BE\u05F3\u05F4\"-.,«»"))
        EXPECT_TRUE(char_set_contains(matcher->members(), c)) << static_cast<std::uint32_t>(c);
    // The maqaf joins Hebrew words but still counts as a boundary, whereas a backslash and a
    // letter do not.
    EXPECT_TRUE(he_is_boundary(U'\u05BE'));
    EXPECT_FALSE(he_is_boundary(U'\\'));
    EXPECT_FALSE(he_is_boundary(U'א'));
}

TEST(HebrewTables, HoldTheirRowsAndTheLookupsBuiltFromThem)
{
    // Exact sizes again: whoever adds a row to a table updates its count here, and a row lost in
    // loading shows up at once.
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
    EXPECT_EQ(he_month_form_rows().size(), 48u);
    EXPECT_EQ(he_era_rows().size(), 17u);
    EXPECT_EQ(he_decade_rows().size(), 20u);
    EXPECT_EQ(he_electronic_words().size(), 29u);
    EXPECT_EQ(he_electronic_ending_rows().size(), 10u);
    EXPECT_EQ(he_electronic_separator_rows().size(), 8u);
    EXPECT_EQ(he_electronic_scheme_rows().size(), 3u);
    // The date words: 48 month forms and 16 era suffixes, by first character.
    std::size_t date_words = 0;
    // Adding up all buckets shows that no word was lost or filed twice when the index was built;
    // looking at a single bucket would not.
    for (const auto& [first, words] : he_date_word_index())
        date_words += words.size();
    EXPECT_EQ(date_words, 64u);
    // Within a bucket the words keep a fixed order, and spellings with a plain quote, with
    // gershayim and without either are separate entries.
    EXPECT_EQ(he_date_word_index().at(U'ל'),
              (std::vector<std::string>{"לפנה\"ס", "לפנה״ס", "לפנהס", "לפנה\"צ", "לפני הספירה", "לספירה", "לסה\"נ", "לסה״נ"}));
    // The ordinals are indexed by their value, so position 17 holds the seventeenth. True selects
    // the masculine list used for rulers, false the feminine one used for centuries.
    EXPECT_EQ(he_roman_ordinals(true)[17], "השבעה עשר");
    EXPECT_EQ(he_roman_ordinals(true)[20], "העשרים");
    EXPECT_EQ(he_roman_ordinals(false)[19], "התשע עשרה");
    const auto& prefixes = he_measure_unit_prefixes();
    // The map holds every beginning of a unit, and its value tells whether that beginning is a
    // complete unit. "k" and "km/" lead somewhere but are not units, "km" is both a unit and the
    // start of "km/h", and a missing key such as "kmh" means that nothing can follow.
    EXPECT_FALSE(prefixes.at("k"));
    EXPECT_FALSE(prefixes.at("km/"));
    EXPECT_TRUE(prefixes.at("km"));
    EXPECT_TRUE(prefixes.at("km/h"));
    EXPECT_EQ(prefixes.count("kmh"), 0u);
    // The money walk: forms by their last character, every prefix of a form.
    const auto& endings = he_money_ending_index();
    ASSERT_EQ(endings.count(U'ח'), 1u);
    // Forms are filed under their last character, so both quoted spellings of the shekel
    // abbreviation share one key.
    EXPECT_EQ(endings.at(U'ח'), (std::vector<std::string>{"ש\"ח", "ש״ח"}));
    EXPECT_EQ(endings.count(U'ם'), 1u); // "שקלים"
    // The plural of the dollar ends in the same letter as "שקלים" but is not one of the indexed
    // forms, so finding the key is no proof that a given word is there.
    for (const std::string& form : endings.at(U'ם'))
        EXPECT_NE(form, "דולרים");
    // Prefixes are counted from the start of a form. "MX" qualifies and "X" does not, although it
    // is a part of "MX".
    EXPECT_EQ(he_money_prefix_set().count("US"), 1u);
    EXPECT_EQ(he_money_prefix_set().count("MX"), 1u);
    EXPECT_EQ(he_money_prefix_set().count("X"), 0u);
}

TEST(HebrewCardinals, SpeakUpToTwelveDigitsInEitherGender)
{
    // The flag picks the gender: 2 is "שתיים" with false and "שניים" with true. The two small
    // functions fix it so that the same table runner serves both.
    const Reader feminine = [](std::string_view t) { return he_cardinal_words(t, false); };
    const Reader masculine = [](std::string_view t) { return he_cardinal_words(t, true); };
    // The joining "and" goes before the last piece alone, as 1020 against 1021 shows, and 1100 has
    // none. Thousands and millions are counted in the masculine even here, so 21000 has "ואחד". A
    // leading zero switches to digit by digit. Thirteen digits, a group that is not three digits
    // long and a grouped number starting with zero are refused.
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
    // Unlike the feminine form, the masculine one refuses a leading zero, so a caller that needs
    // masculine words must be ready to get none.
    expect_cases(masculine, {{"0", "אפס"},
                             {"2", "שניים"},
                             {"12", "שנים עשר"},
                             {"999", "תשע מאות ותשעים ותשעה"},
                             {"0123", std::nullopt}});
    // A run that starts with zero is read digit by digit, so the limit of twelve digits does not
    // apply to it. A grouped number does have to stay within that limit.
    EXPECT_TRUE(he_is_plain_number("0000000000000"));
    EXPECT_TRUE(he_is_plain_number("999,999,999,999"));
    EXPECT_FALSE(he_is_plain_number("1,000,000,000,000"));
    EXPECT_FALSE(he_is_plain_number("0,123"));
}

TEST(HebrewCardinals, ReadSpansInTheirBindingOrderWithAndWithoutWords)
{
    EXPECT_EQ(cardinal_list("-5"), (Listed{{"מינוס חמש", 1950000}}));
    // The minus sign U+2212 must give the same words and weight as the hyphen.
    EXPECT_EQ(cardinal_list("\u22125"), (Listed{{"מינוס חמש", 1950000}}));
    EXPECT_EQ(cardinal_list("3:2"), (Listed{{"שלוש לשתיים", 3050000}}));
    EXPECT_EQ(cardinal_list("12-15"), (Listed{{"שתים עשרה עד חמש עשרה", 2000000}}));
    // A comma group can also be heard as two numbers. Both readings are listed, and the one as a
    // thousand is cheaper by 200000.
    EXPECT_EQ(cardinal_list("1,000"), (Listed{{"אלף", 2050000}, {"אחת, אפס אפס אפס", 2250000}}));
    EXPECT_EQ(cardinal_list("5-"), Listed{});
    // A range has exactly two ends; a second hyphen makes the whole span unreadable here instead
    // of reading a part of it.
    EXPECT_EQ(cardinal_list("1-2-3"), Listed{});
}

TEST(HebrewTimes, ReadClockTimesZonesAndRanges)
{
    // Hour zero is spoken as midnight, never as the digit zero.
    EXPECT_EQ(listed(he_time_readings, "0:15"), (Listed{{"חצות חמש עשרה", 2890000}}));
    // The two readings have equal weight, so their order in the list is all that separates them:
    // the one without the minutes comes first.
    EXPECT_EQ(listed(he_time_readings, "00:00"), (Listed{{"חצות", 2890000}, {"חצות אפס אפס", 2890000}}));
    // Minutes below ten keep a spoken zero, which sets 7:05 apart from an hour followed by a plain
    // five.
    EXPECT_EQ(listed(he_time_readings, "7:05"), (Listed{{"שבע אפס חמש", 2890000}}));
    EXPECT_EQ(listed(he_time_readings, "12:30:45"), (Listed{{"שתים עשרה שלושים וארבעים וחמש שניות", 2790000}}));
    // The zone may touch the time or follow a space. Naming a zone, like giving seconds, makes the
    // reading 100000 cheaper than the bare time.
    EXPECT_EQ(listed(he_time_readings, "12:30UTC"), (Listed{{"שתים עשרה שלושים יוטוסי", 2790000}}));
    EXPECT_EQ(listed(he_time_readings, "12:30 IST"), (Listed{{"שתים עשרה שלושים שעון ישראל", 2790000}}));
    const Listed range = listed(he_time_readings, "9:00-17:00");
    // Each end on the full hour has two readings, with and without the zeros, so the range has 2 x
    // 2 = 4. The size is asserted first because positions 0 and 3 are read below.
    ASSERT_EQ(range.size(), 4u);
    EXPECT_EQ(range[0], (std::pair<std::string, std::int64_t>{"תשע עד שבע עשרה", 1810000}));
    EXPECT_EQ(range[3].first, "תשע אפס אפס עד שבע עשרה אפס אפס");
    EXPECT_EQ(listed(he_time_readings, "24:00").size(), 2u);
    EXPECT_EQ(listed(he_time_readings, "12:75"), (Listed{{"שתים עשרה שבעים וחמש", 2890000}}));
    // The hour has one or two digits and goes no higher than 24. Minutes and seconds, where
    // present, need exactly two digits.
    for (const std::string_view refused : {"25:00", "5", "5:0", "5:000", "123:00", "12:30:4"})
        EXPECT_EQ(listed(he_time_readings, refused), Listed{}) << refused;
}

TEST(HebrewRomanNumerals, ReadAfterSectionWordsRulersAndCenturies)
{
    // After a section word the numeral is a feminine cardinal, and the word itself is copied as it
    // was written, Latin or Hebrew.
    EXPECT_EQ(listed(he_roman_readings, "פרק IV"), (Listed{{"פרק ארבע", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "Chapter XXI"), (Listed{{"Chapter עשרים ואחת", 900000}}));
    // After a ruler's name the same kind of numeral becomes a definite masculine ordinal, so it is
    // the word in front that decides the form.
    EXPECT_EQ(listed(he_roman_readings, "לואי XIV"), (Listed{{"לואי הארבעה עשר", 900000}}));
    // Rulers have masculine ordinals up to XXI, XVII to XX included.
    EXPECT_EQ(listed(he_roman_readings, "לואי XVII"), (Listed{{"לואי השבעה עשר", 900000}}));
    EXPECT_EQ(listed(he_roman_readings, "Pope XX"), (Listed{{"Pope העשרים", 900000}}));
    // The article with its hyphen or maqaf, with or without a space after it, disappears into the
    // ordinal, so all four spellings must give the same words.
    for (const std::string_view century : {"המאה ה-XIX", "המאה ה\u05BEXIX", "המאה ה- XIX", "המאה XIX"})
        EXPECT_EQ(listed(he_roman_readings, century), (Listed{{"המאה התשע עשרה", 900000}})) << century;
    EXPECT_EQ(listed(he_roman_readings, "במאה ה-XX"), (Listed{{"במאה העשרים", 900000}}));
    // Without the article on "מאה" the ordinal loses its article as well.
    EXPECT_EQ(listed(he_roman_readings, "מאה XIX"), (Listed{{"מאה תשע עשרה", 900000}}));
    // Each of these lacks one condition: the space, capital letters, a value of at most
    // twenty-one, a numeral at all, or a known word in front.
    for (const std::string_view refused : {"פרקIV", "פרק iv", "פרק XXII", "המלך דוד", "XIV", "שולחן IV"})
        EXPECT_EQ(listed(he_roman_readings, refused), Listed{}) << refused;
}

TEST(HebrewOrdinals, ReadAFullStopAfterOneToTenAndTheDefiniteTable)
{
    // The full stop is what makes the digit an ordinal. The form covers 1 to 10 without a leading
    // zero, so "11." and "01." are refused below.
    EXPECT_EQ(listed(he_ordinal_readings, "1."), (Listed{{"ראשון", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "10."), (Listed{{"עשירי", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "ה-2"), (Listed{{"השני", 1020000}}));
    // With the article the numbers come from a table of their own, which reaches values such as 47
    // and 100 but leaves gaps: 140 is not in it.
    EXPECT_EQ(listed(he_ordinal_readings, "ה-100"), (Listed{{"המאה", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "ה-14"), (Listed{{"הארבעה עשר", 1020000}}));
    EXPECT_EQ(listed(he_ordinal_readings, "ה-47"), (Listed{{"הארבעים ושבעה", 1020000}}));
    // The article must be followed by a plain hyphen. The maqaf, which the century reading
    // accepts, is refused here, and so is a stop after the number.
    for (const std::string_view refused : {"11.", "0.", "01.", "+1.", "ה-140", "ה-05", "ה\u05BE5", "ה-5.", "5"})
        EXPECT_EQ(listed(he_ordinal_readings, refused), Listed{}) << refused;
}

TEST(HebrewDecimals, ReadDigitsAfterThePointMagnitudesAndRanges)
{
    // Digits after the point are read one by one first, and then as a whole number for 100000
    // more.
    EXPECT_EQ(listed(he_decimal_readings, "3.14"),
              (Listed{{"שלוש נקודה אחת ארבע", 2950000}, {"שלוש נקודה ארבע עשרה", 3050000}}));
    // With a zero right after the point just the digit-by-digit reading remains, since as a whole
    // number the zero would go unheard.
    EXPECT_EQ(listed(he_decimal_readings, "2.05"), (Listed{{"שתיים נקודה אפס חמש", 2950000}}));
    EXPECT_EQ(listed(he_decimal_readings, "\u22120.5"), (Listed{{"מינוס אפס נקודה חמש", 2950000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1,234.5"), (Listed{{"אלף מאתיים ושלושים וארבע נקודה חמש", 2950000}}));
    // A whole number with a magnitude weighs 900000, less than half of a decimal with one
    // (1850000).
    EXPECT_EQ(listed(he_decimal_readings, "5k"), (Listed{{"חמש אלף", 900000}}));
    EXPECT_EQ(listed(he_decimal_readings, "5 k"), (Listed{{"חמש אלף", 900000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1.5M"), (Listed{{"אחת נקודה חמש מיליון", 1850000}}));
    EXPECT_EQ(listed(he_decimal_readings, "1.5-2.5"), (Listed{{"אחת נקודה חמש עד שתיים נקודה חמש", 3850000}}));
    // Magnitudes are case-sensitive: "k" and "M" are read, "K" and "m" are not. Digits are needed
    // on both sides of the point, a range takes no spaces around its hyphen, and a bare whole
    // number is not a decimal.
    for (const std::string_view refused : {"1.2.3", "5.", ".5", "5K", "5m", "1.5 - 2.5", "5"})
        EXPECT_EQ(listed(he_decimal_readings, refused), Listed{}) << refused;
}

TEST(HebrewMeasures, PreferThePluralAfterThreeToTenAndReadTemperatures)
{
    // From three to ten a reading with the plural unit is added at the end, 1000000 cheaper than
    // the first. It wins by weight although it comes last, so the list must not be cut after its
    // first entry.
    EXPECT_EQ(listed(he_measure_readings, "5 km"),
              (Listed{{"חמישה קילומטר", 2780000}, {"חמש קילומטר", 2880000}, {"חמישה קילומטרים", 1780000}}));
    EXPECT_EQ(listed(he_measure_readings, "11 km"),
              (Listed{{"אחד עשר קילומטר", 2780000}, {"אחת עשרה קילומטר", 2880000}}));
    // A decimal amount has no masculine form, so a single reading is left.
    EXPECT_EQ(listed(he_measure_readings, "2.5 kg"), (Listed{{"שתיים נקודה חמש קילוגרם", 3680000}}));
    // Twenty is the same word in both genders, which makes all three texts equal. The last one is
    // the temperature reading, told apart by its weight of 1800000.
    EXPECT_EQ(listed(he_measure_readings, "20°C"),
              (Listed{{"עשרים מעלות צלזיוס", 2780000}, {"עשרים מעלות צלזיוס", 2880000}, {"עשרים מעלות צלזיוס", 1800000}}));
    const Listed below_zero = listed(he_measure_readings, "-5°");
    // Guards the call of back() below, which has no meaning on an empty list.
    ASSERT_FALSE(below_zero.empty());
    EXPECT_EQ(below_zero.back(), (std::pair<std::string, std::int64_t>{"מינוס חמש מעלות", 1800000}));
    const Listed range = listed(he_measure_readings, "5-10 km");
    ASSERT_EQ(range.size(), 5u);
    EXPECT_EQ(range[0], (std::pair<std::string, std::int64_t>{"חמישה עד עשרה קילומטר", 3720000}));
    // A range takes the plural when its upper end, here ten, allows it, and that reading again
    // comes last and cheapest.
    EXPECT_EQ(range[4], (std::pair<std::string, std::int64_t>{"חמישה עד עשרה קילומטרים", 1750000}));
    EXPECT_EQ(listed(he_measure_readings, "km"), Listed{});
}

TEST(HebrewMoney, ReadAmountsOfTheFiveCurrenciesWithTheirNumberForms)
{
    // The number passed as kind selects the currency: as the words below show, 0 is the shekel, 1
    // the dollar, 2 the euro, 3 the pound and 4 the yen.
    const auto amount = [](std::string_view a, unsigned kind) {
        HeReadings readings;
        he_money_amount_with_minor(a, kind, readings);
        Listed out;
        for (HeReading& r : readings)
            out.emplace_back(std::move(r.words), r.weight);
        return out;
    };
    // One and two have fixed forms: the noun stands before "one", and "two" takes its construct
    // form. Each gives a single reading of weight 0.
    EXPECT_EQ(amount("1", 0), (Listed{{"שקל אחד", 0}}));
    EXPECT_EQ(amount("2", 0), (Listed{{"שני שקלים", 0}}));
    EXPECT_EQ(amount("10", 0), (Listed{{"עשרה שקלים", 0}}));
    // Above ten there are four readings, two genders by two noun forms. The feminine costs 550000
    // more (900000 to 1450000) and the less usual noun form 50000 more. The shekel prefers the
    // plural here, the dollar in the next case the singular.
    EXPECT_EQ(amount("11", 0), (Listed{{"אחד עשר שקלים", 900000},
                                       {"אחד עשר שקל", 950000},
                                       {"אחת עשרה שקלים", 1450000},
                                       {"אחת עשרה שקל", 1500000}}));
    EXPECT_EQ(amount("20", 1), (Listed{{"עשרים דולר", 900000},
                                       {"עשרים דולרים", 950000},
                                       {"עשרים דולר", 1450000},
                                       {"עשרים דולרים", 1500000}}));
    // The euro has one form for both numbers, so four readings shrink to two. They differ in
    // weight alone, as twenty has no gender.
    EXPECT_EQ(amount("20", 2), (Listed{{"עשרים אירו", 900000}, {"עשרים אירו", 1450000}}));
    EXPECT_EQ(amount("1", 3), (Listed{{"פאונד אחד", 0}, {"אחת פאונד", 0}}));
    EXPECT_EQ(amount("100", 4), (Listed{{"מאה ין", 0}}));
    EXPECT_EQ(amount("5.05", 0), (Listed{{"חמישה שקלים וחמש אגורות", 0}}));
    // Fifty sounds the same in both genders, so the texts repeat; the case of 3.99 below shows
    // where the two readings really differ.
    EXPECT_EQ(amount("5.50", 0),
              (Listed{{"חמישה שקלים וחמישים אגורות", 950000}, {"חמישה שקלים וחמישים אגורות", 1000000}}));
    EXPECT_EQ(amount("3.99", 1),
              (Listed{{"שלושה דולרים ותשעים ותשעה סנט", 950000}, {"שלושה דולרים ותשעים ותשע סנט", 1000000}}));
    // A zero main amount is left out and just the minor units are spoken.
    EXPECT_EQ(amount("0.50", 0).front(), (std::pair<std::string, std::int64_t>{"חמישים אגורות", 950000}));
    // A zero minor amount is dropped, leaving the same reading as a plain 7.
    EXPECT_EQ(amount("7.00", 0), (Listed{{"שבעה שקלים", 0}}));
    // An empty list is a normal answer, here for an amount with minor units in kind 3.
    EXPECT_EQ(amount("5.50", 3), Listed{});
}

TEST(HebrewMoney, FindTheCurrencyMagnitudesNegativesPerUnitAndRanges)
{
    // The sign may stand on either side, with or without a space, and the abbreviation may use a
    // plain quote or gershayim; neither words nor weight may depend on the choice.
    for (const std::string_view shekels : {"₪5", "₪ 5", "5₪", "5 ש\"ח", "5 ש״ח", "5 שקלים"})
        EXPECT_EQ(listed(he_money_readings, shekels), (Listed{{"חמישה שקלים", 1920000}})) << shekels;
    EXPECT_EQ(listed(he_money_readings, "$20").front(), (std::pair<std::string, std::int64_t>{"עשרים דולר", 2820000}));
    EXPECT_EQ(listed(he_money_readings, "US$20").front(), (std::pair<std::string, std::int64_t>{"עשרים דולר", 2820000}));
    EXPECT_EQ(listed(he_money_readings, "100 CHF"), (Listed{{"מאה פרנק שוויצרי", 1820000}}));
    // For currencies outside the main five the side matters: a sign before the amount costs 100000
    // more than one after it, and the letter code is read after the amount but not before it.
    EXPECT_EQ(listed(he_money_readings, "₹100"), (Listed{{"מאה רופי", 1920000}}));
    EXPECT_EQ(listed(he_money_readings, "100₹"), (Listed{{"מאה רופי", 1820000}}));
    EXPECT_EQ(listed(he_money_readings, "CHF 100"), Listed{});
    EXPECT_EQ(listed(he_money_readings, "CA$5"), (Listed{{"חמש דולר קנדי", 1920000}}));
    EXPECT_EQ(listed(he_money_readings, "$5k"), (Listed{{"חמש אלף דולר", 1870000}}));
    // A capital M is taken after a decimal amount, while the whole amount in the next case gives
    // no reading.
    EXPECT_EQ(listed(he_money_readings, "$1.5M"), (Listed{{"אחת נקודה חמש מיליון דולר", 2820000}}));
    EXPECT_EQ(listed(he_money_readings, "$5M"), Listed{});
    // A minus makes the reading 100000 cheaper than the same amount without it, 1820000 against
    // 1920000.
    EXPECT_EQ(listed(he_money_readings, "-₪5"), (Listed{{"מינוס חמישה שקלים", 1820000}}));
    EXPECT_EQ(listed(he_money_readings, "₪30/h").front(),
              (std::pair<std::string, std::int64_t>{"שלושים שקלים לשעה", 2740000}));
    // With the sign at both ends the currency may be spoken twice or once, at equal weight and in
    // this order. With the sign at one end there is just the form that says it once.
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
    // When a space closes the country code there is one reading, a plain run of digits without
    // pauses.
    EXPECT_EQ(telephone_list("+972 3 123 4567"), (Listed{{digits_972, 850000}}));
    // Nothing marks where the country code ends in "+9723", so it may have one, two or three
    // digits: 9 and 723, 97 and 23, 972 and 3. With the unbroken reading in front that makes four.
    const Listed codes = telephone_list("+9723 123 4567");
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], (std::pair<std::string, std::int64_t>{digits_972, 850000}));
    EXPECT_EQ(codes[1].first, "פלוס תשע, שבע שתיים שלוש, אחת שתיים שלוש, ארבע חמש שש שבע");
    EXPECT_EQ(codes[2].first, "פלוס תשע שבע, שתיים שלוש, אחת שתיים שלוש, ארבע חמש שש שבע");
    EXPECT_EQ(codes[3], (std::pair<std::string, std::int64_t>{"פלוס תשע שבע שתיים, שלוש, אחת שתיים שלוש, ארבע חמש שש שבע", 950000}));
    // Brackets, spaces and hyphens end a group, and each group break becomes a comma in the words.
    // In "03-1234567" there is one break, so one comma.
    EXPECT_EQ(telephone_list("(03) 123-4567"),
              (Listed{{"אפס שלוש, אחת שתיים שלוש, ארבע חמש שש שבע", 950000}}));
    EXPECT_EQ(telephone_list("03-1234567"), (Listed{{"אפס שלוש, אחת שתיים שלוש ארבע חמש שש שבע", 950000}}));
    // Dots do not separate groups here, and numbers as short as these are refused even when their
    // separators are right.
    for (const std::string_view refused : {"03-12", "+12345", "03.123.4567", "1 2 3 4 5 6", "03 1 23"})
        EXPECT_EQ(telephone_list(refused), Listed{}) << refused;
}

TEST(HebrewSerialCodes, ReadVersionsPowersAndLetterNumberCodes)
{
    EXPECT_EQ(listed(he_serial_readings, "1.2.3"), (Listed{{"אחת נקודה שתיים נקודה שלוש", 2790000}}));
    // A version needs three parts; with two the span is a decimal number, which another reader
    // covers.
    EXPECT_EQ(listed(he_serial_readings, "1.2"), Listed{});
    // A name before the version is kept as written, attached or after a space, and makes the
    // reading 50000 cheaper (2790000 to 2740000).
    EXPECT_EQ(listed(he_serial_readings, "Python3.11.2"),
              (Listed{{"Python שלוש נקודה אחת עשרה נקודה שתיים", 2740000}}));
    EXPECT_EQ(listed(he_serial_readings, "version 1.2.3"),
              (Listed{{"version אחת נקודה שתיים נקודה שלוש", 2740000}}));
    EXPECT_EQ(listed(he_serial_readings, "x^2"), (Listed{{"איקס בריבוע", 1850000}}));
    EXPECT_EQ(listed(he_serial_readings, "n^k"), (Listed{{"אן בחזקת קיי", 1850000}}));
    // Powers are read for listed bases and exponents, not for any letter and digit, and a letter
    // code with one hyphen needs a third part.
    for (const std::string_view refused : {"x^7", "c^2", "AB-12"})
        EXPECT_EQ(listed(he_serial_readings, refused), Listed{}) << refused;
    EXPECT_EQ(listed(he_serial_readings, "AB123"), (Listed{{"איי בי מאה ועשרים ושלוש", 3460000}}));
    EXPECT_EQ(listed(he_serial_readings, "123AB"), (Listed{{"מאה ועשרים ושלוש איי בי", 3460000}}));
    // Case must make no difference to letter codes, so this compares the two results with each
    // other instead of repeating the words.
    EXPECT_EQ(listed(he_serial_readings, "ab123"), listed(he_serial_readings, "AB123"));
    EXPECT_EQ(listed(he_serial_readings, "AB-123-CD"), (Listed{{"איי בי מאה ועשרים ושלוש סי די", 1860000}}));
    EXPECT_EQ(he_serial_letters("Hz"), "אייץ' זד");
    // Letters are named one by one, and anything but letters, or nothing at all, gives no value
    // and not an empty string.
    EXPECT_EQ(he_serial_letters("A B"), std::nullopt);
    EXPECT_EQ(he_serial_letters(""), std::nullopt);
}

TEST(HebrewWhitelist, ExpandsAbbreviationsSymbolsAndNumbersWithTheirWords)
{
    // The key must match as a whole, so each way of writing the title is an entry of its own and
    // all lead to one word.
    for (const std::string_view doctor : {"ד\"ר", "ד״ר", "דר.", "Dr.", "Dr"})
        EXPECT_EQ(listed(he_whitelist_readings, doctor), (Listed{{"דוקטור", 1770000}})) << doctor;
    EXPECT_EQ(listed(he_whitelist_readings, "&"), (Listed{{"וגם", 1850000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "±"), (Listed{{"פלוס מינוס", 1850000}}));
    // One letter is allowed on each side of the sign, with or without spaces; "AB&C" below is
    // refused.
    EXPECT_EQ(listed(he_whitelist_readings, "A&B"), (Listed{{"איי וגם בי", 1700000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "A & B"), (Listed{{"איי וגם בי", 1700000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "AB&C"), Listed{});
    // The abbreviation and its number are read as one span, so the number is spoken here and not
    // left for the cardinal reader.
    EXPECT_EQ(listed(he_whitelist_readings, "מס' 5"), (Listed{{"מספר חמש", 1730000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "No. 5").front(), (std::pair<std::string, std::int64_t>{"מספר חמש", 1730000}));
    EXPECT_EQ(listed(he_whitelist_readings, "pp. 12"), (Listed{{"עמודים שתים עשרה", 1730000}}));
    // The masculine plural is the cheaper reading, and the other costs 550000 more, the same step
    // as between the genders of money amounts.
    EXPECT_EQ(listed(he_whitelist_readings, "50%"), (Listed{{"חמישים אחוזים", 2640000}, {"חמישים אחוז", 3190000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "5 ‰"), (Listed{{"חמישה פרומיל", 1690000}, {"חמש פרומיל", 2240000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "2.5%"), (Listed{{"שתיים נקודה חמש אחוז", 2660000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "5-10%"), (Listed{{"חמישה עד עשרה אחוזים", 2640000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "2+2=4"), (Listed{{"שתיים ועוד שתיים שווה ארבע", 2630000}}));
    EXPECT_EQ(listed(he_whitelist_readings, "10^3"), (Listed{{"עשר בחזקת שלוש", 2670000}}));
    // The percent sign has to touch its number, although the per mille sign above may follow a
    // space.
    EXPECT_EQ(listed(he_whitelist_readings, "5 %"), Listed{});
    EXPECT_EQ(listed(he_whitelist_readings, "שלום"), Listed{});
}

TEST(HebrewFractions, ReadNamesPairsAndMixedNumbers)
{
    EXPECT_EQ(listed(he_fraction_readings, "½"), (Listed{{"חצי", 1930000}}));
    // A fraction with a name keeps the spoken division as a second reading, 100000 dearer. "3/7"
    // has no name and so has just the division.
    EXPECT_EQ(listed(he_fraction_readings, "1/2"), (Listed{{"חצי", 1930000}, {"אחת חלקי שתיים", 2030000}}));
    EXPECT_EQ(listed(he_fraction_readings, "3/7"), (Listed{{"שלוש חלקי שבע", 2030000}}));
    // Nothing is divided: the two numbers are only spoken, so a zero below the line needs no
    // special case.
    EXPECT_EQ(listed(he_fraction_readings, "1/0"), (Listed{{"אחת חלקי אפס", 2030000}}));
    // The whole part has a masculine and a feminine reading, again 550000 apart, while the
    // fraction itself stays the same.
    EXPECT_EQ(listed(he_fraction_readings, "2½"), (Listed{{"שניים וחצי", 1830000}, {"שתיים וחצי", 2380000}}));
    EXPECT_EQ(listed(he_fraction_readings, "1 3/4"),
              (Listed{{"אחד ושלושה רבעים", 1830000}, {"אחת ושלושה רבעים", 2380000}}));
    EXPECT_EQ(listed(he_fraction_readings, "-¾"), (Listed{{"מינוס שלושה רבעים", 1930000}}));
    EXPECT_EQ(listed(he_fraction_readings, "\u22121½").front(),
              (std::pair<std::string, std::int64_t>{"מינוס אחד וחצי", 1830000}));
    // One space or none may stand between the whole part and the fraction; two are refused.
    EXPECT_EQ(listed(he_fraction_readings, "2  ½"), Listed{});
    EXPECT_EQ(listed(he_fraction_readings, "1/2/3"), Listed{});
}

TEST(HebrewDates, ReadMonthsAndDaysAsNumbersOrWords)
{
    // The result always carries the prefix, added to "מאי" but not doubled on "בספטמבר". A number
    // may have a leading zero and must lie in 1 to 12. Names have to match in full and in case, so
    // "Ma" and "sept" give nothing.
    expect_cases(he_month_name, {{"5", "במאי"}, {"05", "במאי"}, {"12", "בדצמבר"}, {"13", std::nullopt},
                                 {"0", std::nullopt}, {"5a", std::nullopt}, {"מאי", "במאי"}, {"בספטמבר", "בספטמבר"},
                                 {"Sept", "בספטמבר"}, {"sept", std::nullopt}, {"Ma", std::nullopt}});
    // Days run from 1 to 31 in masculine words, and a leading zero is dropped.
    expect_cases(he_day_words, {{"2", "שני"}, {"05", "חמישה"}, {"21", "עשרים ואחד"}, {"31", "שלושים ואחד"},
                                {"32", std::nullopt}, {"0", std::nullopt}, {"100", std::nullopt}, {"", std::nullopt}});
    // Just the first character is looked up, so "Mayday" brings back all words with M, March
    // included. The caller still has to match the words against the text.
    const auto* words = he_date_words_starting_with("Mayday");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(*words, (std::vector<std::string>{"March", "Mar", "May"}));
    // An unknown first character and empty text both give a null pointer, not an empty list, so
    // the result must be checked before it is followed.
    EXPECT_EQ(he_date_words_starting_with("x"), nullptr);
    EXPECT_EQ(he_date_words_starting_with(""), nullptr);
}

TEST(HebrewDates, ReadEveryFormInTheBindingOrderWithItsWeight)
{
    const std::string june_2020 = "ביוני אלפיים ועשרים";
    // The day comes first in numeric dates: 5/6 is the fifth of June.
    EXPECT_EQ(dates("5/6/2020"), (Listed{{name("חמישה " + june_2020), 2700000}}));
    // The first of a month can be "one" or "first", the latter 50000 dearer. The next case shows
    // that the second has a single reading.
    EXPECT_EQ(dates("1.6.2020"), (Listed{{name("אחד " + june_2020), 2700000}, {name("ראשון " + june_2020), 2750000}}));
    EXPECT_EQ(dates("2/6/2020"), (Listed{{name("שני " + june_2020), 2700000}}));
    EXPECT_EQ(dates("25/12"), (Listed{{name("עשרים וחמישה בדצמבר"), 1600000}}));
    EXPECT_EQ(dates("5 במאי"), (Listed{{name("חמישה במאי"), 2730000}}));
    EXPECT_EQ(dates("5 מאי 2020"), (Listed{{name("חמישה במאי אלפיים ועשרים"), 2680000}}));
    EXPECT_EQ(dates("01 Jan 2020"),
              (Listed{{name("אחד בינואר אלפיים ועשרים"), 2680000}, {name("ראשון בינואר אלפיים ועשרים"), 2730000}}));
    EXPECT_EQ(dates("1 Jan"), (Listed{{name("אחד בינואר"), 2730000}, {name("ראשון בינואר"), 2780000}}));
    // Month-first dates give the words in the same order as day-first ones, so the day moves to
    // the front.
    EXPECT_EQ(dates("May 5, 2020"), (Listed{{name("חמישה במאי אלפיים ועשרים"), 2700000}}));
    EXPECT_EQ(dates("Jan 01, 2020"),
              (Listed{{name("אחד בינואר אלפיים ועשרים"), 2700000}, {name("ראשון בינואר אלפיים ועשרים"), 2750000}}));
    EXPECT_EQ(dates("1990-2000"), (Listed{{name("אלף תשע מאות ותשעים עד אלפיים"), 1820000}}));
    // The en dash must behave exactly like the hyphen between two years.
    EXPECT_EQ(dates("1990\u20132000"), dates("1990-2000"));
    for (const std::string_view era : {"70 לפנה״ס", "70לפנה״ס", "70 לפנה\"ס", "70 B.C.E.", "70 לפני הספירה"})
        EXPECT_EQ(dates(era), (Listed{{name("שבעים לפני הספירה"), 1770000}})) << era;
    EXPECT_EQ(dates("2020 לספירה הנוצרית"), (Listed{{name("אלפיים ועשרים לספירה"), 1770000}}));
    // The decade is spoken without its century, so 80 and 1980 agree. The 2030s in the next case
    // do name the two thousand.
    for (const std::string_view eighties : {"שנות ה-80", "שנות ה-1980", "1980s", "80s"})
        EXPECT_EQ(dates(eighties), (Listed{{name("שנות השמונים"), 1760000}})) << eighties;
    EXPECT_EQ(dates("2030s"), (Listed{{name("שנות האלפיים שלושים"), 1760000}}));
    // The closing day field is left open here, as each expectation adds its own. The ISO form is
    // the one that writes a date token with fields, year first, where the others write a name
    // token.
    const std::string year = "date { year: \"אלפיים ועשרים\" month: \"במאי\" day: ";
    EXPECT_EQ(dates("2020-05-01"), (Listed{{year + "\"אחד\" }", 880000}, {year + "\"ראשון\" }", 930000}}));
    EXPECT_EQ(dates("2020-05-15"), (Listed{{year + "\"חמישה עשר\" }", 880000}}));
}

TEST(HebrewDates, RefuseNearMisses)
{
    // The near misses show how strict the forms are: days and months in range, years of four
    // digits, two-digit months in the ISO form, no space at either end, no trailing text. Dots
    // need a year after them, and a decade must be a round ten.
    for (const std::string_view refused :
         {"12/5", "25.12", "32/1/2020", "5/13/2020", "5/6/", "1.2.3", "5/6/202", "שנות ה-2030", "שנות ה-85", "2020",
          " 5 במאי", "5 במאי ", "5 5", "2020-5-01", "2020-13-01", "199-2000", "May 5 2020 1", "5 Mayo", "1985s"})
        EXPECT_EQ(dates(refused), Listed{}) << refused;
}

TEST(HebrewElectronicAddresses, ReadDomainsWebAndMailAddressesAndDottedNumbers)
{
    // A known component such as "example" or "com" has a word of its own; others, such as "abc" in
    // the next case, are spelled letter by letter.
    EXPECT_EQ(electronic_list("example.com"), (Listed{{"אגזמפל נקודה קום", 1880000}}));
    EXPECT_EQ(electronic_list("abc.co.il"), (Listed{{"איי בי סי נקודה קו נקודה איי אל", 1880000}}));
    EXPECT_EQ(electronic_list("x.io"), (Listed{{"אקס נקודה איי או", 1880000}}));
    EXPECT_EQ(electronic_list("https://google.com/a"),
              (Listed{{"אייץ' טי טי פי אס נקודתיים סלאש סלאש גוגל נקודה קום סלאש איי", 4740000}}));
    EXPECT_EQ(electronic_list("ftp://a-b.net"),
              (Listed{{"אף טי פי נקודתיים סלאש סלאש איי מקף בי נקודה נט", 4940000}}));
    // Two readings with equal words and weight are expected, so duplicates must not be merged. The
    // address in the next case has just one.
    EXPECT_EQ(electronic_list("info@example.com"),
              (Listed{{"אינפו שטרודל אגזמפל נקודה קום", 2760000}, {"אינפו שטרודל אגזמפל נקודה קום", 2760000}}));
    EXPECT_EQ(electronic_list("ab.x@xy.fr"), (Listed{{"איי בי נקודה אקס שטרודל אקס וואי נקודה אף אר", 4060000}}));
    EXPECT_EQ(electronic_list("a_1@gmail.com"),
              (Listed{{"איי קו תחתון אחת שטרודל ג'ימייל נקודה קום", 4060000},
                      {"איי קו תחתון אחת שטרודל ג'ימייל נקודה קום", 4060000}}));
    // Exactly four numbers make an address of this form; three or five are refused below.
    EXPECT_EQ(electronic_list("192.168.1.1"),
              (Listed{{"מאה ותשעים ושתיים נקודה מאה ושישים ושמונה נקודה אחת נקודה אחת", 1890000}}));
    // These break the rules on components: a hyphen or digit in a bare domain, an empty component
    // at either end or in the middle, a second "@", an ending that is not known, or a slash with
    // nothing after it.
    for (const std::string_view refused :
         {"a-b.com", "a1.com", "https://google.com/", "https://a..b", "1.2.3", "1.2.3.4.5", "a@b@c.com", "@x.com",
          "a.@x.com", "a@1.com", "example.xyz", ".com"})
        EXPECT_EQ(electronic_list(refused), Listed{}) << refused;
}

TEST(HebrewElectronicAddresses, ReadComponentsByTheirWordsOrCharacterByCharacter)
{
    std::string words;
    // The return value is the weight, and the words go to the string behind the pointer. It is
    // cleared between calls so that each expectation sees the words of one call alone.
    EXPECT_EQ(he_electronic_word("a1", &words), 1100000);
    EXPECT_EQ(words, "איי אחת");
    words.clear();
    EXPECT_EQ(he_electronic_word("gmail", &words), 900000);
    EXPECT_EQ(words, "ג'ימייל");
    // A null pointer asks for the weight alone. The capital shows that known words are matched by
    // case: "Gmail" costs 1100000, as spelled text does, instead of 900000.
    EXPECT_EQ(he_electronic_word("Gmail", nullptr), 1100000);
    EXPECT_EQ(he_electronic_word("a-b", nullptr), std::nullopt);
    EXPECT_EQ(he_electronic_word("", nullptr), std::nullopt);
    words.clear();
    // Four components at 1100000 each make 4400000, so the separators are spoken but cost nothing.
    // The second argument lists the separators that are allowed.
    EXPECT_EQ(he_electronic_parts("a?b=0&X", "./:?=&-_", &words), 4400000);
    EXPECT_EQ(words, "איי סימן שאלה בי שווה אפס וגם אקס");
    EXPECT_EQ(he_electronic_parts("a.b", ".-_", nullptr), 2200000);
    // Every separator needs a component on both sides, and a slash is refused because it is not in
    // the list given here.
    for (const std::string_view refused : {"a..b", ".a", "a.", "a/b"})
        EXPECT_EQ(he_electronic_parts(refused, ".-_", nullptr), std::nullopt) << refused;
}

// The walk stops early where no reading of its kind can follow and never
// reads past he_longest_span characters. Random sentences of the written
// forms every kind reads must get the same candidates, and the same token
// text for each, from the stopped walk and the full one to the end of the
// text. No run without a space is longer than the bound, which cuts
// addresses on purpose.
TEST(HebrewWalk, TheStoppedWalkProposesAndWritesWhatTheFullWalkDoes)
{
    const std::vector<std::string> pieces{
        "5",     "12",         "2020",     "1,234",  "+972",      "(03)",       "123-4567",  "03",         "₪",
        "$",     "US$",        "דולר",     "שקלים",  "km",        "ק\"מ",       "-",         "–",          "~",
        "±",     "5.5",        "1.5",      "M",      "k",         "1/2",        "½",         "3/4",        "12:30",
        "UTC",   "XIV",        "לואי",     "פרק",    "AB",        "x^2",        "1.2.3",     "5/6/2020",   "במאי",
        "May",   "5,",         "Jan",      "לפנה״ס", "BC",        "שנות ה-80",  "1980s",     "2020-05-01", "info",
        "@",     "example.com", "https://google.com/a", "192.168.1.1", "ד\"ר", "מס'", "%", "10^3", "ה-14",
        "3.",    "שלום",       "abc",      ".",      ",",         "a.b",        "10",        "לספירה",     "25/12",
        "1990-2000", "לפני הספירה", "1,000", "B.C.", "ftp://a-b.net", "a_1@gmail.com"};
    // A fixed seed with plain remainders, not a standard distribution, draws the same sentences
    // with every standard library, so a failure can be repeated anywhere.
    std::mt19937 random(65);
    for (int round = 0; round < 200; ++round) {
        CodePoints text;
        std::size_t run = 0;
        const int count = 3 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            const CodePoints piece = to_code_points(pieces[random() % pieces.size()]);
            // About three joins in four get a space. One is forced when the piece would push the
            // unspaced run past the bound, since the stopped walk would then rightly find less
            // than the full one. The run counts whole pieces, even those with a space inside, so
            // it can be too high but never too low.
            if (!text.empty() && (random() % 4 != 0 || run + piece.size() > he_longest_span)) {
                text.push_back(U' ');
                run = 0;
            }
            text.insert(text.end(), piece.begin(), piece.end());
            run += piece.size();
        }
        // The span only points into the text, which therefore must not change while the taggers
        // below use it.
        const std::span<const char32_t> chars(text);
        for (const HeKind kind : {HeKind::whitelist, HeKind::date, HeKind::time, HeKind::roman, HeKind::money,
                                  HeKind::measure, HeKind::electronic, HeKind::telephone, HeKind::serial,
                                  HeKind::fraction, HeKind::decimal, HeKind::ordinal, HeKind::cardinal}) {
            const HeFunctionTagger stopped(kind);
            // The largest possible size lifts the bound on the length of a span, and false
            // switches off the early stop, so this tagger tries every end up to the end of the
            // text.
            const HeFunctionTagger full(kind, std::numeric_limits<std::size_t>::max(), false);
            // Every position is a start, including those inside a word or on a space, since
            // stopping early must be right there too.
            for (std::size_t start = 0; start < chars.size(); ++start) {
                std::vector<SpanCandidate> by_stopped, by_full;
                stopped.propose(chars, start, by_stopped);
                full.propose(chars, start, by_full);
                // A difference in number ends the test here, as the loop below reads both lists at
                // the same index.
                ASSERT_EQ(by_stopped.size(), by_full.size())
                    << "kind " << int(kind) << " at " << start << " of " << to_utf8(text);
                for (std::size_t i = 0; i < by_full.size(); ++i) {
                    EXPECT_EQ(by_stopped[i].end, by_full[i].end);
                    EXPECT_EQ(by_stopped[i].weight, by_full[i].weight);
                    EXPECT_EQ(by_stopped[i].rank, by_full[i].rank);
                    // Each tagger renders the candidate it proposed itself, filling in the text in
                    // place, so the stop is checked while writing as well as while proposing.
                    stopped.render(chars, start, by_stopped[i]);
                    full.render(chars, start, by_full[i]);
                    EXPECT_EQ(by_stopped[i].text, by_full[i].text) << to_utf8(text);
                }
            }
        }
    }
}

} // namespace
} // namespace tavro::normaliser::he
