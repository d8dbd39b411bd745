// The Danish readers one by one, as the candidate core calls them, and the
// tables they read: what each gives for the written forms it is meant for
// and for the near misses it must refuse. Whole spans, their classes and
// weights are in the golden tables (readers.tsv, sentences.tsv).

#include "lang/da/candidates.h"
#include "lang/da/datetime.h"
#include "lang/da/graph_utils.h"
#include "lang/da/lexical.h"
#include "lang/da/da_language.h"
#include "lang/da/numeric.h"
#include "lang/da/quantities.h"
#include "lang/da/tables.h"
#include "lang/common/span_matcher.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "registry.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace tavro::normaliser::da {
namespace {

using testing::expect_cases;
using testing::Reader;

// Drops the weight so that a weighted reader fits the text tables of expect_cases. A refusal stays
// nullopt and so compares equal to a std::nullopt row, while a reading with empty words would not.
// Weights therefore need checks of their own, as the money and decimal tests make through
// ->weight.
std::optional<std::string> words_of(const std::optional<WeightedWords>& reading)
{
    return reading ? std::optional<std::string>(reading->words) : std::nullopt;
}

// Keeps the order and the duplicates of the list, so comparing the result with a Texts value
// checks the count and the order of the readings as well as their words. An empty list gives an
// empty vector, which is how a refusal looks here.
std::vector<std::string> texts(const WeightedList& list)
{
    std::vector<std::string> out;
    for (const WeightedWords& r : list)
        out.push_back(r.words);
    return out;
}

using Texts = std::vector<std::string>;

TEST(DanishLanguage, IsTheDaRowWithProfileFiveOneTaggerAndThePlainWordVerbalizer)
{
    const Language& language = da_language();
    // A fatal failure inside a helper returns from the helper alone. The macro passes it on and
    // ends this test, so that taggers().front() below is not reached on a row that may have no
    // tagger.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        da_language, {.code = "da", .profile = 5, .taggers = 1, .word_separator = " "}));
    // Compares addresses: the row must hold the very tagger that da_tagger() returns, not another
    // one of the same type.
    EXPECT_EQ(language.taggers().front(), &da_tagger());
    // The row hands out its matcher through a base pointer. The cast gives null for a matcher of
    // another type, and the assertion after it stops the test before weight() would go through
    // that null.
    const auto* matcher = dynamic_cast<const SpanMatcher*>(language.span_matcher());
    ASSERT_NE(matcher, nullptr);
    EXPECT_EQ(matcher->weight(), 1100000);
}

// The sizes are pinned, so a row added to or taken from a table has to be matched here. The
// currency rows and the currency map must both count 46, which means no two rows fall together on
// one key.
TEST(DanishTables, HoldTheirRowsAndTheLookupsBuiltFromThem)
{
    EXPECT_EQ(da_abbreviation_map().size(), 86u);
    EXPECT_EQ(da_roman_cardinal_map().size(), 27u);
    EXPECT_EQ(da_roman_ordinal_map().size(), 24u);
    EXPECT_EQ(da_regnal_names().size(), 23u);
    EXPECT_EQ(da_section_words().size(), 24u);
    EXPECT_EQ(da_unit_map().size(), 92u);
    EXPECT_EQ(da_currency_rows().size(), 46u);
    EXPECT_EQ(da_currency_map().size(), 46u);
    EXPECT_EQ(da_span_lead_words().size(), 51u);
    EXPECT_EQ(da_known_words().size(), 348u);
    EXPECT_EQ(da_known_word_prefixes().size(), 820u);
    // Look-alike keys are keys of their own.
    for (const std::string key : {"\u03A9", "\u2126", "\u00B5m", "\u03BCm", "\u00B5g", "\u03BCg"})
        EXPECT_EQ(da_unit_map().count(key), 1u) << key;
    // The gender decides the word for one: the measure cases further down read "1 m" as "en meter"
    // (common) and "1 kg" as "et kilogram" (neuter).
    EXPECT_EQ(da_unit_map().at("m").gender, "c");
    EXPECT_EQ(da_unit_map().at("kg").gender, "n");
    // Currencies without a minor unit are rows all the same.
    for (const std::string key : {"¥", "JPY", "CNY", "₩", "KRW", "₫", "VND"}) {
        // Asserts the key first because at() throws on a missing one. The empty minor name goes
        // with the money cases below, where "¥500" is read but "¥5,50" is refused.
        ASSERT_EQ(da_currency_map().count(key), 1u) << key;
        EXPECT_TRUE(da_currency_map().at(key).minor_singular.empty()) << key;
    }
    EXPECT_EQ(da_currency_map().at("£").minor_plural, "pence");
    EXPECT_TRUE(da_known_words().count("f."));
    // The lead words hold the first word of a name of several words and not the whole name:
    // "Johannes" is in, "Johannes Paul" is not. "Paul" is no lead word either, yet it is a known
    // word, and the Roman numeral test reads the full "Johannes Paul II".
    EXPECT_TRUE(da_span_lead_words().count("Johannes"));
    EXPECT_FALSE(da_span_lead_words().count("Johannes Paul"));
    EXPECT_FALSE(da_span_lead_words().count("Paul"));
    EXPECT_TRUE(da_known_words().count("Paul"));
    // "g" begins some known word and "gå" does not, so the pair shows where the prefix set ends as
    // well as that it is filled.
    EXPECT_TRUE(da_known_word_prefixes().count("g"));
    EXPECT_FALSE(da_known_word_prefixes().count("gå"));
    const auto& by_last = da_units_by_last_char();
    // Each list is filed under the last character of its unit keys, so "km" is found under "m".
    // The assertion keeps at() from throwing when the superscript is missing. Just the front entry
    // is checked, which pins "km" as the first key tried for a final "m".
    ASSERT_TRUE(by_last.count(U'²'));
    EXPECT_EQ(by_last.at(U'²').front().key, "m²");
    EXPECT_EQ(by_last.at(U'm').front().key, "km");
    // The order inside a list is part of the check. "kr." stands before "kr", so a search that
    // takes the first fit gets the longer key with its full stop. The lists are not sorted by
    // length, though: "R$" comes before "Rs.".
    const auto& by_first = da_currency_keys_by_first_char();
    EXPECT_EQ(by_first.at(U'k'), (Texts{"kr.", "kr"}));
    EXPECT_EQ(by_first.at(U'U'), (Texts{"USD", "US$", "UAH"}));
    EXPECT_EQ(by_first.at(U'R'), (Texts{"R$", "Rs.", "Rs", "RUB"}));
    EXPECT_EQ(*find_in(da_abbreviation_map(), "osv"), "og så videre");
}

TEST(DanishCardinals, SpeakUpToFifteenDigitsInEitherGender)
{
    // The lambda fixes the gender, since expect_cases calls a reader with the written form alone.
    const Reader neuter = [](std::string_view t) { return da_cardinal(t, Gender::neuter); };
    // "og" joins a last part below a hundred to the hundreds or thousands before it: 1001 is
    // "tusind og et", but 1100 is "tusind hundrede" and 1000001 is "en million et". The count
    // before a scale word takes that word's gender, so 101000 has "hundrede og et" and 101000000
    // has "hundrede og en". A leading zero, a sign, a space and a sixteenth digit are all refused.
    expect_cases(neuter, {{"0", "nul"},
                          {"1", "et"},
                          {"21", "enogtyve"},
                          {"100", "hundrede"},
                          {"101", "hundrede og et"},
                          {"110", "hundrede og ti"},
                          {"200", "tohundrede"},
                          {"250", "tohundrede og halvtreds"},
                          {"999", "nihundrede og nioghalvfems"},
                          {"1000", "tusind"},
                          {"1001", "tusind og et"},
                          {"1100", "tusind hundrede"},
                          {"2024", "to tusind og fireogtyve"},
                          {"21000", "enogtyve tusind"},
                          {"101000", "hundrede og et tusind"},
                          {"1000000", "en million"},
                          {"1000001", "en million et"},
                          {"2500000", "to millioner femhundrede tusind"},
                          {"101000000", "hundrede og en millioner"},
                          {"21000000000", "enogtyve milliarder"},
                          {"1000000000000", "en billion"},
                          {"00", std::nullopt},
                          {"", std::nullopt},
                          {"+5", std::nullopt},
                          {"1 000", std::nullopt},
                          {"1234567890123456", std::nullopt}});
    // The common gender changes a one that stands alone, but the final one of 101 stays "et". The
    // same 101 counting millions ends in "en" in the table above, so the two places must not be
    // taken for one rule.
    EXPECT_EQ(da_cardinal("1", Gender::common), "en");
    EXPECT_EQ(da_cardinal("101", Gender::common), "hundrede og et");
    // The largest number of fifteen digits is five groups of 999, so the words for one group are
    // built once and repeated with each scale word between them.
    const std::string nines = "nihundrede og nioghalvfems";
    EXPECT_EQ(da_cardinal("999999999999999", Gender::neuter), nines + " billioner " + nines + " milliarder " + nines +
                                                                   " millioner " + nines + " tusind " + nines);
    // da_cardinal_words appends to what the buffer holds, so a caller can write "minus " first. On
    // a refusal ("05" has a leading zero) it returns false and leaves the buffer as it was, with
    // no half-written number for the caller to take back.
    std::string buffer = "minus ";
    EXPECT_TRUE(da_cardinal_words(buffer, "5", Gender::neuter));
    EXPECT_EQ(buffer, "minus fem");
    EXPECT_FALSE(da_cardinal_words(buffer, "05", Gender::neuter));
    EXPECT_EQ(buffer, "minus fem");
    std::string one;
    // This one appends as well, but it takes a number rather than digits.
    da_words_below_1000(one, 1, Gender::common);
    EXPECT_EQ(one, "en");
}

TEST(DanishDigitReaders, ReadGroupsDigitsPairsOrdinalsAndTheEtForm)
{
    const Reader grouped = [](std::string_view t) { return da_cardinal_from_digits(t, Gender::neuter); };
    // Grouping needs one to three digits, then groups of exactly three, with the same separator
    // throughout: "1 000.000" mixes two and is refused. A first group of "0" is refused too, so
    // "0.500" does not turn into five hundred here.
    expect_cases(grouped, {{"1.000", "tusind"},
                           {"1 000", "tusind"},
                           {"1 000 000", "en million"},
                           {"12.345.678", *da_cardinal("12345678", Gender::neuter)},
                           {"1.5", std::nullopt},
                           {"1.0000", std::nullopt},
                           {"0.500", std::nullopt},
                           {"1.000.", std::nullopt},
                           {"1 000.000", std::nullopt}});
    // Empty text gives empty words here, not a refusal. da_spell_digits further down refuses empty
    // text, so the two cannot be exchanged without a check for it.
    expect_cases(da_digit_words, {{"112", "et et to"}, {"0045", "nul nul fire fem"}, {"", ""}, {"1a", std::nullopt}});
    // Needs exactly two digits. A leading zero is spoken, "05" as "nul fem", where a plain
    // cardinal would refuse it.
    expect_cases(da_digit_pair_words, {{"05", "nul fem"}, {"01", "nul et"}, {"00", "nul nul"}, {"12", "tolv"},
                                       {"45", "femogfyrre"}, {"1", std::nullopt}});
    // Four digits are read as two pairs: "1234" splits into 12 and 34, and "0112" into "nul et"
    // and "tolv". The three digits of "007" are read one by one, and five digits are refused.
    expect_cases(da_digit_group_words, {{"1234", "tolv fireogtredive"}, {"0112", "nul et tolv"},
                                        {"007", "nul nul syv"}, {"12345", std::nullopt}});
    // The last part alone takes the ordinal form and what precedes it stays cardinal: 2024 is "to
    // tusind og" followed by "fireogtyvende". When the number ends in a whole hundred or thousand,
    // that word takes the ending, as in "tusind hundredede" for 1100. Zero, a leading zero, a sign
    // and a million are refused.
    expect_cases(da_ordinal_from_digits, {{"1", "første"},
                                          {"2", "anden"},
                                          {"30", "tredivte"},
                                          {"21", "enogtyvende"},
                                          {"32", "toogtredivte"},
                                          {"99", "nioghalvfemsindstyvende"},
                                          {"100", "hundredede"},
                                          {"200", "tohundredede"},
                                          {"101", "hundrede og første"},
                                          {"221", "tohundrede og enogtyvende"},
                                          {"1000", "tusinde"},
                                          {"2000", "to tusinde"},
                                          {"1001", "tusind og første"},
                                          {"2024", "to tusind og fireogtyvende"},
                                          {"1100", "tusind hundredede"},
                                          {"1101", "tusind hundrede og første"},
                                          {"0", std::nullopt},
                                          {"07", std::nullopt},
                                          {"+7", std::nullopt},
                                          {"1000000", std::nullopt}});
    // Gives the spoken "et" before a leading single hundred or thousand: 150 is "et hundrede og
    // halvtreds". A number that does not start with such a one, like 2100 or 10, is refused, so a
    // caller has to fall back on the plain cardinal.
    expect_cases(da_cardinal_with_et, {{"100", "et hundrede"},
                                       {"150", "et hundrede og halvtreds"},
                                       {"1.500", "et tusind femhundrede"},
                                       {"2100", std::nullopt},
                                       {"10", std::nullopt}});
    // A subscript digit counts as a digit, so "2₀" reads like "20" digit by digit.
    expect_cases(da_spell_digits, {{"123", "et to tre"}, {"2₀", "to nul"}, {"", std::nullopt}, {"12a", std::nullopt}});
    // Letters come out in lower case with a space between them. "ø" and "å" are accepted, but "é"
    // makes the whole text refused and is not skipped.
    expect_cases(da_spell_letters, {{"ABC", "a b c"}, {"ØL", "ø l"}, {"Å", "å"}, {"é", std::nullopt}, {"", std::nullopt}});
}

TEST(DanishDates, ReadDaysYearsMonthsErasRangesAndDecades)
{
    // Days run from 1 to 31 in one or two digits. A leading zero is fine here, "05" as "femte",
    // though da_ordinal_from_digits refuses "07".
    expect_cases(da_day_ordinal, {{"1", "første"}, {"05", "femte"}, {"31", "enogtredivte"}, {"0", std::nullopt},
                                  {"32", std::nullopt}, {"123", std::nullopt}, {"+1", std::nullopt}});
    // Gives one form for each year, and the form depends on the year: 1985 is counted in hundreds
    // ("nitten hundrede og femogfirs") while 1850 and 1905 are counted in thousands.
    expect_cases(da_year_words, {{"1900", "nitten hundrede"},
                                 {"2000", "to tusind"},
                                 {"1985", "nitten hundrede og femogfirs"},
                                 {"2005", "to tusind og fem"},
                                 {"2024", "to tusind og fireogtyve"},
                                 {"1850", "tusind ottehundrede og halvtreds"},
                                 {"1905", "tusind nihundrede og fem"},
                                 {"44", "fireogfyrre"},
                                 {"abc", std::nullopt}});
    // The order of the variants is not the choice of da_year_words: for 1985 the thousands form
    // comes first here, but da_year_words gives the hundreds form. For 1900 the hundreds form
    // leads. Text that is no year gives an empty list.
    EXPECT_EQ(da_year_variants("1985"), (Texts{"tusind nihundrede og femogfirs", "nitten hundrede og femogfirs"}));
    EXPECT_EQ(da_year_variants("2024"), (Texts{"to tusind og fireogtyve"}));
    EXPECT_EQ(da_year_variants("2000"), (Texts{"to tusind", "to tusind og nul"}));
    EXPECT_EQ(da_year_variants("1000"), (Texts{"tusind", "et tusind"}));
    EXPECT_EQ(da_year_variants("1900"), (Texts{"nitten hundrede", "tusind nihundrede"}));
    EXPECT_TRUE(da_year_variants("abc").empty());

    const auto dates = [](std::string_view t) { return texts(da_date_readings(t)); };
    // The day needs its full stop and the date must start with it: a leading "den" or a month
    // without a day gives nothing. A comma is accepted between month and year but not at the end,
    // and a space must stand before the year, so "1. jan.2024" is refused.
    EXPECT_EQ(dates("1. januar"), (Texts{"første januar"}));
    EXPECT_TRUE(dates("januar 2024").empty());
    EXPECT_TRUE(dates("den 1. januar").empty());
    EXPECT_EQ(dates("1. januar 2024"), (Texts{"første januar to tusind og fireogtyve"}));
    EXPECT_EQ(dates("1. jan. 2024"), (Texts{"første januar to tusind og fireogtyve"}));
    EXPECT_EQ(dates("1. januar, 2024"), (Texts{"første januar to tusind og fireogtyve"}));
    EXPECT_TRUE(dates("1. januar,").empty());
    EXPECT_TRUE(dates("1. jan.2024").empty());
    // An ordinal ending is accepted after a full stop or a colon. Joined straight to the digit, as
    // in "1ste januar", it is refused as part of a date, although da_ordinal_reading reads "1ste"
    // alone.
    for (const std::string_view written : {"1.ste januar", "1:a januar"})
        EXPECT_EQ(dates(written), (Texts{"første januar"})) << written;
    EXPECT_EQ(dates("2.den januar"), (Texts{"anden januar"}));
    EXPECT_TRUE(dates("1ste januar").empty());
    EXPECT_EQ(dates("15. sept. 2024"), (Texts{"femtende september to tusind og fireogtyve"}));
    // Written in figures with full stops the day comes first, with hyphens the year comes first.
    // Both orders must end in the same words.
    EXPECT_EQ(dates("15.3.2024"), (Texts{"femtende marts to tusind og fireogtyve"}));
    EXPECT_EQ(dates("15.03.2024"), (Texts{"femtende marts to tusind og fireogtyve"}));
    EXPECT_EQ(dates("2024-03-15"), (Texts{"femtende marts to tusind og fireogtyve"}));
    // With a two-digit year either end may be the day. Day first gives the 15th of March 24; year
    // first gives the 24th of March 15, listed second.
    EXPECT_EQ(dates("15.03.24"), (Texts{"femtende marts fireogtyve", "fireogtyvende marts femten"}));
    // Covers a full stop too many, a day and a month out of range, and bare years, which belong to
    // other readers. "1900tallet" is refused without its hyphen, while "1980tallet" below is read.
    for (const std::string_view refused : {"15.3.2024.", "32.1.2024", "1.13.2024", "2000", "1980", "1900tallet"})
        EXPECT_TRUE(dates(refused).empty()) << refused;
    EXPECT_EQ(dates("44 f.Kr."), (Texts{"fireogfyrre før Kristus"}));
    EXPECT_EQ(dates("100 BCE"), (Texts{"hundrede før Kristus"}));
    // Looks at the first reading alone, so further ones may follow it without failing the test.
    EXPECT_EQ(dates("15. marts 44 f.Kr.")[0], "femtende marts fireogfyrre før Kristus");
    EXPECT_EQ(dates("1. maj 2000"), (Texts{"første maj to tusind", "første maj to tusind og nul"}));
    // Each end of a range brings its own variants, and the list holds each pairing: two forms of
    // 1914 times two of 1918 make four. The last year changes fastest, so the first two readings
    // share their start. Turning the loops round would change the order and fail here.
    EXPECT_EQ(dates("1914-1918"),
              (Texts{"tusind nihundrede og fjorten til tusind nihundrede og atten",
                     "tusind nihundrede og fjorten til nitten hundrede og atten",
                     "nitten hundrede og fjorten til tusind nihundrede og atten",
                     "nitten hundrede og fjorten til nitten hundrede og atten"}));
    // Weights are costs, so the short "nittenfirserne" at -0.2 is preferred to the two longer
    // forms at -0.15. Those two differ just in how the year is spoken, in thousands or in
    // hundreds, in the order of da_year_variants.
    const WeightedList eighties = da_date_readings("1980'erne");
    ASSERT_EQ(eighties.size(), 3u);
    EXPECT_EQ(eighties[0], (WeightedWords{"nittenfirserne", -0.2}));
    EXPECT_EQ(eighties[1], (WeightedWords{"årtiet fra tusind nihundrede og firs", -0.15}));
    EXPECT_EQ(eighties[2], (WeightedWords{"årtiet fra nitten hundrede og firs", -0.15}));
    // No short decade word comes out for the 1850s, so the long form stands alone.
    EXPECT_EQ(dates("1850s"), (Texts{"årtiet fra tusind ottehundrede og halvtreds"}));
    // The rest of the word is carried over unchanged after the decade, which lets compounds
    // through.
    EXPECT_EQ(dates("1960-talsbygninger"), (Texts{"nittentressertalsbygninger"}));
    EXPECT_EQ(dates("1900-tallet"), (Texts{"nitten hundredetallet", "tusind nihundredetallet"}));
    EXPECT_EQ(dates("1980tallet").size(), 3u);
    EXPECT_EQ(dates("1980-tallet").size(), 3u);
}

TEST(DanishClockTimes, ReadHoursMinutesSecondsZonesAndRanges)
{
    // Hours run from 0 to 23 in one or two digits, and a leading zero is not spoken: "07" is
    // "syv". The minutes differ, as "7:05" below keeps its "nul".
    expect_cases(da_hour_words, {{"0", "nul"}, {"1", "et"}, {"07", "syv"}, {"23", "treogtyve"}, {"24", std::nullopt},
                                 {"123", std::nullopt}, {"7a", std::nullopt}, {"", std::nullopt}});
    const Reader clock = [](std::string_view t) { return da_clock_reading(t, true); };
    // Minutes and seconds need two digits below sixty, and a zone needs a space before it and is
    // spelled letter by letter. Seconds, when written, are spoken even when they are zero. An hour
    // without minutes is read after "kl." but refused on its own, so a bare "7" is left to the
    // number readers.
    expect_cases(clock, {{"kl. 7", "klokken syv"},
                         {"kl. 17 CET", "klokken sytten c e t"},
                         {"7:05", "syv nul fem"},
                         {"7:30", "syv tredive"},
                         {"19:45:30", "nitten femogfyrre og tredive sekunder"},
                         {"12:00:00", "tolv nul nul og nul sekunder"},
                         {"7:30:00", "syv tredive og nul sekunder"},
                         {"klokken 19:45 CET", "klokken nitten femogfyrre c e t"},
                         {"kl. kl. 7", "klokken klokken syv"},
                         {"7", std::nullopt},
                         {"24:00", std::nullopt},
                         {"7:5", std::nullopt},
                         {"7:60", std::nullopt},
                         {"7:30:15:00", std::nullopt},
                         {"7:30:0", std::nullopt},
                         {"10:00CET", std::nullopt}});
    // A full hour has two readings, first with "nul nul" and then the hour alone. With other
    // minutes there is one.
    EXPECT_EQ(da_clock_readings("7:00"), (Texts{"syv nul nul", "syv"}));
    EXPECT_EQ(da_clock_readings("7:30"), (Texts{"syv tredive"}));
    EXPECT_EQ(da_clock_readings("10:00 CET"), (Texts{"ti nul nul c e t", "ti c e t"}));
    // Both ends are full hours with two readings each, which gives four, with the second end
    // changing fastest. Bare hours, as in "10-12", have one form each and so give one range.
    EXPECT_EQ(da_clock_readings("10:00-12:00"),
              (Texts{"ti nul nul til tolv nul nul", "ti nul nul til tolv", "ti til tolv nul nul", "ti til tolv"}));
    EXPECT_EQ(da_clock_readings("kl. 10-12"), (Texts{"klokken ti til tolv"}));
    EXPECT_EQ(da_clock_readings("10-12"), (Texts{"ti til tolv"}));
    EXPECT_EQ(da_clock_readings("7-9"), (Texts{"syv til ni"}));
    EXPECT_TRUE(da_clock_readings("-7:30").empty());

    // The expected result of da_clock_time_shape. The count agrees with the number of readings
    // da_clock_readings lists for such a time: one for "7:30" and two for a full hour. "plain" is
    // true for "7:30" but false when the hour or the minutes start with a zero and for the full
    // hour.
    struct Shape {
        std::string_view text;
        int count;
        bool plain;
    };
    for (const Shape& s : {Shape{"7:30", 1, true}, Shape{"07:30", 1, false}, Shape{"7:05", 1, false},
                           Shape{"17:00", 2, false}}) {
        const auto shape = da_clock_time_shape(s.text);
        // Stops before the optional is read through the arrow in the two checks below.
        ASSERT_TRUE(shape) << s.text;
        EXPECT_EQ(shape->count, s.count) << s.text;
        EXPECT_EQ(shape->plain, s.plain) << s.text;
    }
    for (const std::string_view refused : {"7", "24:00", "7:5", "7:30:00", "7:30x"})
        EXPECT_FALSE(da_clock_time_shape(refused)) << refused;
    // Gives the number of readings for a time led by its word, two for the full hour in "kl.
    // 14:00". A zone is refused here even though da_clock_reading reads "kl. 17 CET", so nullopt
    // does not mean that the text has no clock reading.
    EXPECT_EQ(da_clock_word_shape("kl. 7"), 1);
    EXPECT_EQ(da_clock_word_shape("klokken 19:45"), 1);
    EXPECT_EQ(da_clock_word_shape("kl. 14:00"), 2);
    for (const std::string_view refused : {"kl. 7 CET", "kl. 123", "kl.", "klar 14"})
        EXPECT_FALSE(da_clock_word_shape(refused)) << refused;
}

TEST(DanishDecimals, ReadSignsSeparatorsMagnitudesAndRanges)
{
    const Reader decimal = [](std::string_view t) { return words_of(da_decimal_words(t)); };
    // The words after "komma" depend on the digits: "15" is "femten" while "25" is "to fem" and
    // "14" is "en fire". The one before "komma" is "en", a single one after it "et". A full stop
    // with three digits behind it, as in "5.000", is a group of thousands and refused here; with
    // four digits, as in "5.0001", it is a decimal.
    expect_cases(decimal, {{"-2,5", "minus to komma fem"},
                           {"3.14", "tre komma en fire"},
                           {"1,5", "en komma fem"},
                           {"1,1", "en komma et"},
                           {"1,15", "en komma femten"},
                           {"1,25", "en komma to fem"},
                           {"0,05", "nul komma nul fem"},
                           {"~1,125", "cirka en komma et to fem"},
                           {"±0,5", "plus-minus nul komma fem"},
                           {"5.0001", "fem komma nul nul nul et"},
                           {"1,", std::nullopt},
                           {",5", std::nullopt},
                           {"5.000", std::nullopt},
                           {"-", std::nullopt}});
    // The full stop as decimal sign costs 0.5 more than the comma, and the words are the same.
    EXPECT_EQ(da_decimal_words("3.14")->weight, 0.5);
    EXPECT_EQ(da_decimal_words("3,14")->weight, 0.0);
    const Reader phrase = [](std::string_view t) { return words_of(da_decimal_phrase_reading(t)); };
    // A scale word is singular after a whole one, "en million", and plural after anything else,
    // also after 1,5. The short forms are read with or without their full stop, but "millioner"
    // written out after 1 is refused.
    expect_cases(phrase, {{"1,5 – 2,5", "en komma fem til to komma fem"},
                          {"1,5-2,5", "en komma fem til to komma fem"},
                          {"2,5–3.5", "to komma fem til tre komma fem"},
                          {"-1,5", "minus en komma fem"},
                          {"12 mia", "tolv milliarder"},
                          {"1 md", "en milliard"},
                          {"1 mio.", "en million"},
                          {"2 mia.", "to milliarder"},
                          {"1,5 mio.", "en komma fem millioner"},
                          {"1 millioner", std::nullopt}});
    // One end with a full stop is enough to give the whole range the extra 0.5.
    EXPECT_EQ(da_decimal_phrase_reading("2,5–3.5")->weight, 0.5);
    EXPECT_TRUE(da_decimal_readings("1.000").empty());
    // The decimals are read digit by digit first and then as one number. When they are a single
    // digit or start with a zero there is just the first reading, so "1,5" and "1,05" give one
    // each.
    EXPECT_EQ(texts(da_decimal_readings("2,25")), (Texts{"to komma to fem", "to komma femogtyve"}));
    // Digit by digit a one is "et"; only the decimal words read "14" as "en fire".
    EXPECT_EQ(texts(da_decimal_readings("3,14")), (Texts{"tre komma et fire", "tre komma fjorten"}));
    EXPECT_EQ(texts(da_decimal_readings("1,5")), (Texts{"en komma fem"}));
    EXPECT_EQ(texts(da_decimal_readings("1,05")), (Texts{"en komma nul fem"}));
    // The count for "1,5" is 2 although da_decimal_readings lists one reading for it, so the count
    // is not the size of that list. A full stop and a leading zero in the integer part give
    // nullopt.
    EXPECT_EQ(da_decimal_reading_count("12,50"), 3);
    EXPECT_EQ(da_decimal_reading_count("12,05"), 2);
    EXPECT_EQ(da_decimal_reading_count("1,5"), 2);
    EXPECT_EQ(da_decimal_reading_count("01,5"), std::nullopt);
    EXPECT_EQ(da_decimal_reading_count("1.5"), std::nullopt);
    // The denominator has to be one the reader has a word for: sixteenths and hundredths are read,
    // elevenths are not. A fraction sign such as "⅔" stands for the whole fraction and may not
    // follow a letter.
    expect_cases(da_fraction_words, {{"7/8", "syv ottendedele"},
                                     {"1/3", "en tredjedel"},
                                     {"1/2", "en halv"},
                                     {"5/16", "fem sekstendedele"},
                                     {"1/100", "en hundrededel"},
                                     {"⅔", "to tredjedele"},
                                     {"3/11", std::nullopt},
                                     {"1/", std::nullopt},
                                     {"x½", std::nullopt}});
}

TEST(DanishMoneyMeasuresAndFractions, ReadAmountsUnitsSignsRatesAndRanges)
{
    const Reader money = [](std::string_view t) { return words_of(da_money_reading(t)); };
    // Zero parts are left out: "0,50 kr." speaks just the øre and "5,00 kr." just the kroner. The
    // sign may stand before or after the amount, and the name follows the spelling: "USD 5" has
    // "amerikanske dollar" where "$5k" has "dollar". A full stop groups thousands when three
    // digits follow it and otherwise splits off the øre, so "1.500" is fifteen hundred while
    // "5.50" is five and a half.
    expect_cases(money, {{"0,50 kr.", "halvtreds øre"},
                         {"5,00 kr.", "fem kroner"},
                         {"5,01 kr.", "fem kroner og en øre"},
                         {"5,50 kr.", "fem kroner og halvtreds øre"},
                         {"100 kr.", "et hundrede kroner"},
                         {"1,01 €", "en euro og en cent"},
                         {"1 GBP", "et britisk pund"},
                         {"5€", "fem euro"},
                         {"kr. 50", "halvtreds kroner"},
                         {"kr 5", "fem kroner"},
                         {"5 kr", "fem kroner"},
                         {"USD 5", "fem amerikanske dollar"},
                         {"$ 2 mio.", "to millioner dollar"},
                         {"$5k", "fem tusind dollar"},
                         {"$1.5M", "en komma fem millioner dollar"},
                         {"$1,5M", "en komma fem millioner dollar"},
                         {"€3M", "tre millioner euro"},
                         {"€1,5M", std::nullopt},
                         {"¥500", "femhundrede yen"},
                         {"¥5,50", std::nullopt},
                         {"2 mio. kr.", "to millioner kroner"},
                         {"3 mia. DKK", "tre milliarder kroner"},
                         {"1 mio. kr.", "en millioner kroner"},
                         {"100 kr./h", "et hundrede kroner i timen"},
                         {"50 kr./h", "halvtreds kroner i timen"},
                         {"25 kr/kg", "femogtyve kroner pr. kilogram"},
                         {"50 kr./h-60 kr./h", std::nullopt},
                         {"100-200 kr.", "hundrede til tohundrede kroner"},
                         {"-5 kr.", "minus fem kroner"},
                         // Full stops group the thousands of an amount.
                         {"1.500 kr.", "tusind femhundrede kroner"},
                         {"1.000 kr.", "tusind kroner"},
                         {"12.345.678 kr.", *da_cardinal("12345678", Gender::common) + " kroner"},
                         {"1.500,50 kr.", "tusind femhundrede kroner og halvtreds øre"},
                         {"5.50 kr.", "fem kroner og halvtreds øre"}});
    // Negative weights favour a special form over the plain one at 0: an amount in øre alone gets
    // -0.05, and a hundred spoken with "et" gets -0.01.
    EXPECT_EQ(da_money_reading("0,50 kr.")->weight, -0.05);
    EXPECT_EQ(da_money_reading("100 kr.")->weight, -0.01);
    EXPECT_EQ(da_money_reading("5 kr.")->weight, 0.0);

    const Reader measure = [](std::string_view t) { return words_of(da_measure_reading(t)); };
    // A hyphen before the number is "minus" and one between two numbers is "til". The full stop
    // follows the rule for amounts: "5.600 km" is in thousands, while "5.60 km" is a decimal read
    // digit by digit with its last zero. A unit or a sign without a number is refused.
    expect_cases(measure, {{"5 km", "fem kilometer"},
                           {"1 m", "en meter"},
                           {"1 kg", "et kilogram"},
                           {"2,5 kg", "to komma fem kilogram"},
                           {"100 km", "et hundrede kilometer"},
                           {"-5 km", "minus fem kilometer"},
                           {"~3 kg", "cirka tre kilogram"},
                           {"5-10 km", "fem til ti kilometer"},
                           {"1.000 km", "tusind kilometer"},
                           {"5.600 km", "fem tusind sekshundrede kilometer"},
                           {"3.5 km", "tre komma fem kilometer"},
                           {"5.60 km", "fem komma seks nul kilometer"},
                           {"km", std::nullopt},
                           {"-", std::nullopt},
                           {"~", std::nullopt}});
    EXPECT_EQ(da_number_with_unit_words("100 km")->weight, -0.01);
    // The shape describes a number with a unit without giving its words: kind 5 for a currency and
    // kind 4 for a measure, each with its own weight. Zero is accepted before "km" but refused
    // before "kr.", so the two kinds do not share their lower limit.
    const auto shape = da_number_unit_shape("1500 kr.");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->weight, 1.04);
    EXPECT_EQ(shape->kind, 5);
    EXPECT_EQ(da_number_unit_shape("12 km")->kind, 4);
    EXPECT_EQ(da_number_unit_shape("12 km")->weight, 1.05);
    EXPECT_EQ(da_number_unit_shape("0 km")->kind, 4);
    // The shape is narrower than the readers: it wants one number without a leading zero, a space,
    // and one known unit with nothing after it.
    for (const std::string_view refused : {"0 kr.", "12 km/t x", "012 km", "12km", "12 hus"})
        EXPECT_FALSE(da_number_unit_shape(refused)) << refused;

    // Adds the sign and the whole number to the plain fraction. The whole number may stand right
    // before a fraction sign, or before a written fraction with a space between them, and "og"
    // joins the two.
    expect_cases(da_fraction_reading, {{"-1/2", "minus en halv"},
                                       {"2½", "to og en halv"},
                                       {"2 1/2", "to og en halv"},
                                       {"12 3/4", "tolv og tre fjerdedele"},
                                       {"1/7", "en syvendedel"},
                                       {"2/11", std::nullopt}});
}

TEST(DanishOrdinals, ReadFullStopsSuffixesAndYearForms)
{
    // An ending is read when it belongs to that number and is not a general suffix: "1ste" is read
    // but "21ste" and "4te" are not. The ending chooses the gender for two, "2den" as "anden" and
    // "2det" as "andet". An ending without a number is refused.
    expect_cases(da_ordinal_reading, {{"3.", "tredje"},
                                      {"21.", "enogtyvende"},
                                      {"100.", "hundredede"},
                                      {"1ste", "første"},
                                      {"1.ste", "første"},
                                      {"2den", "anden"},
                                      {"2det", "andet"},
                                      {"3je", "tredje"},
                                      {"20de", "tyvende"},
                                      {"5te", "femte"},
                                      {"7ende", "syvende"},
                                      {"21ste", std::nullopt},
                                      {"4te", std::nullopt},
                                      {"ste", std::nullopt},
                                      {".ste", std::nullopt}});
    // These are extra forms beside the plain ordinal, so the list is empty when there is none to
    // add. 1905 has no such form, and da_ordinal_reading still reads it, as the check below shows.
    EXPECT_EQ(da_year_readings("1984."), (WeightedList{{"nitten hundrede og fireogfirsindstyvende", 0}}));
    EXPECT_EQ(da_year_readings("2021."),
              (WeightedList{{"to tusind og enogtyvende", 0}}));
    EXPECT_TRUE(da_year_readings("1905.").empty());
    EXPECT_EQ(da_ordinal_reading("1905."), "tusind nihundrede og femte");
    EXPECT_TRUE(da_year_readings("2000.").empty());
    EXPECT_EQ(da_year_readings("1000."), (WeightedList{{"et tusinde", 0}}));
    // Some tens and 31 have a second ordinal form, which costs 0.05 where the year forms cost
    // nothing. Most other numbers are not covered: 55 gives an empty list.
    EXPECT_EQ(da_year_readings("50."), (WeightedList{{"halvtredsende", 0.05}}));
    EXPECT_EQ(da_year_readings("90."), (WeightedList{{"halvfemsende", 0.05}}));
    EXPECT_EQ(da_year_readings("31."), (WeightedList{{"etogtredivte", 0.05}}));
    EXPECT_TRUE(da_year_readings("+21.").empty());
    EXPECT_TRUE(da_year_readings("55.").empty());
}

TEST(DanishNumericAlternatives, ListEveryReadingInItsFixedOrder)
{
    // The list is in a fixed order and not sorted by weight: "til" at 0.1 stands before "minus" at
    // 0.05. Callers must compare weights to find the cheapest reading and cannot rely on the
    // position.
    EXPECT_EQ(da_numeric_readings("3-2"), (WeightedList{{"tre to", 0}, {"tre til to", 0.1}, {"tre minus to", 0.05}}));
    EXPECT_EQ(da_numeric_readings("12"), (WeightedList{{"tolv", 0}, {"et to", 1.5}}));
    EXPECT_EQ(da_numeric_readings("7"), (WeightedList{{"syv", 0}}));
    EXPECT_EQ(da_numeric_readings("-12"), (WeightedList{{"minus tolv", 0}}));
    EXPECT_EQ(da_numeric_readings("112")[1], (WeightedWords{"et et to", 1.5}));
    // Two routes give the same words for "007", and both entries stay in the list. Removing
    // duplicates would fail here, while "000" has one entry.
    EXPECT_EQ(da_numeric_readings("007"), (WeightedList{{"nul nul syv", 1.5}, {"nul nul syv", 1.5}}));
    EXPECT_EQ(da_numeric_readings("0123")[1], (WeightedWords{"nul hundrede og treogtyve", 1.5}));
    EXPECT_EQ(da_numeric_readings("000"), (WeightedList{{"nul nul nul", 1.5}}));
    EXPECT_EQ(da_numeric_readings("1.000").front(), (WeightedWords{"tusind", 0}));
    // A power takes a number or a single letter as its base. The exponents 1 and 11 are refused.
    EXPECT_EQ(da_numeric_readings("2^3"), (WeightedList{{"to i tredje", 0.05}}));
    EXPECT_EQ(da_numeric_readings("y^2"), (WeightedList{{"y i anden", 0.05}}));
    for (const std::string_view refused : {"2^11", "2^1", "abc^2", "1/2", "1..2", "5 G"})
        EXPECT_TRUE(da_numeric_readings(refused).empty()) << refused;
    // The spaces matter: "1 / 2" is a division, but "1/2" is refused above because it is a
    // fraction and has its own reader.
    EXPECT_EQ(texts(da_numeric_readings("1 / 2")), (Texts{"et divideret med to"}));
    EXPECT_EQ(texts(da_numeric_readings("2:1")), (Texts{"to til en"}));
    EXPECT_EQ(texts(da_numeric_readings("10-12")), (Texts{"ti tolv", "ti til tolv", "ti minus tolv"}));
    // The parts are plain cardinals here, "hundrede og tooghalvfems". The electronic reader speaks
    // the same address with "et hundrede", so the two give different words for one span.
    EXPECT_EQ(texts(da_numeric_readings("192.168.0.1")),
              (Texts{"hundrede og tooghalvfems punktum hundrede og otteogtres punktum nul punktum et"}));
    EXPECT_EQ(texts(da_numeric_readings("1.2.3")), (Texts{"et punktum to punktum tre"}));
    // The letter keeps its case here, while da_lexical_readings turns "4G" into "fire g".
    EXPECT_EQ(texts(da_numeric_readings("5G")), (Texts{"fem G"}));
    EXPECT_EQ(texts(da_numeric_readings("4k")), (Texts{"fire k"}));
    EXPECT_EQ(texts(da_numeric_readings("3D")), (Texts{"tre D"}));
    EXPECT_EQ(texts(da_numeric_readings("CO2")), (Texts{"CO to"}));
    const Texts equation = texts(da_numeric_readings("2 + 2 = 4"));
    // front() may not be called on an empty vector, so the test stops here if nothing was read.
    ASSERT_FALSE(equation.empty());
    EXPECT_EQ(equation.front(), "to plus to er lig med fire");
}

TEST(DanishLexicalReadings, ReadAbbreviationsPrefixedNumbersCodesAndVersions)
{
    const auto lexical = [](std::string_view t) { return da_lexical_readings(t); };
    EXPECT_EQ(lexical("f.eks."), (Texts{"for eksempel"}));
    // The key has to match as written: a capital and a missing full stop do not find "f.eks.".
    EXPECT_TRUE(lexical("F.eks").empty());
    EXPECT_EQ(lexical("nr 5"), (Texts{"nummer fem"}));
    EXPECT_EQ(lexical("nr. 5"), (Texts{"nummer fem"}));
    EXPECT_EQ(lexical("§ 3"), (Texts{"paragraf tre"}));
    // The number after an abbreviation goes through the grouping rule, so "1.000" is a thousand,
    // and a range is accepted. The doubled section sign chooses the plural "paragraffer". A
    // negative number is refused.
    EXPECT_EQ(lexical("s. 1.000"), (Texts{"side tusind"}));
    EXPECT_EQ(lexical("s. 12-14"), (Texts{"side tolv til fjorten"}));
    EXPECT_EQ(lexical("§§ 12-14"), (Texts{"paragraffer tolv til fjorten"}));
    EXPECT_TRUE(lexical("§ -3").empty());
    EXPECT_EQ(lexical("1¢"), (Texts{"en cent"}));
    EXPECT_EQ(lexical("50 ¢"), (Texts{"halvtreds cent"}));
    // "¢" alone is the abbreviation only: no number before it.
    EXPECT_EQ(lexical("¢"), (Texts{"cent"}));
    // In a code the letters are spelled in lower case and the digits are read one by one: "12" is
    // "et to" here and in "B12", not "tolv". Three parts joined by hyphens are read and four are
    // refused.
    EXPECT_EQ(lexical("AB-12-CD"), (Texts{"a b et to c d"}));
    EXPECT_TRUE(lexical("A-1-B-2").empty());
    EXPECT_EQ(lexical("A4"), (Texts{"a fire"}));
    EXPECT_EQ(lexical("B12"), (Texts{"b et to"}));
    EXPECT_EQ(lexical("MP3"), (Texts{"m p tre"}));
    EXPECT_EQ(lexical("A4B"), (Texts{"a fire b"}));
    // A subscript digit is read like an ordinary one, so the formula is spoken as letters and a
    // number.
    EXPECT_EQ(lexical("H₂O"), (Texts{"h to o"}));
    EXPECT_EQ(lexical("4G"), (Texts{"fire g"}));
    EXPECT_EQ(lexical("4g"), (Texts{"fire g"}));
    EXPECT_EQ(lexical("8K"), (Texts{"otte k"}));
    // Letters without a digit are no code, and a space between the digit and the letter breaks the
    // code apart.
    EXPECT_TRUE(lexical("ABC").empty());
    EXPECT_TRUE(lexical("4 G").empty());
    EXPECT_EQ(lexical("x^2"), (Texts{"x i anden"}));
    EXPECT_EQ(lexical("X^3"), (Texts{"x i tredje"}));
    EXPECT_EQ(lexical("10^6"), (Texts{"ti i sjette"}));
    // The exponent must be a small number without a leading zero, and the base a single letter. A
    // version needs three parts, as the next cases have, so "v1.2" is refused.
    for (const std::string_view refused : {"x^11", "x^02", "ab^2", "v1.2"})
        EXPECT_TRUE(lexical(refused).empty()) << refused;
    EXPECT_EQ(lexical("v1.2.3"), (Texts{"v et punktum to punktum tre"}));
    EXPECT_EQ(lexical("iOS 17.2.1"), (Texts{"i o s sytten punktum to punktum et"}));
    EXPECT_EQ(lexical("ver. 2.0.1"), (Texts{"version to punktum nul punktum et"}));
}

TEST(DanishRomanNumerals, ReadRegentsSectionsAndCenturies)
{
    const auto roman = [](std::string_view t) { return da_roman_readings(t); };
    EXPECT_EQ(roman("IV."), (Texts{"fjerde"}));
    // The name is kept as written and "den" is put before the ordinal. Section words differ on
    // both points: "Kapitel XII" comes out in lower case and takes the cardinal "tolv".
    EXPECT_EQ(roman("Christian IV"), (Texts{"Christian den fjerde"}));
    EXPECT_EQ(roman("Frederik IX"), (Texts{"Frederik den niende"}));
    EXPECT_EQ(roman("Johannes Paul II"), (Texts{"Johannes Paul den anden"}));
    EXPECT_EQ(roman("Kapitel XII"), (Texts{"kapitel tolv"}));
    EXPECT_EQ(roman("Vol. III"), (Texts{"bind tre"}));
    EXPECT_EQ(roman("Kapitel C"), (Texts{"kapitel hundrede"}));
    // After the word for a century the numeral is an ordinal, not a cardinal as after a section
    // word. An English or shortened word is replaced by "århundrede".
    EXPECT_EQ(roman("århundrede XX"), (Texts{"århundrede tyvende"}));
    EXPECT_EQ(roman("årh. XXI"), (Texts{"århundrede enogtyvende"}));
    EXPECT_EQ(roman("century XX"), (Texts{"århundrede tyvende"}));
    EXPECT_EQ(roman("det XX. århundrede"), (Texts{"det tyvende århundrede"}));
    // Before "århundrede" the ordinal takes the neuter, so II is "andet" and not "anden" as in a
    // regent's name. The full stop after the numeral may be left out when "det" leads.
    EXPECT_EQ(roman("II. århundrede"), (Texts{"andet århundrede"}));
    EXPECT_EQ(roman("Det II århundrede"), (Texts{"det andet århundrede"}));
    // Lower case, a full stop after a regent's numeral and Arabic digits are refused. "Kapitel XL"
    // is refused although "Kapitel C" is read, so the accepted numerals are not simply all those
    // up to a hundred.
    for (const std::string_view refused : {"xx.", "XXIII.", "Christian IV.", "Frederik 9", "Kapitel XL"})
        EXPECT_TRUE(roman(refused).empty()) << refused;
}

TEST(DanishTelephoneNumbers, ReadPairsGroupsAndDigits)
{
    // With "+45" the number is read in pairs and then digit by digit. The prefix "0045" below
    // gives the reading in pairs alone.
    EXPECT_EQ(da_telephone_readings("+4512345678"),
              (Texts{"plus femogfyrre tolv fireogtredive seksoghalvtreds otteoghalvfjerds",
                     "plus fire fem et to tre fire fem seks syv otte"}));
    EXPECT_EQ(da_telephone_readings("0045 12345678"),
              (Texts{"nul nul femogfyrre tolv fireogtredive seksoghalvtreds otteoghalvfjerds"}));
    EXPECT_EQ(da_telephone_readings("12 34 56 78"),
              (Texts{"tolv fireogtredive seksoghalvtreds otteoghalvfjerds"}));
    // Comparing with the spaced form keeps one expected text for the three ways of grouping eight
    // digits.
    EXPECT_EQ(da_telephone_readings("12-34-56-78"), da_telephone_readings("12 34 56 78"));
    EXPECT_EQ(da_telephone_readings("1234 5678"), da_telephone_readings("12 34 56 78"));
    // Another country code is read digit by digit throughout. Brackets and hyphens are separators
    // and are not spoken.
    EXPECT_EQ(da_telephone_readings("+44 (20) 7946-0958"),
              (Texts{"plus fire fire to nul syv ni fire seks nul ni fem otte"}));
    // In pairs first, then digit by digit, then in its four groups.
    EXPECT_EQ(da_telephone_readings("+45 12 34 5678"),
              (Texts{"plus femogfyrre tolv fireogtredive seksoghalvtreds otteoghalvfjerds",
                     "plus fire fem et to tre fire fem seks syv otte",
                     "plus femogfyrre tolv fireogtredive seksoghalvtreds otteoghalvfjerds"}));
    // The groups of three are read digit by digit and the group of four in pairs: "4567" is 45 and
    // 67.
    EXPECT_EQ(da_telephone_readings("(555) 123-4567"), (Texts{"fem fem fem et to tre femogfyrre syvogtres"}));
    // Eight digits without any grouping are refused, since nothing marks them as a telephone
    // number. After the plus sign six and sixteen digits are refused, and so is a second space
    // between groups.
    for (const std::string_view refused : {"12345678", "+123456", "+1234567890123456", "20 30 40 5", "(12) 345-678",
                                           "123 45 678", "12  34 56 78"})
        EXPECT_TRUE(da_telephone_readings(refused).empty()) << refused;
}

TEST(DanishElectronicAddresses, ReadHostsMailWebAndIpAddresses)
{
    const Reader electronic = [](std::string_view t) { return words_of(da_electronic_reading(t)); };
    // The part before the at sign is spelled, while a known word in the host, such as "example" or
    // "com", is spoken whole; "dk" and the capitals of "EXAMPLE.COM" are spelled. "localhost" is
    // accepted after a scheme but not alone or in mail. In a dotted address a part that is above
    // 255 or has a leading zero is read digit by digit, so 256 is "to fem seks".
    expect_cases(electronic,
                 {{"anna.hansen@example.com", "a n n a punktum h a n s e n snabel-a example punktum com"},
                  {"a@b@example.com", std::nullopt},
                  {"anna@localhost", std::nullopt},
                  {"http://localhost:8080/x", "h t t p kolon dobbelt skråstreg localhost kolon otte tusind og firs "
                                              "skråstreg x"},
                  {"localhost", std::nullopt},
                  {"12.5", std::nullopt},
                  {"3.14", std::nullopt},
                  {"example.com/", std::nullopt},
                  {"example..com", std::nullopt},
                  {"https://www.example.com/side?id=2",
                   "h t t p s kolon dobbelt skråstreg w w w punktum example punktum com skråstreg s i d e "
                   "spørgsmålstegn i d er lig med to"},
                  {"www.example.com", "w w w punktum example punktum com"},
                  {"10.0.0.1", "ti punktum nul punktum nul punktum et"},
                  {"192.168.0.1", "et hundrede og tooghalvfems punktum et hundrede og otteogtres punktum nul "
                                  "punktum et"},
                  {"1.2.3.256", "et punktum to punktum tre punktum to fem seks"},
                  {"01.2.3.4", "nul et punktum to punktum tre punktum fire"},
                  {"EXAMPLE.COM", "e x a m p l e punktum c o m"},
                  {"gmail.dk", "g mail punktum d k"},
                  {"drive.io", "d r i v e punktum i o"},
                  {"über.com", std::nullopt},
                  {"my-site.com", std::nullopt}});
    EXPECT_EQ(da_electronic_reading("1.2.3.4")->weight, -0.05);
}

TEST(DanishCandidateCore, ReadsEachSpanThroughItsGatesInClassOrder)
{
    EXPECT_TRUE(da_span_readings("").empty());
    // A bare "2024" gets no spoken reading from this function and comes back as written. That
    // costs 100, against 1.01 for "for eksempel" below, so the written form wins just when nothing
    // cheaper covers the span.
    const auto only = da_span_readings("2024");
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].text, "2024");
    EXPECT_EQ(only[0].weight, 100.0);
    EXPECT_EQ(only[0].reading_class, DaReadingClass::verbatim);
    const auto eksempel = da_span_readings("f.eks.");
    ASSERT_GE(eksempel.size(), 2u);
    EXPECT_EQ(eksempel.front().text, "for eksempel");
    EXPECT_EQ(eksempel.front().weight, 1.01);
    EXPECT_EQ(eksempel.back().reading_class, DaReadingClass::verbatim);
    const auto range = da_span_readings("Nr. 5-7");
    ASSERT_FALSE(range.empty());
    EXPECT_EQ(range.front().text, "nummer fem til syv");
    EXPECT_EQ(range.front().weight, 1.11);
    // A decimal written with a full stop costs 0.5 more than with a comma.
    const auto stop = da_span_readings("2.5");
    const auto comma = da_span_readings("2,5");
    // Returns the weight of the first decimal reading. A missing one gives -1.0, which differs
    // from both expected weights and so shows up as a failure.
    const auto decimal_weight = [](const std::vector<DaReading>& list) {
        for (const DaReading& r : list)
            if (r.reading_class == DaReadingClass::decimal)
                return r.weight;
        return -1.0;
    };
    // The sum of the decimal weight 1.1 and the reader's extra 0.5. Adding doubles may round,
    // hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(decimal_weight(stop), 1.6);
    EXPECT_DOUBLE_EQ(decimal_weight(comma), 1.1);
    // Classes never decrease along the list; a second call gives the same.
    for (const std::string_view text : {"12 34", "A4", "IV.", "Kapitel XI", "1.2.3.4", "15.03.24", "kl. 10-12"}) {
        const auto first = da_span_readings(text);
        const auto second = da_span_readings(text);
        // Equal sizes are asserted first, because the loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(first.size(), second.size()) << text;
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].text, second[i].text) << text;
            EXPECT_EQ(first[i].weight, second[i].weight) << text;
            if (i > 0) {
                // Equal classes may follow each other, since one class can give several readings.
                // The rank built in the last test, 1000 times the class plus the position, rises
                // along the list because of this order.
                EXPECT_LE(first[i - 1].reading_class, first[i].reading_class) << text;
            }
        }
    }
    // "12 34" has a space: no reading as written.
    for (const DaReading& r : da_span_readings("12 34"))
        EXPECT_NE(r.reading_class, DaReadingClass::verbatim);
    // Lower-case letters never reach the Roman reader.
    for (const DaReading& r : da_span_readings("iv"))
        EXPECT_NE(r.reading_class, DaReadingClass::roman);
}


// The tagger asks no reader about a span of marks across white space (no
// letter or digit in it): none may read one, and none keeps one as written.
TEST(DanishCandidateCore, ReadNoMarksAcrossWhiteSpace)
{
    // The ordinary space stands four times in the list, beside a no-break space and a tab, to make
    // white space likely enough in short spans.
    const CodePoints alphabet = to_code_points(
        ".,:;!?-\u2212\u2013\u2014/\\()[]@#%&*+=<>'\"^_$~\u00B1\u00A2\u00A9\u00A7\u00AE\u2122\u2026\u00AB\u00BB\u20AC"
        "\u00A3\u00A5\u2030\u00B0\u2032\u2033\u2018\u2019\u201C\u201D\u2022\u00B7    \u00A0\t");
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    // The standard does not fix how the distribution turns the generator's numbers into indices,
    // so another library may draw other spans.
    std::mt19937 random(186);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::size_t asked = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string span;
        // Lengths run through 1 to 16 code points as n grows.
        for (int i = 0; i <= n % 16; ++i)
            append_utf8(span, alphabet[pick(random)]);
        const CodePoints chars = to_code_points(span);
        // Keeps the spans that have white space and no letter or number. The rest fall outside the
        // rule, for instance a single mark, which may well have a reading.
        if (std::none_of(chars.begin(), chars.end(), is_span_white) ||
            std::any_of(chars.begin(), chars.end(), [](char32_t c) { return is_da_letter(c) || is_numeric(c); }))
            continue;
        ++asked;
        EXPECT_FALSE(da_clock_word_shape(span)) << span;
        EXPECT_FALSE(da_number_unit_shape(span)) << span;
        EXPECT_TRUE(da_span_readings(span).empty()) << span;
    }
    // Guards against an empty pass: if the filter above threw nearly everything away, the loop
    // would succeed without having asked the readers.
    EXPECT_GT(asked, 10000u);
}

// Marks and white space still lead a span that reaches a number, and a long
// run of marks without white space is kept as written whole from every start.
TEST(DanishTagger, ReadsSpansLedByMarksAndWhiteSpace)
{
    const DanishTagger tagger;
    // Collects the end of each candidate that starts at pos. Ends count code points and not bytes,
    // and several candidates may share one.
    const auto ends = [&](std::string_view text, std::size_t pos) {
        std::vector<SpanCandidate> out;
        tagger.propose(to_code_points(text), pos, out);
        std::vector<std::uint32_t> found;
        for (const SpanCandidate& c : out)
            found.push_back(c.end);
        return found;
    };
    const std::string telephone = "+ 45 12 34 56 78";
    // The text is ASCII, so its size in bytes equals its length in code points and can be compared
    // with an end. The check asks for at least one candidate that covers the whole text, not for
    // exactly one.
    EXPECT_NE(std::ranges::count(ends(telephone, 0), telephone.size()), 0) << telephone;
    std::string run;
    for (int i = 0; i < 100; ++i)
        run += ". ";
    // From the first mark nothing longer than that mark may be offered, because each longer span
    // takes in white space without reaching a letter or a digit.
    for (std::uint32_t end : ends(run, 0))
        EXPECT_EQ(end, 1u);
    // Starting inside the run must reach its end as well, so the offer may not depend on having
    // seen the first mark.
    const std::string dashes(300, '-');
    for (std::size_t pos : {0, 1, 100})
        EXPECT_NE(std::ranges::count(ends(dashes, pos), dashes.size()), 0) << pos;
}

const char* const mark_alphabet =
    ".,:;!?-\u2212\u2013\u2014/\\()[]{}|`@#%&*+=<>'\"^_$~\u00B1\u00A2\u00A9\u00A7\u00AE\u2122\u2026\u00AB\u00BB"
    "\u20AC\u00A3\u00A5\u2030\u00B0\u2032\u2033\u2018\u2019\u201C\u201D\u2022\u00B7";

// White space counts against a span here, so this is the opposite case to the test on marks across
// white space. Empty text gives true.
bool marks_alone(const CodePoints& chars)
{
    return std::none_of(chars.begin(), chars.end(), [](char32_t c) {
        return is_da_letter(c) || is_ascii_digit(c) || is_numeric(c) || is_span_white(c);
    });
}

// The tagger offers a run of more than da_longest_mark_reading marks alone
// as written without asking the readers: every reading of marks alone must
// fit the bound, and every longer run be read as written only.
TEST(DanishCandidateCore, ReadMarksAloneOnlyWithinTheirBound)
{
    // Each of these signs must have a spoken reading beside the written one and must fit the
    // bound. A new sign with a reading belongs in this list.
    for (std::string_view sign : {"\u00A7\u00A7", "\u00A7", "&", "\u00A9", "\u00A2"}) {
        const std::vector<DaReading> readings = da_span_readings(sign);
        EXPECT_TRUE(std::any_of(readings.begin(), readings.end(),
                                [](const DaReading& r) { return r.reading_class != DaReadingClass::verbatim; }))
            << sign;
        EXPECT_LE(to_code_points(sign).size(), da_longest_mark_reading) << sign;
    }
    // Pins the bound to the longest such sign, two code points. Raising it without need fails
    // here, and lowering it would fail in the loop above.
    EXPECT_EQ(to_code_points("\u00A7\u00A7").size(), da_longest_mark_reading);

    const CodePoints alphabet = to_code_points(mark_alphabet);
    std::mt19937 random(186);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string span;
        // The loop runs once more than its limit, so with a bound of 2 the spans have 3 to 10
        // marks, each longer than the bound.
        for (std::size_t i = 0; i <= da_longest_mark_reading + n % 8; ++i)
            append_utf8(span, alphabet[pick(random)]);
        // The two shape functions can answer without da_span_readings, so they are checked
        // separately for the same spans.
        EXPECT_FALSE(da_clock_time_shape(span)) << span;
        EXPECT_FALSE(da_decimal_reading_count(span)) << span;
        const std::vector<DaReading> readings = da_span_readings(span);
        // Exactly one reading is allowed, the written form at cost 100. The assertion also
        // protects the index 0 below.
        ASSERT_EQ(readings.size(), 1u) << span;
        EXPECT_EQ(readings[0].reading_class, DaReadingClass::verbatim) << span;
        EXPECT_EQ(readings[0].weight, 100.0) << span;
    }
}

// Every span of a long run of marks is offered as the readers read it.
TEST(DanishTagger, OffersTheSpansOfALongRunOfMarksAsTheReadersReadThem)
{
    using Offers = std::vector<std::pair<std::int64_t, std::int32_t>>;
    for (std::string_view piece : {"\u00A7", "\u2014", "\u00A7\u00A7.", "&", "\u00A9-", "\u00A2", "..."}) {
        std::string text;
        // Whole pieces are added until there are at least 100 code points: "§§." stops at 102.
        // This leaves room for the last span checked, which ends at 2 + 64 = 66.
        while (to_code_points(text).size() < 100)
            text += piece;
        const CodePoints chars = to_code_points(text);
        ASSERT_TRUE(marks_alone(chars)) << piece;
        // The three starts fall on different characters of the longer pieces, so a span may begin
        // in the middle of "§§.".
        for (std::size_t pos : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            std::vector<SpanCandidate> out;
            DanishTagger().propose(chars, pos, out);
            // Groups the offers by their end and keeps the order in which the tagger proposed
            // them, because the comparison below is sensitive to order.
            std::map<std::uint32_t, Offers> offered;
            for (const SpanCandidate& c : out)
                offered[c.end].emplace_back(c.weight, c.rank);
            for (std::uint32_t end = pos + 1; end <= pos + 64; ++end) {
                Offers read;
                // Calls the readers directly on the same span, so any shortcut the tagger takes
                // for long runs is held against their full answer.
                const std::vector<DaReading> readings =
                    da_span_readings(to_utf8(std::span(chars).subspan(pos, end - pos)));
                // Builds the rank expected from the tagger: the third reading of a list, if its
                // class had the value 5, would get 5 * 1000 + 2 = 5002. The position counts
                // through the whole list and does not start again for each class.
                for (std::size_t i = 0; i < readings.size(); ++i)
                    read.emplace_back(weight_from_cost(readings[i].weight),
                                      1000 * static_cast<std::int32_t>(readings[i].reading_class) +
                                          static_cast<std::int32_t>(i));
                // The index adds an empty entry for an end that was not offered. As the readers
                // give at least the written form for marks alone, a missing offer then shows up as
                // a difference.
                EXPECT_EQ(offered[end], read) << piece << " at " << pos << " to " << end;
            }
        }
    }
}

} // namespace
} // namespace tavro::normaliser::da
