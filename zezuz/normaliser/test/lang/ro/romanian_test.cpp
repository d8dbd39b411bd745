// The Romanian readers one by one: the number words, each reader's list of
// readings in its order, the span analysis with and without texts, the
// tagger's candidates and the writer. Whole sentences are in the golden
// tables (sentences.tsv, readers.tsv).

#include "lang/ro/analysis.h"
#include "lang/ro/ro_language.h"
#include "lang/ro/readers.h"
#include "lang/ro/tables.h"
#include "lang/ro/unspaced_span.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

namespace tavro::normaliser::ro {
namespace {

using testing::expect_cases;
using testing::Reader;

// No readings become nullopt, so a case can write std::nullopt for "refused"; otherwise the words
// are joined in their order, {"a", "b"} giving "a | b". The helpers below share this form, which
// is why expected texts carry the bars.
std::optional<std::string> joined(const Words& words)
{
    if (words.empty())
        return std::nullopt;
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " | ") + w;
    return out;
}

// The distinct readings of a reader's list in its order: rules that read a
// text alike each add their reading, and which of them does is no matter to
// a listener.
Reader list_of(Words (*list)(std::string_view))
{
    // The function pointer is captured by value because the closure outlives this call. A linear
    // search keeps the first of equal readings in its place, where a set would sort them and lose
    // the order under test. Moving out of w is fine, as the list is a temporary used by this loop
    // alone.
    return [list](std::string_view text) {
        Words distinct;
        for (std::string& w : list(text))
            if (std::find(distinct.begin(), distinct.end(), w) == distinct.end())
                distinct.push_back(std::move(w));
        return joined(distinct);
    };
}

// Words and weights of readings: "words @weight | ...".
Reader weighted(RoReadings (*list)(std::string_view))
{
    // Repeated words are kept here, unlike in list_of, so two rules that read a text alike would
    // show as two entries. The entries stand in list order, not in order of weight.
    return [list](std::string_view text) -> std::optional<std::string> {
        Words words;
        for (const RoReading& r : list(text))
            words.push_back(r.words + " @" + std::to_string(r.weight));
        return joined(words);
    };
}

// The form is copied into the closure, which is called after this function has returned.
Reader in_form(std::uint8_t form)
{
    return [form](std::string_view text) { return ro_number_words(text, form); };
}

TEST(RomanianLanguage, IsOneObjectWithProfileFourAndOneTagger)
{
    testing::expect_language_row(ro_language, {.code = "ro", .profile = 4, .taggers = 1, .span_matcher = true});
}

// Commas, full stops and spaces are accepted between groups, even mixed as in "1.234,567", but the
// groups after the first need three digits and the first at most three: "1234,567" and "1,5" are
// refused. So are leading zeros ("007", "0,500"), a space at the end, empty text and thirteen
// digits.
TEST(RomanianNumberWords, GroupsFormsAndMagnitudes)
{
    // Thousands are counted with feminine words whatever the form asked for: 12,345 begins
    // "douăsprezece mii", while the units of 123456789012 end in the masculine "doisprezece". The
    // "de" before a magnitude depends on its count: 2000 and 12,345 go without it, 21000 and
    // 100000 take it. A single thousand is "o mie", a single billion "un miliard".
    expect_cases(in_form(masculine), {{"0", "zero"},
                                      {"1", "unu"},
                                      {"101", "o sută unu"},
                                      {"1000", "o mie"},
                                      {"1001", "o mie unu"},
                                      {"2000", "două mii"},
                                      {"12,345", "douăsprezece mii trei sute patruzeci și cinci"},
                                      {"21000", "douăzeci și una de mii"},
                                      {"100000", "o sută de mii"},
                                      {"2 500 000", "două milioane cinci sute de mii"},
                                      {"1000000000", "un miliard"},
                                      {"1.234,567", "un milion două sute treizeci și patru de mii cinci sute "
                                                    "șaizeci și șapte"},
                                      {"123456789012", "o sută douăzeci și trei de miliarde patru sute cincizeci "
                                                       "și șase de milioane șapte sute optzeci și nouă de mii "
                                                       "doisprezece"},
                                      {"999 999 999 999", "nouă sute nouăzeci și nouă de miliarde nouă sute "
                                                          "nouăzeci și nouă de milioane nouă sute nouăzeci și nouă "
                                                          "de mii nouă sute nouăzeci și nouă"},
                                      {"", std::nullopt},
                                      {"1,5", std::nullopt},
                                      {"1234,567", std::nullopt},
                                      {"1.23", std::nullopt},
                                      {"1 234 ", std::nullopt},
                                      {"007", std::nullopt},
                                      {"0,500", std::nullopt},
                                      {"1000000000000", std::nullopt}});
    // The forms differ in the words for 1 and 2, also at the end of a longer number. The two
    // "_one" forms give "un" and "o" where the plain ones give "unu" and "una", so 21 becomes
    // "douăzeci și un" or "douăzeci și o". Neuter mixes the two: masculine "unu" for 1, feminine
    // "două" and "douăsprezece" for 2 and 12.
    expect_cases(in_form(masculine_one), {{"1", "un"}, {"21", "douăzeci și un"}});
    expect_cases(in_form(feminine), {{"1", "una"}, {"2", "două"}, {"112", "o sută douăsprezece"}});
    expect_cases(in_form(feminine_one), {{"1", "o"}, {"21", "douăzeci și o"}});
    expect_cases(in_form(neuter), {{"1", "unu"}, {"2", "două"}, {"12", "douăsprezece"}});
    // Days take a leading zero, which the number words refuse, and the first is the ordinal
    // "întâi". Zero and 32 are no days.
    expect_cases(ro_day_words, {{"1", "întâi"}, {"01", "întâi"}, {"05", "cinci"}, {"21", "douăzeci și unu"},
                                {"0", std::nullopt}, {"00", std::nullopt}, {"32", std::nullopt}});
    // Letters come out in lower case and digits as words; one character of another kind, here the
    // hyphen, refuses the whole text.
    expect_cases(ro_spell_chars, {{"A1b", "a unu b"}, {"", std::nullopt}, {"a-b", std::nullopt}});
    // The input has the cedilla letters and the expected text the comma-below ones. They look
    // nearly alike in an editor, so retyping either string can make this check meaningless.
    EXPECT_EQ(ro_fix_comma_below("Ştefan şi Ţara ţării"), "Ștefan și Țara țării");
}

// Spacing changes weights but not the order of the list. "5-3" gives "la" at 930000 and "minus" at
// 950000; with a space on both sides "minus" drops to 920000, below "la", yet still comes second.
// A space before the hyphen alone leaves it at 950000, and the en dash of "10–20" gives no "minus"
// at all.
TEST(RomanianNumberReadings, EveryRuleWithItsWeight)
{
    // A full stop can group or divide: "1.500" is read as 1500 at 1050000 and as "unu punct cinci
    // sute" at 1100000, "1.5" in the second way alone, and "12.05" not at all. "5km" is read here
    // as a number with letters at 1100000, while "5 km" gets nothing from these rules. "3:1" is a
    // ratio, but not with spaces around the colon.
    expect_cases(weighted(ro_number_readings),
                 {{"0", "zero @1050000"},
                  {"00", "zero zero @1050000"},
                  {"-5", "minus cinci @980000"},
                  {"-0", "minus zero @980000"},
                  {"5-3", "cinci la trei @930000 | cinci minus trei @950000"},
                  {"5 - 3", "cinci la trei @930000 | cinci minus trei @920000"},
                  {"5 -3", "cinci la trei @930000 | cinci minus trei @950000"},
                  {"10–20", "zece la douăzeci @930000"},
                  {"3:1", "trei la unu @900000"},
                  {"3 : 1", std::nullopt},
                  {"2^10", "doi la puterea zece @900000"},
                  {"x^2", "x la pătrat @900000 | x la puterea două @900000"},
                  {"ab^2", std::nullopt},
                  {"~100", "aproximativ o sută @950000"},
                  {"±5", "plus-minus cinci @950000"},
                  {"1 000 000", "un milion @1050000"},
                  {"1000000000000", std::nullopt},
                  {"1,5", std::nullopt},
                  {"1.5", "unu punct cinci @1100000"},
                  {"1.500", "o mie cinci sute @1050000 | unu punct cinci sute @1100000"},
                  {"12.05", std::nullopt},
                  {"V2.0", "V doi punct zero @1100000"},
                  {"V1.2.3.4.5.6", std::nullopt},
                  {"A4", "A patru @1100000"},
                  {"5km", "cinci km @1100000"},
                  {"5 km", std::nullopt},
                  {"ab-12-cd", "ab liniuță doisprezece liniuță cd @1100000"},
                  {"COVID-19", "COVID nouăsprezece @1100000"},
                  {"5+3-2", std::nullopt},
                  {"", std::nullopt}});
}

TEST(RomanianOrdinals, WordsOfOneToOneThousandAndRomanNumerals)
{
    // stoull needs a std::string, hence the copy of the view, and throws on text without leading
    // digits, so the tables below must hold plain numbers. The bool parameter hides the number
    // form that is also called feminine.
    const auto ordinal = [](bool feminine) {
        return [feminine](std::string_view text) { return ro_ordinal_words(std::stoull(std::string(text)), feminine); };
    };
    // The ordinal ending goes on the last word: 21 is "al douăzeci și unulea" and 100 "al o
    // sutălea". 1 stands without "al", but 101 is "al o sută primul". The range is 1 to 1000; 0
    // and 1001 give nullopt.
    expect_cases(ordinal(false), {{"1", "primul"},
                                  {"2", "al doilea"},
                                  {"20", "al douăzecilea"},
                                  {"21", "al douăzeci și unulea"},
                                  {"99", "al nouăzeci și nouălea"},
                                  {"100", "al o sutălea"},
                                  {"101", "al o sută primul"},
                                  {"102", "al o sută doilea"},
                                  {"120", "al o sută douăzecilea"},
                                  {"121", "al o sută douăzeci și unulea"},
                                  {"200", "al două sutelea"},
                                  {"250", "al două sute cincizecilea"},
                                  {"999", "al nouă sute nouăzeci și nouălea"},
                                  {"1000", "al o mielea"},
                                  {"0", std::nullopt},
                                  {"1001", std::nullopt}});
    // The feminine has no single ending to append: 20 gives "douăzecea", 21 "douăzeci și una", and
    // whole hundreds change their noun, 200 becoming "a două suta". With units after it the
    // hundred keeps its usual form, as in 305, "a trei sute cincea".
    expect_cases(ordinal(true), {{"1", "prima"},
                                 {"2", "a doua"},
                                 {"20", "a douăzecea"},
                                 {"21", "a douăzeci și una"},
                                 {"100", "a o suta"},
                                 {"112", "a o sută douăsprezecea"},
                                 {"200", "a două suta"},
                                 {"305", "a trei sute cincea"},
                                 {"1000", "a o mia"}});
    // Unlike ro_ordinal_words, this one returns the words without the article: II is "doilea", not
    // "al doilea". The article is already in texts such as "Carol al II-lea", so adding it here
    // would double it.
    const auto roman = [](bool feminine) {
        return [feminine](std::string_view text) { return ro_roman_ordinal_words(text, feminine); };
    };
    // Numerals must be upper case and well formed: "xx" and "IIII" are refused. The masculine
    // ordinals reach XXII and the feminine ones below XXI, so a numeral read in one gender may
    // give nullopt in the other.
    expect_cases(roman(false), {{"I", "primul"}, {"II", "doilea"}, {"XXI", "douăzeci și unulea"},
                                {"XXII", "douăzeci și doilea"}, {"XXIII", std::nullopt}, {"XXX", std::nullopt},
                                {"xx", std::nullopt}, {"IIII", std::nullopt}});
    expect_cases(roman(true), {{"II", "doua"}, {"XXI", "douăzeci și una"}, {"XXII", std::nullopt}});
}

// What a numeral becomes depends on the word beside it. After "Capitolul" it is a cardinal, IV
// giving "patru"; before "secol" it is an ordinal with its article; "Carol I" and "clasa I" take
// "întâi". A title may stand before "Ioan Paul al II-lea", but "Regina Elisabeta a II-a" is
// refused where "Elisabeta a II-a" is read.
TEST(RomanianReaders, RomanNumeralsAfterTitlesRulersAndClasses)
{
    // The numerals accepted after "Capitolul" are no unbroken range: XXX is read although the
    // smaller XXVI is not. Lower case is refused here as well. "Carol II" needs "al" and "-lea"
    // around its numeral to be read.
    expect_cases(list_of(ro_roman_readings),
                 {{"Capitolul IV", "Capitolul patru"},
                  {"Capitolul XXX", "Capitolul treizeci"},
                  {"Capitolul XXVI", std::nullopt},
                  {"Capitolul iv", std::nullopt},
                  {"sec. XX", "secolul douăzeci"},
                  {"XX secol", "al douăzecilea secol"},
                  {"Carol I", "Carol întâi"},
                  {"Carol II", std::nullopt},
                  {"Carol al II-lea", "Carol al doilea"},
                  {"Ioan Paul al II-lea", "Ioan Paul al doilea"},
                  {"Papa Ioan Paul al II-lea", "Papa Ioan Paul al doilea"},
                  {"Regina Elisabeta a II-a", std::nullopt},
                  {"Elisabeta a II-a", "Elisabeta a doua"},
                  {"clasa I", "clasa întâi"},
                  {"Clasa a V-a", "Clasa a cincea"}});
}

TEST(RomanianReaders, DatesInOrder)
{
    // A date reading is either plain words or, when is_token is set, the text of a whole token
    // such as "date { year: ... }". The prefix makes that flag part of the compared text, so a
    // reading that switches kind fails even if its text stays the same.
    const Reader dates = [](std::string_view text) {
        Words words;
        for (const RoDateReading& d : ro_date_readings(text))
            words.push_back((d.is_token ? "token " : "") + d.text);
        return joined(words);
    };
    // A month above 12 or of 0 refuses the date. Month names may begin with a capital but not be
    // all capitals, and a further word such as "ora" refuses the whole text. Decades must end in
    // 0, so "1975s" is refused; "1990s" is shortened to "anii nouăzeci" while "1970s" keeps its
    // century. A year range allows one space on each side of its dash, not two before it.
    expect_cases(dates, {{"12.05.2023", "doisprezece mai două mii douăzeci și trei"},
                         {"2023-05-12", "token date { year: \"două mii douăzeci și trei\" month: \"mai\" day: "
                                        "\"doisprezece\" }"},
                         {"12-05-2023", "doisprezece mai două mii douăzeci și trei"},
                         {"1.13.2020", std::nullopt},
                         {"1.0.2020", std::nullopt},
                         {"12 martie", "doisprezece martie"},
                         {"12 Martie", "doisprezece martie"},
                         {"12 mar.", "doisprezece martie"},
                         {"12 MARTIE", std::nullopt},
                         {"12 martie 2023", "doisprezece martie două mii douăzeci și trei"},
                         {"12 martie 2023 ora", std::nullopt},
                         {"anii '90", "anii nouăzeci"},
                         {"1990s", "anii nouăzeci"},
                         {"1970s", "anii o mie nouă sute șaptezeci"},
                         {"1975s", std::nullopt},
                         {"300 î.Hr.", "trei sute înainte de Hristos"},
                         {"300î.Hr.", "trei sute înainte de Hristos"},
                         {"1914-1918", "o mie nouă sute paisprezece până la o mie nouă sute optsprezece"},
                         {"1914 – 1918", "o mie nouă sute paisprezece până la o mie nouă sute optsprezece"},
                         {"1914  - 1918", std::nullopt}});
}

// The ending of an address is read by the kind of address: "exemplu.ro" alone ends in the word
// "ro", while e-mail and web addresses spell it "r o". A port is read digit by digit, 8080 as "opt
// zero opt zero". The double spaces around "punct" in the e-mail case are part of the expected
// text, since the strings are compared exactly.
TEST(RomanianReaders, ElectronicAddresses)
{
    expect_cases(list_of(ro_electronic_readings),
                 {{"192.168.0.1", "o sută nouăzeci și doi punct o sută șaizeci și opt punct zero punct unu"},
                  {"1.2.3", std::nullopt},
                  {"1.2.3.4444", std::nullopt},
                  {"exemplu.ro", "e x e m p l u punct ro"},
                  {"exemplu.com.ro", std::nullopt},
                  {"ex-emplu.ro", std::nullopt},
                  {"ion.pop@mail.ro", "i o n  punct  p o p arond m a i l punct r o"},
                  {"@mail.ro", std::nullopt},
                  {"ion@mail.co.uk", std::nullopt},
                  {"http://exemplu.ro:8080/a1", "h t t p două puncte slash slash e x e m p l u punct r o două "
                                                "puncte opt zero opt zero slash a unu"},
                  {"www.exemplu.ro", "w w w punct e x e m p l u punct r o"},
                  {"http://exemplu.ro/", std::nullopt},
                  {"exemplu.ro/x", std::nullopt}});
}

// Three digits after a lone mark are refused as a decimal, because "1.500" and "12,345" have the
// shape of grouped thousands; the number readers take those. Two digits are read as one number, 50
// as "cincizeci", unless they begin with zero: 05 is "zero cinci". Longer fractions go digit by
// digit.
TEST(RomanianReaders, DecimalsAndFractions)
{
    // Before a percent or per mille sign the whole part is offered in both genders, "două" first
    // and then "doi", so 2,5% has two readings where a bare decimal has one. In "1.234,5" the full
    // stop groups and the comma divides.
    expect_cases(list_of(ro_decimal_readings),
                 {{"1,5", "unu virgulă cinci"},
                  {"1.5", "unu virgulă cinci"},
                  {"0,5", "zero virgulă cinci"},
                  {",5", std::nullopt},
                  {"3,05", "trei virgulă zero cinci"},
                  {"3,00", "trei virgulă zero zero"},
                  {"3,50", "trei virgulă cincizeci"},
                  {"1,2345", "unu virgulă doi trei patru cinci"},
                  {"1.500", std::nullopt},
                  {"12,345", std::nullopt},
                  {"1,50", "unu virgulă cincizeci"},
                  {"01,500", std::nullopt},
                  {"1.234,5", "o mie două sute treizeci și patru virgulă cinci"},
                  {"2,5%", "două virgulă cinci la sută | doi virgulă cinci la sută"},
                  {"2,5 %", "două virgulă cinci la sută | doi virgulă cinci la sută"},
                  {"-2,5‰", "minus două virgulă cinci la mie | minus doi virgulă cinci la mie"}});
    // One fraction may have several readings, from "o jumătate" to the regular "o doime". These
    // are the words of a bare fraction; signs and whole numbers before it belong to
    // ro_fraction_readings, tested next. 5/11 has no denominator word and gives nullopt.
    expect_cases(list_of(ro_fraction_words),
                 {{"1/2", "o jumătate | o doime | una doimi"},
                  {"3/4", "trei sferturi"},
                  {"1/10", "o zecime | una zecimi"},
                  {"½", "o jumătate"},
                  {"5/11", std::nullopt}});
    // A whole number may touch the fraction sign or stand a space away, and the space adds a
    // reading: "3 ½" also gives "trei și o jumătate". The first minus is the ASCII hyphen and the
    // last the mathematical minus sign; both are read. Zero may be a numerator, while a second
    // slash refuses the text.
    expect_cases(list_of(ro_fraction_readings),
                 {{"-½", "minus o jumătate"},
                  {"3½", "trei și jumătate"},
                  {"3 ½", "trei și jumătate | trei și o jumătate"},
                  {"12½", "doisprezece și jumătate"},
                  {"2 3/4", "doi și trei sferturi"},
                  {"1/11", std::nullopt},
                  {"1/20", std::nullopt},
                  {"0/5", "zero cincimi"},
                  {"1/2/3", std::nullopt},
                  {"−1/4", "minus un sfert | minus o pătrime | minus una sferturi"}});
}

// The unit's gender picks the number word, "un kilogram" but "o tonă", and its count decides on
// "de": "cinci centimetri" goes without, "douăzeci și unu de kilograme" with it. In the range "1 -
// 2 kg" just the second number agrees with the unit, giving "unu până la două kilograme".
TEST(RomanianReaders, MeasuresAndPercentages)
{
    // Signs have a fixed order: the minus comes before "~", so "-~5 kg" is read and "~-5 kg" is
    // not. One space may stand before the unit, not two. A half is read before kg but not before
    // g, and after 2 but not after 3. Percentages accept "±" but no "~", and need a number.
    expect_cases(list_of(ro_measure_readings),
                 {{"1 kg", "un kilogram"},
                  {"1 t", "o tonă"},
                  {"2 t", "două tone"},
                  {"21 kg", "douăzeci și unu de kilograme"},
                  {"5 cm", "cinci centimetri"},
                  {"1 h", "o oră"},
                  {"2 min", "două minute"},
                  {"5 m/s", "cinci metri pe secundă"},
                  {"5 ms", "cinci metri pe secundă"},
                  {"5kg", "cinci kilograme"},
                  {"5  kg", std::nullopt},
                  {"1 000 kg", "o mie de kilograme"},
                  {"0 °C", "zero grade celsius"},
                  {"-~5 kg", "minus aproximativ cinci kilograme"},
                  {"~-5 kg", std::nullopt},
                  {"2,5 km", "doi virgulă cinci kilometri"},
                  {"5-10 kg", "cinci până la zece kilograme"},
                  {"1 - 2 kg", "unu până la două kilograme"},
                  {"½ kg", "o jumătate de kilogram"},
                  {"½ g", std::nullopt},
                  {"2½ kg", "două kilograme și jumătate"},
                  {"3½ kg", std::nullopt},
                  {"20%", "douăzeci la sută"},
                  {"3,5%", "trei virgulă cinci la sută"},
                  {"±5%", "plus-minus cinci la sută"},
                  {"5-10%", "cinci până la zece la sută"},
                  {"%", std::nullopt},
                  {"~5%", std::nullopt}});
    // This asks about the end of the text, not whether the whole can be read: "%" alone passes
    // although ro_measure_readings refuses it just above.
    EXPECT_TRUE(ro_ends_with_measure_unit("%"));
    EXPECT_TRUE(ro_ends_with_measure_unit("5 μm"));
    EXPECT_FALSE(ro_ends_with_measure_unit(""));
    EXPECT_FALSE(ro_ends_with_measure_unit("5 lei"));
}

// Amounts follow the currency's gender, "un leu" but "o liră", and its minor unit is named after
// "și": 5,07 lei gives "șapte bani". A minor part of 00 is dropped. 5,05 € is read while 5,07 € is
// refused. The full stop groups in "1.000 lei", with three digits behind it, and divides in
// "$1.10", with two.
TEST(RomanianReaders, MoneyInOrderWithWeights)
{
    // Nearly all readings here weigh 0. An amount below one is the exception: 0,50 lei gives
    // "cincizeci de bani" at -50000 before "zero lei și cincizeci de bani" at 0. In a range the
    // symbol stands before both numbers or the unit after the last, so "$5-10" is refused. "$1.5m"
    // is scaled to millions, "$15m" is not.
    expect_cases(weighted(ro_money_readings),
                 {{"5 lei", "cinci lei @0"},
                  {"1 leu", "un leu @0"},
                  {"21 lei", "douăzeci și unu de lei @0"},
                  {"1.000 lei", "o mie de lei @0"},
                  {"lei 5", std::nullopt},
                  {"5 RON", "cinci lei @0"},
                  {"£1", "o liră @0"},
                  {"£2", "două lire @0"},
                  {"€ 20", "douăzeci de euro @0"},
                  {"5 US$", "cinci dolari @0"},
                  {"CA$ 3", "trei dolari canadieni @0"},
                  {"-5 €", "minus cinci euro @0"},
                  {"-5 ¥", std::nullopt},
                  {"-50¢", std::nullopt},
                  {"5,50 lei", "cinci lei și cincizeci de bani @0"},
                  {"5,07 lei", "cinci lei și șapte bani @0"},
                  {"1,01 lei", "un leu și un ban @0"},
                  {"5,07 €", std::nullopt},
                  {"5,05 €", "cinci euro și cinci cenți @0"},
                  {"$1.10", "un dolar și zece cenți @0"},
                  {"5,00 lei", "cinci lei @0"},
                  {"0,50 lei", "cincizeci de bani @-50000 | zero lei și cincizeci de bani @0"},
                  {"50¢", "cincizeci de cenți @0"},
                  {"1¢", "un cent @0"},
                  {"20 lei/kg", "douăzeci de lei pe kilogram @0"},
                  {"20 lei / oră", std::nullopt},
                  {"5-10 lei", "cinci până la zece lei @0"},
                  {"$5-$10", "cinci până la zece dolari @0"},
                  {"$5-10", std::nullopt},
                  {"$5k", "cinci de mii de dolari @0"},
                  {"€20K", "douăzeci de mii de euro @0"},
                  {"$1.5m", "una virgulă cinci milioane de dolari @0"},
                  {"$15m", std::nullopt}});
}

TEST(RomanianReaders, SplitsOfNumberAndUnit)
{
    // Writes a split as the number's length, the unit's row and the flags that are set, so "5kg"
    // becomes "1 0 glued": one character of number, row 0, a word touching it. A symbol that
    // touches the number, as in "5°C", sets neither flag.
    const auto split = [](std::optional<RoUnitSplit> (*f)(std::string_view)) -> Reader {
        return [f](std::string_view text) -> std::optional<std::string> {
            const auto s = f(text);
            if (!s)
                return std::nullopt;
            return std::to_string(s->number_length) + " " + std::to_string(s->row) + (s->glued_word ? " glued" : "") +
                   (s->spaced ? " spaced" : "");
        };
    };
    // The expected rows are positions in the unit tables, so reordering those tables means
    // changing these numbers: kg is 0, cm 7, °C 15. The unit must be a single listed form; "10
    // kmh" is split and "10 km/h" is not. "0 kg" is allowed, but "007 kg" is refused for its
    // leading zeros.
    expect_cases(split(ro_split_measure), {{"5kg", "1 0 glued"},
                                           {"5 kg", "1 0 spaced"},
                                           {"5°C", "1 15"},
                                           {"5°", std::nullopt},
                                           {"10 kmh", "2 18 spaced"},
                                           {"10 km/h", std::nullopt},
                                           {"30 s", std::nullopt},
                                           {"5 cm", "1 7 spaced"},
                                           {"007 kg", std::nullopt},
                                           {"0 kg", "1 0 spaced"},
                                           {"20 lei", std::nullopt}});
    // Rows count from 0 here too, so "lei" and "kg" are both row 0 of their own splitter. Each
    // splitter refuses the other's units: "20 lei" is no measure above, and "5 kg" no money here.
    expect_cases(split(ro_split_money), {{"12 lei", "2 0 spaced"}, {"12lei", "2 0 glued"}, {"12 %", std::nullopt},
                                         {"5 kg", std::nullopt}, {"5$", "1 2"}});
    // This test is looser than the money readers: "3" passes with no currency at all, and so does
    // a price per unit. It answers what a text may end, not whether it can be read as money.
    for (const std::string_view money : {"$5k", "€2M", "100 ¢", "3", "30 lei/kg"})
        EXPECT_TRUE(ro_ends_money_like(money)) << money;
    EXPECT_FALSE(ro_ends_money_like("5 kg"));
    EXPECT_FALSE(ro_ends_money_like(""));
}

// Minutes that are a multiple of five can stand without the word: 9:05 is "nouă și cinci" alone,
// 21:10 has both forms, but 9:07 must say "șapte minute". Half and quarter come before the plain
// numbers. Midnight has its own name first and then "zero". Hours end at 23 and minutes at 59.
TEST(RomanianReaders, TimesInOrder)
{
    // With seconds the half hour is not used, so 7:30:15 says "treizeci minute". A full hour
    // before a zone is offered with "fix" first and then without. The zone must be a listed name
    // after one space: "UTCX" and a double space are refused. An offset may carry minutes, as in
    // "CET-5:30".
    expect_cases(list_of(ro_time_readings),
                 {{"7:30", "șapte și jumătate | șapte și treizeci de minute"},
                  {"9:15", "nouă și un sfert | nouă și cincisprezece | nouă și cincisprezece de minute"},
                  {"9:05", "nouă și cinci"},
                  {"9:01", "nouă și un minut"},
                  {"9:07", "nouă și șapte minute"},
                  {"9:09", "nouă și nouă minute"},
                  {"24:00", std::nullopt},
                  {"7:60", std::nullopt},
                  {"00:00", "miezul nopții | zero"},
                  {"12:00", "douăsprezece"},
                  {"21:10", "douăzeci și unu și zece | douăzeci și unu și zece de minute"},
                  {"9:00-17:30",
                   "nouă la șaptesprezece și jumătate | nouă la șaptesprezece și treizeci de minute"},
                  {"7 pm", "șapte seara | șapte după-amiaza"},
                  {"10 a.m.", "zece dimineața"},
                  {"am", std::nullopt},
                  {"7:30:15", "șapte și treizeci minute și cincisprezece secunde | șapte și treizeci minute și "
                              "cincisprezece de secunde"},
                  {"7:05:30", "șapte și cinci minute și treizeci de secunde"},
                  {"7:30:05", "șapte și treizeci minute și cinci secunde"},
                  {"7:30:01", "șapte și treizeci minute și o secundă"},
                  {"9:00 GMT+2", "nouă fix G M T plus doi | nouă G M T plus doi"},
                  {"9:00 CET-5:30", "nouă fix C E T minus cinci și treizeci | nouă C E T minus cinci și treizeci"},
                  {"9:00 UTCX", std::nullopt},
                  {"9:00  UTC", std::nullopt}});
    // The count grows with the words for the half of the day: "7:30am" has three readings and
    // "7:30 pm" six, since pm is read as both "seara" and "după-amiaza". Repeats count too, which
    // is why this exceeds the distinct readings of 7:30 above. An hour without minutes answers
    // false and 0.
    EXPECT_EQ(ro_meridiem_reading_count("7:30 pm"), std::make_pair(true, 6u));
    EXPECT_EQ(ro_meridiem_reading_count("7:30am"), std::make_pair(true, 3u));
    EXPECT_EQ(ro_meridiem_reading_count("9:07am"), std::make_pair(true, 1u));
    EXPECT_EQ(ro_meridiem_reading_count("7 pm"), std::make_pair(false, 0u));
    // Hours mix genders, "două" for 2 but "unu" in 21, and unlike the number words accept a
    // leading zero.
    expect_cases(ro_hour_words, {{"0", "zero"}, {"00", "zero"}, {"2", "două"}, {"07", "șapte"}, {"21", "douăzeci și unu"},
                                 {"22", "douăzeci și două"}, {"24", std::nullopt}});
}

// The number must begin with 0 or "+", so "123 4567" is refused. Seven digits are enough, as in
// "0721123", six are too few and sixteen too many. Digits are read one by one, 40 after the plus
// as "patru zero".
TEST(RomanianReaders, TelephoneNumbers)
{
    // Separators leave no trace in the words: spaces, full stops, hyphens and a bracketed prefix
    // give the same digits. They must stand between digits, though, so one left at the end refuses
    // the text, and so do " - " and an extension.
    expect_cases(ro_telephone_words, {{"0721 123 456", "zero șapte doi unu unu doi trei patru cinci șase"},
                                      {"(021) 312-3456", "zero doi unu trei unu doi trei patru cinci șase"},
                                      {"+40 721 123 456", "plus patru zero șapte doi unu unu doi trei patru cinci șase"},
                                      {"0721.123.456", "zero șapte doi unu unu doi trei patru cinci șase"},
                                      {"072112", std::nullopt},
                                      {"0721123456789012", std::nullopt},
                                      {"0721123", "zero șapte doi unu unu doi trei"},
                                      {"0721 123 456 ", std::nullopt},
                                      {"0721 - 123 456", std::nullopt},
                                      {"+40 721 123 456.", std::nullopt},
                                      {"+40 721 123 456 ", std::nullopt},
                                      {"123 4567", std::nullopt},
                                      {"((( 0721123", std::nullopt},
                                      {"0721 123 456 int. 5", std::nullopt},
                                      {"+", std::nullopt},
                                      {"", std::nullopt}});
}

// Readings as "class weight [text]" lines.
std::optional<std::string> analysis_of(std::string_view text, bool build_text)
{
    // An empty text is left off with its space, so the same helper shows readings built with and
    // without texts.
    Words words;
    for (const RoSpanReading& r : ro_analyse_span(text, build_text))
        words.push_back(std::to_string(r.reading_class) + " " + std::to_string(r.weight) +
                        (r.text.empty() ? "" : " " + r.text));
    return joined(words);
}

// Readings come in the order of their classes. Class 13, at weight 100000000, has no text even
// when texts are asked for, and is missing where the text holds a space: "a b" therefore has no
// reading at all. Matching is exact in case, so "n." is "numărul" while "N." has class 13 alone.
TEST(RomanianAnalysis, FamiliesInOrderWithTheirWeights)
{
    const Reader with_text = [](std::string_view text) { return analysis_of(text, true); };
    expect_cases(with_text, {{"Dr.", "0 1010000 name: \"doctor\" | 13 100000000"},
                             {"etc.", "0 1010000 name: \"și\u00A0așa\u00A0mai\u00A0departe\" | 13 100000000"},
                             {"n.", "0 1010000 name: \"numărul\" | 13 100000000"},
                             {"N.", "13 100000000"},
                             {"al 5-lea", "11 1100000 name: \"al\u00A0cincilea\""},
                             {"a 5-a", "11 1100000 name: \"a\u00A0cincea\""},
                             {"al 5-a", std::nullopt},
                             {"a 5-lea", std::nullopt},
                             {"5-ul", "13 100000000"},
                             {"1-ul", "11 1100000 name: \"primul\" | 13 100000000"},
                             {"al 1-lea", std::nullopt},
                             {"05-lea", "13 100000000"},
                             {"½", "10 1090000 name: \"o\u00A0jumătate\" | 13 100000000"},
                             {"a b", std::nullopt}});
    // The same readings in the same order without texts.
    for (const std::string_view text : {"Dr.", "5 lei - 10 lei", "al 5-lea", "7:30 pm", "12.05.2023", "1 - 2 kg"}) {
        // Index k must mean the same reading in both runs, since a candidate is proposed first and
        // its text is found later by number. A rule that added or dropped a reading depending on
        // build_text would shift the later ones.
        const auto with = ro_analyse_span(text, true);
        const auto without = ro_analyse_span(text, false);
        ASSERT_EQ(with.size(), without.size()) << text;
        for (std::size_t k = 0; k < with.size(); ++k) {
            EXPECT_EQ(with[k].weight, without[k].weight) << text << " " << k;
            EXPECT_EQ(with[k].reading_class, without[k].reading_class) << text << " " << k;
            EXPECT_TRUE(without[k].text.empty()) << text << " " << k;
        }
    }
}

TEST(RomanianAnalysis, MoneyRangesAreThreeTokens)
{
    // The text below is meant to sit inside an enclosing "tokens { ... }", so it closes the first
    // token and opens two more but lacks the outermost braces. The reading is looked up by class
    // because the span may have others.
    const auto readings = ro_analyse_span("5 lei - 10 lei", true);
    const auto range = std::find_if(readings.begin(), readings.end(),
                                    [](const RoSpanReading& r) { return r.reading_class == class_money_range; });
    ASSERT_NE(range, readings.end());
    EXPECT_EQ(range->weight, 1065000);
    EXPECT_EQ(range->text, "name: \"cinci\u00A0lei\" } tokens { name: \"până\u00A0la\" } tokens { name: "
                           "\"zece\u00A0lei\"");
}

// Each candidate the tagger proposes for a span carries, beside its reading
// class, its number among the span's candidates, counted from 0 in the
// order they come: the render finds the reading again by that number.
TEST(RomanianTagger, NumbersTheCandidatesOfASpan)
{
    for (const std::string_view text : {"Maria", "LX", "0212345", "021234", "123", "0", "00", "12:15", "00:00",
                                        "12:00", "12:07", "24:30", "24:00", "5 lei", "5$", "5lei", "5kg", "7:30 pm"}) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        ro_tagger().propose(chars, 0, out);
        std::vector<std::int32_t> numbers;
        // Shorter spans are proposed from the same start and have numberings of their own, so the
        // loop keeps the candidates that reach the end of the text. The rank combines class and
        // number; its remainder by class_rank_step is the number.
        for (const SpanCandidate& c : out)
            if (c.end == chars.size())
                numbers.push_back(c.rank % class_rank_step);
        // Without this the loop below would pass on a text that has no candidate.
        ASSERT_FALSE(numbers.empty()) << text;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<std::int32_t>(i)) << text << " candidate " << i;
    }
}

TEST(RomanianTagger, SpansStartAtWordBoundariesAndStopWhereTheRulesSay)
{
    // Collects the end positions, in code points, of the candidates that start at pos. The set is
    // sorted, so *rbegin() is the farthest end; it must not be read when the set is empty, hence
    // the texts used that way below have a candidate.
    const auto ends_at = [](std::string_view text, std::size_t pos) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        ro_tagger().propose(chars, pos, out);
        std::set<std::uint32_t> ends;
        for (const SpanCandidate& c : out)
            ends.insert(c.end);
        return ends;
    };
    // Position 3 lies inside a word, between "c" and "1", so nothing may start there. Behind an
    // opening bracket a span may start, and the bracket may start one itself.
    EXPECT_TRUE(ends_at("abc123", 3).empty());
    EXPECT_FALSE(ends_at("(123)", 1).empty());
    EXPECT_FALSE(ends_at("(123)", 0).empty());
    // A number's span holds a second word only after "kilometri", "grade"
    // or "metri".
    EXPECT_EQ(*ends_at("5 grade celsius", 0).rbegin(), 15u);
    EXPECT_EQ(*ends_at("5 metri cubi", 0).rbegin(), 12u);
    // The end at 4 is that of "5 km": the abbreviation does not let "cubi" in, as "metri" does
    // above, where the end is at 12.
    EXPECT_EQ(*ends_at("5 km cubi", 0).rbegin(), 4u);
    EXPECT_EQ(*ends_at("10:30am xyz", 0).rbegin(), 7u);
    // A span that holds whitespace is at most ro_longest_spaced_span long.
    std::string groups;
    // Makes 300 code points of short numbers, a text with spaces throughout.
    for (int i = 0; i < 100; ++i)
        groups += "12 ";
    EXPECT_LE(*ends_at(groups, 0).rbegin(), ro_longest_spaced_span);
    // So is a span of symbols alone.
    EXPECT_LE(*ends_at(std::string(300, '-'), 0).rbegin(), ro_longest_spaced_span);
    // Seventy letters and the eight characters of "@mail.ro" make 78: a span without whitespace is
    // followed to the end of the address.
    EXPECT_EQ(*ends_at(std::string(70, 'x') + "@mail.ro", 0).rbegin(), 78u);
}

// The walk that stops where no reader can read a longer span proposes what
// the full walk proposes, at every position of the text.
void expect_early_stop_changes_nothing(const std::u32string& chars)
{
    // The constructor's flag turns the early stop on. Every start is tried with both taggers, and
    // end, weight and rank are compared in the order proposed, so a candidate that merely moves
    // within the list fails as well.
    const RoTagger full(false);
    const RoTagger early(true);
    const auto key = [](const SpanCandidate& c) { return std::make_tuple(c.end, c.weight, c.rank); };
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> a;
        std::vector<SpanCandidate> b;
        full.propose(chars, pos, a);
        early.propose(chars, pos, b);
        std::vector<std::tuple<std::uint32_t, std::int64_t, std::int32_t>> ka;
        std::vector<std::tuple<std::uint32_t, std::int64_t, std::int32_t>> kb;
        std::transform(a.begin(), a.end(), std::back_inserter(ka), key);
        std::transform(b.begin(), b.end(), std::back_inserter(kb), key);
        // A failed ASSERT returns from this helper alone, not from the test, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop at the first text that differs. The message
        // gives that text and the start.
        ASSERT_EQ(ka, kb) << to_utf8(chars) << " at " << pos;
    }
}

std::u32string random_text(std::mt19937& random, const std::u32string& alphabet, std::size_t shortest,
                           std::size_t longest)
{
    // The length may be either bound, and characters are drawn by index, so one that is repeated
    // in the alphabet comes up more often. The alphabet must not be empty, as size() - 1 would
    // wrap round. The engine is taken by reference so that successive calls give different texts.
    std::u32string chars;
    const auto length = std::uniform_int_distribution<std::size_t>(shortest, longest)(random);
    for (std::size_t i = 0; i < length; ++i)
        chars.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
    return chars;
}

TEST(RomanianTagger, StoppingEarlyChangesNoCandidate)
{
    // Mostly digits and spaces, where the early stop applies, and the signs
    // and letters that make other readings.
    const std::u32string digit_heavy = U"0123456789123456789   -";
    // The extra zeros and spaces are deliberate weights: a zero is drawn four times as often as
    // another digit, a space three times.
    const std::u32string mixed = U"0123456789000   ()-.,;!?:/+leikgmăpaIVX$€";
    // A fixed seed repeats the same texts from run to run, so a failure can be reproduced. The
    // distributions may turn the same seed into other texts under another standard library.
    std::mt19937 random(68);
    for (int text = 0; text < 800; ++text)
        ASSERT_NO_FATAL_FAILURE(
            expect_early_stop_changes_nothing(random_text(random, text % 2 == 0 ? digit_heavy : mixed, 1, 90)));
}

// A long span of digits and marks alone is read as written, but for a
// decimal's digits, a telephone number's separators or a sign that opens a
// reading; each shape of a long paragraph, and random ones around the
// longest readings.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongSpansWithoutLetters)
{
    // Each piece is repeated until the text has at least 120 code points, then tried bare, behind
    // "0," so that it can continue a decimal, and behind "+", which can open a telephone number.
    for (std::u32string_view piece : {U"-1", U"1.1", U"1/1", U"1,1", U"0-", U"1"}) {
        std::u32string chars;
        while (chars.size() < 120)
            chars += piece;
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"0," + chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"+" + chars));
    }
    // The latest point a decimal's digits may follow.
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"-999.999.999.999," + std::u32string(60, U'5')));
    // Three alphabets take turns by text % 3, a hundred texts each, with lengths of 40 to 80.
    // Doubled brackets, hyphens and full stops make telephone separators frequent, and the surplus
    // zeros do the same for decimals and grouped numbers.
    const std::u32string telephone = U"0123456789(()--..";
    const std::u32string decimal = U"0123456789000000.,-−";
    const std::u32string marks = U"0123456789-–−./,:()@%½a ";
    std::mt19937 random(186);
    for (int text = 0; text < 300; ++text)
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(
            random_text(random, text % 3 == 0 ? telephone : text % 3 == 1 ? decimal : marks, 40, 80)));
}

// A long span of letters and marks without a digit is read as written, but
// for a web address or a domain name past its first full stop; each shape of
// a long paragraph, and random ones around the longest domain label.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongSpansWithoutDigits)
{
    for (std::u32string_view piece : {U"a.b", U"ab.", U"a-b.", U"ă.Ș", U"a/b.", U"a-b", U"a/b", U"a:b"}) {
        std::u32string chars;
        while (chars.size() < 150)
            chars += piece;
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"www." + chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"http://" + chars));
    }
    // A domain's last label as long as DNS allows.
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"a." + std::u32string(70, U'b')));
    // This alphabet has no digit, so the texts stay with the shapes of this test. Their lengths
    // begin at 60, just short of the 63 characters a DNS label may have, and run past it.
    const std::u32string letters = U"abcroImăș.-/_:@½ ";
    std::mt19937 random(253);
    for (int text = 0; text < 200; ++text)
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(random_text(random, letters, 60, 100)));
}

// The runs of ASCII digits in a text.
std::size_t digit_runs(std::string_view text)
{
    // A run is counted at its first digit, one with no digit before it: "1.23-4" has three. The
    // test for i == 0 comes first so that text[i - 1] is not read before the start. The casts keep
    // UTF-8 bytes above 127 from turning negative.
    std::size_t runs = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        runs += is_ascii_digit(static_cast<unsigned char>(text[i])) && (i == 0 || !is_ascii_digit(static_cast<unsigned char>(text[i - 1])));
    return runs;
}

// A span without whitespace or "@" is not read past as many runs of digits
// as a reading holds: the longest forms must still be read, and fit.
TEST(RomanianReaders, ReadTheirLongestUnspacedFormsWithinTheirBounds)
{
    // Just the class is looked at, so the analysis runs without building texts.
    const auto has_class = [](std::string_view text, RoReadingClass reading_class) {
        const auto readings = ro_analyse_span(text, false);
        return std::any_of(readings.begin(), readings.end(),
                           [&](const RoSpanReading& r) { return r.reading_class == reading_class; });
    };
    // Two ranges of two amounts, each amount four groups of three digits, make 4 times 4 = 16
    // runs. The EXPECT_EQ below ties ro_most_read_digit_runs to exactly that, so lowering the
    // bound would cut this reading off and raising it fails here too.
    const std::string_view money_range =
        "999.999.999.999-999.999.999.999lei-999.999.999.999-999.999.999.999lei";
    EXPECT_TRUE(has_class(money_range, class_money_range));
    EXPECT_EQ(digit_runs(money_range), ro_most_read_digit_runs);
    // Fifteen digits, each a run of its own because of the hyphens: the densest telephone number
    // comes close to the bound of 16 without passing it.
    const std::string_view telephone = "+1-2-3-4-5-6-7-8-9-0-1-2-3-4-5";
    EXPECT_TRUE(has_class(telephone, class_telephone));
    EXPECT_LE(digit_runs(telephone), ro_most_read_digit_runs);
    for (std::string_view reading : {"999.999.999.999-999.999.999.999%", "999.999.999.999-999.999.999.999km",
                                     "999.999.999.999,50lei/h", "2020-12-31", "1.2.3.4.5", "v1.2.3.4.5"}) {
        // An unspaced text has its class 13 reading even when no rule applies, as "5-ul" does
        // above, so one reading proves nothing. A second one must exist, or a split into number
        // and unit, which the analysis does not list.
        EXPECT_GT(ro_analyse_span(reading, false).size() + (ro_split_measure(reading) ? 1 : 0), 1u) << reading;
        EXPECT_LE(digit_runs(reading), ro_most_read_digit_runs) << reading;
    }
}

// A long span of letters or signs and more runs of digits than any reading
// holds is read as written, but for a web or e-mail address or a domain
// name past its first full stop; each shape of a long paragraph, the
// longest readings with more after them, and random texts.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongSpansWithDigitsAndMore)
{
    for (std::u32string_view piece : {U"v1.2.", U"a1.b1", U"a1.b1.", U"1a.", U"1.a", U"a.1", U"1%", U"$1", U"a1"}) {
        std::u32string chars;
        while (chars.size() < 150)
            chars += piece;
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"www." + chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"x@" + chars));
    }
    // The money range of sixteen runs with "-1" behind it has seventeen: the stop must come after
    // the full reading at "lei", not before it.
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(
        U"999.999.999.999-999.999.999.999lei-999.999.999.999-999.999.999.999lei-1"));
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"+1-2-3-4-5-6-7-8-9-0-1-2-3-4-5-6-7"));
    // Nineteen runs of digits, more than the bound, but all in the first label of a domain name,
    // which must still be read at ".com".
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6q7r8s9.com"));
    const std::u32string alphabet = U"0123456789ablei.,-/%$:@ ";
    std::mt19937 random(186);
    for (int text = 0; text < 200; ++text)
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(random_text(random, alphabet, 60, 110)));
}

// A long span with an "@" is read as written once its host can be no
// e-mail address's (letters and digits with one full stop): each shape of a
// long paragraph, a long address, and random texts.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongSpansWithAnAt)
{
    // The pieces break the host in different ways: a second full stop, a second "@", or nothing
    // before the first one.
    for (std::u32string_view piece : {U"x@1.", U"a@b.", U"@a", U"a.b@", U"1@", U"a@b.c", U"a@@"}) {
        std::u32string chars;
        while (chars.size() < 120)
            chars += piece;
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"www." + chars));
    }
    // The local part grows to 60 characters, "@" makes 61, and thirty times "c2" brings the whole
    // to 121. With ".ro" behind it this is a long address with one full stop in its host; with
    // ".ro.x" the host has two, and the stop may apply.
    std::u32string address;
    while (address.size() < 60)
        address += U"a.1-b_";
    address += U"@";
    while (address.size() < 120)
        address += U"c2";
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(address + U".ro"));
    ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(address + U".ro.x"));
    // "@" and the full stop stand twice among the twelve characters, so each is drawn one time in
    // six and most texts have several.
    const std::u32string alphabet = U"01ab@@..-_/ ";
    std::mt19937 random(92);
    for (int text = 0; text < 200; ++text)
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(random_text(random, alphabet, 40, 90)));
}

// A long span led by a web address's prefix is followed as it grows, and
// read as a web address while its host's labels, its port and its path's
// segments are spelt; each shape of a long paragraph, and random texts.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongWebAddresses)
{
    for (std::u32string_view piece : {U"www.", U"http://a.", U"a1.", U"ab/", U"a:1/", U"ftp://", U"a.b/c", U"1/"}) {
        std::u32string chars;
        while (chars.size() < 150)
            chars += piece;
        for (std::u32string_view prefix : {U"", U"www.", U"http://", U"https://", U"ftp://", U"http://a:80/"})
            ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(std::u32string(prefix) + chars));
    }
    const std::u32string alphabet = U"0123ab..//::-@ă";
    std::mt19937 random(302);
    // The three prefixes share the 300 texts equally. A random text would hardly ever begin with
    // one of them, and without it the following of web addresses would go untested.
    for (int text = 0; text < 300; ++text) {
        const std::u32string prefix = text % 3 == 0 ? U"www." : text % 3 == 1 ? U"http://" : U"ftp://";
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(prefix + random_text(random, alphabet, 5, 100)));
    }
}

// A span is read by the readers while it holds one vulgar fraction at most:
// each shape of a long paragraph, the readings of one, and random texts.
TEST(RomanianTagger, StoppingEarlyChangesNoCandidateOfLongSpansWithVulgarFractions)
{
    // Each repeat adds another fraction, so from the second piece on the span holds more than one.
    for (std::u32string_view piece : {U"½.", U"½-", U"1½", U"¾a", U"a⅓."}) {
        std::u32string chars;
        while (chars.size() < 120)
            chars += piece;
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(chars));
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(U"www." + chars));
    }
    // These put the second fraction right behind a complete reading with one, such as "2½kg",
    // where stopping one character too early would lose a candidate.
    for (std::u32string_view reading : {U"2½kg½", U"-999.999.999.999½½", U"½kg.½", U"⅞½"})
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(std::u32string(reading)));
    // Three of the twelve characters are fractions, so all but the shortest texts are likely to
    // hold several.
    const std::u32string alphabet = U"12½¼⅓kgh.-/ ";
    std::mt19937 random(41);
    for (int text = 0; text < 200; ++text)
        ASSERT_NO_FATAL_FAILURE(expect_early_stop_changes_nothing(random_text(random, alphabet, 10, 90)));
}

// The ends of one start in a long paragraph of each shape that the readers
// are asked about: a domain label's length and a few pieces, not the
// paragraph's every end (a web address's reader is followed as it grows).
TEST(RomanianTagger, AsksTheReadersAboutFewEndsOfALongUnspacedSpan)
{
    for (std::u32string_view piece :
         {U"v1.2.", U"a1.b1", U"a1.b1.", U"1a.", U"1.a", U"a.1", U"1%", U"$1", U"x@1.", U"a@b.", U"½.", U"www.",
          U"http://a."}) {
        // The span object is fed one character at a time and keeps its state between them, so a
        // new one is needed for each piece. After each add it is asked about the span that ends
        // there, and the ends it does not leave to the web address reader are counted.
        RoUnspacedSpan span;
        std::size_t asked = 0;
        for (int repeat = 0; repeat < 2000; ++repeat)
            for (const char32_t c : piece) {
                span.add(c);
                asked += span.read_as_a_web_address_only() ? 0 : 1;
            }
        // The bound does not depend on the number of repeats: "v1.2." makes 10000 ends, of which
        // at most longest_domain_label + 12 may be asked about. Asking at each end would have the
        // readers go over an ever longer span each time.
        EXPECT_LE(asked, longest_domain_label + 2 * piece.size() + 2) << to_utf8(piece);
    }
}

// What the tagger writes for the candidates that span the whole text: the
// readings a speaker may give it, each once (several rules may read alike),
// in no order of rank or weight, which are the tagger's to tune.
TEST(RomanianTagger, WritesTheReadingsOfItsCandidates)
{
    // render fills in the text of a candidate that propose has left as a span with a number, so
    // the candidates are taken by non-const reference. The set drops equal texts and sorts the
    // rest by their bytes.
    const Reader readings = [](std::string_view text) -> std::optional<std::string> {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> out;
        ro_tagger().propose(chars, 0, out);
        std::set<std::string> written;
        for (SpanCandidate& c : out)
            if (c.end == chars.size()) {
                ro_tagger().render(chars, 0, c);
                written.insert(c.text);
            }
        return joined(Words(written.begin(), written.end()));
    };
    // A reading as the tagger writes it: its words joined by no-break spaces.
    const auto name = [](std::string words) {
        // The no-break space is two bytes in UTF-8, so the pieces are strings and not single
        // characters. Going byte by byte is sound, as no byte of a longer character equals a
        // space.
        std::string out;
        for (char c : words)
            out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
        return "name: \"" + out + "\"";
    };
    // Joins with the same bar as joined but does not sort, so the texts passed must already stand
    // in byte order: "doisprezece" before "douăsprezece", and "jumătate" before "treizeci".
    const auto either = [](std::initializer_list<std::string> texts) {
        std::string out;
        for (const std::string& t : texts)
            out += (out.empty() ? "" : " | ") + t;
        return out;
    };
    // Texts without a space, such as "5lei" and "9:07", keep their written form beside the spoken
    // one; "1 kg" and "7:30 pm" have spoken forms alone. The written form is normalised too: the
    // cedilla of "Ştefan" comes out as a comma below.
    expect_cases(readings,
                 {{"Ştefan", name("Ștefan")},
                  {"0212345", either({name("0212345"), name("zero doi unu doi trei patru cinci")})},
                  {"7:30 pm", either({name("șapte și jumătate după-amiaza"), name("șapte și jumătate seara"),
                                      name("șapte și treizeci de minute după-amiaza"),
                                      name("șapte și treizeci de minute seara")})},
                  {"12:15", either({name("12:15"), name("doisprezece la cincisprezece"),
                                    name("douăsprezece și cincisprezece"),
                                    name("douăsprezece și cincisprezece de minute"),
                                    name("douăsprezece și un sfert")})},
                  {"5lei", either({name("5lei"), name("cinci lei")})},
                  {"1 kg", name("un kilogram")},
                  {"9:07", either({name("9:07"), name("nouă și șapte minute")})}});
}

TEST(RomanianTagger, PunctuationRunsOfTheListedCharacters)
{
    // A run is offered at each of its lengths, so "!!" gives the ends 1 and 2. "$" is not among
    // the listed characters: it ends the run, and nothing starts at position 2.
    const Tagger& matcher = *ro_language().span_matcher();
    const CodePoints chars = to_code_points("!!$");
    std::vector<SpanCandidate> out;
    matcher.propose(chars, 0, out);
    std::set<std::uint32_t> ends;
    for (const SpanCandidate& c : out)
        ends.insert(c.end);
    EXPECT_EQ(ends, (std::set<std::uint32_t>{1, 2}));
    // Emptied so that the check below sees the candidates of the second call alone.
    out.clear();
    matcher.propose(chars, 2, out);
    EXPECT_TRUE(out.empty());
    // Exact counts: adding a character or a context word to the tables means changing these
    // numbers.
    EXPECT_EQ(ro_punctuation_chars().size(), 42u);
    EXPECT_EQ(ro_context_words().size(), 38u);
}

} // namespace
} // namespace tavro::normaliser::ro
