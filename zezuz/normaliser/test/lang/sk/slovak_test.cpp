// The Slovak readers one by one: the number words, each class's list of
// readings (the same in both reading modes), the candidate numbering and
// the writer. Whole spans, their classes and weights are in the golden
// tables (readers.tsv, sentences.tsv).

#include "lang/common/embedded_table.h"
#include "lang/common/reading_sink.h"
#include "lang/sk/address_run.h"
#include "lang/sk/cascade.h"
#include "lang/sk/classes.h"
#include "lang/sk/embedded_tables.h"
#include "lang/sk/sk_language.h"
#include "lang/sk/tables.h"
#include "lang/sk/number.h"
#include "lang/sk/unnumbered_span.h"
#include "registry.h"
#include "text_scratch.h"
#include "text/split.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>

namespace tavro::normaliser::sk {
namespace {

using testing::expect_cases;
using testing::Reader;

// The texts of a list, joined by " | "; none for an empty list.
Reader first_of(Alternatives (*list)(std::string_view))
{
    return [list](std::string_view text) -> std::optional<std::string> {
        const Alternatives readings = list(text);
        if (readings.empty())
            return std::nullopt;
        std::string out;
        for (const Alternative& a : readings)
            out += (out.empty() ? "" : " | ") + a.text;
        return out;
    };
}

TEST(SlovakLanguage, IsOneObjectWithProfileTwoAndOneTagger)
{
    testing::expect_language_row(
        sk_language, {.code = "sk", .profile = 2, .taggers = 1, .span_matcher = true, .word_separator = " "});
}

TEST(SlovakNumberWords, SpellPlainGroupedSignedAndDigitByDigit)
{
    expect_cases(sk_number_words, {{"0", "nula"},
                                   {"00", std::nullopt},
                                   {"007", std::nullopt},
                                   {"105", "sto päť"},
                                   {"999", "deväťsto deväťdesiatdeväť"},
                                   {"1000", "tisíc"},
                                   {"1001", "tisíc jeden"},
                                   {"2500", "dvetisíc päťsto"},
                                   {"20000", "dvadsaťtisíc"},
                                   {"21000", "dvadsaťjeden tisíc"},
                                   {"100000", "sto tisíc"},
                                   {"101000", "sto jeden tisíc"},
                                   {"2000000", "dva milióny"},
                                   {"2000000000", "dve miliardy"},
                                   {"500000001", "päťsto miliónov jeden"},
                                   {"5000000001", "päť miliárd jeden"},
                                   {"1234567", "jeden milión dvesto tridsaťštyri tisíc päťsto šesťdesiatsedem"},
                                   {"999999999999", "deväťsto deväťdesiatdeväť miliárd deväťsto deväťdesiatdeväť "
                                                    "miliónov deväťsto deväťdesiatdeväť tisíc deväťsto "
                                                    "deväťdesiatdeväť"},
                                   {"1000000000000", std::nullopt},
                                   {"", std::nullopt},
                                   {"+5", std::nullopt}});
    expect_cases(sk_cardinal_words, {{"007", "sedem"},
                                     {"-0012", "mínus dvanásť"},
                                     {"00", std::nullopt},
                                     {"-5", "mínus päť"},
                                     {"\u22125", "mínus päť"},
                                     {"--5", std::nullopt},
                                     {"-", std::nullopt},
                                     {"1 000", "tisíc"},
                                     {"1.000", "tisíc"},
                                     {"1\u202F000", "tisíc"},
                                     {"1 000.000", "jeden milión"},
                                     {"1,000", std::nullopt},
                                     {"10 00", std::nullopt},
                                     {"1000 000", std::nullopt},
                                     {"1 000 ", std::nullopt},
                                     {"0 500", std::nullopt}});
    expect_cases(sk_digit_words, {{"007", "nula nula sedem"}, {"112", "jeden jeden dva"}, {"", std::nullopt}});
}

TEST(SlovakReaders, WhitelistRulesInOrder)
{
    expect_cases(first_of(sk_whitelist_alternatives), {{"pani", "pani"},
                                                       {"Pani", std::nullopt},
                                                       {"t. j.", "to jest"},
                                                       {"t. j", std::nullopt},
                                                       {"č. 7", "číslo sedem"},
                                                       {"č.", "číslo"},
                                                       {"§5", "paragraf päť"},
                                                       {"§   ", std::nullopt},
                                                       {"A4B5", std::nullopt},
                                                       {"4a", std::nullopt},
                                                       {"05G", std::nullopt},
                                                       {"a-b-c-1", std::nullopt},
                                                       {"x^2", "x na druhú"},
                                                       {"10^6", "desať na šesť"},
                                                       {"5^3", "päť na tretiu"},
                                                       {"²", std::nullopt}});
}

TEST(SlovakReaders, DateFormsInOrder)
{
    expect_cases(first_of(sk_date_alternatives), {{"5. mája", "piateho mája"},
                                                  {"5. máj", "piateho máj"},
                                                  {"5. mája 2020 roku", "piateho mája dvetisíc dvadsať"},
                                                  {"32. mája 2020", std::nullopt},
                                                  {"5. Mája 2020", std::nullopt},
                                                  {"5. mája roku", std::nullopt},
                                                  {"5.3.202", std::nullopt},
                                                  {"5.3.202.", "piateho marca dvesto dva"},
                                                  {"5.13.2020", std::nullopt},
                                                  {"5/3/2020", "piateho marca dvetisíc dvadsať"},
                                                  {"1990 - 2000", std::nullopt},
                                                  {"1990–2000", "tisíc deväťsto deväťdesiat až dvetisíc"},
                                                  {"1985-te", std::nullopt},
                                                  {"80s", "osemdesiate roky"},
                                                  {"1980-roky", "desaťročie od roku tisíc deväťsto osemdesiat"}});
    expect_cases(sk_iso_date_token_text,
                 {{"2023-02-31", "date { year: \"dvetisíc dvadsaťtri\" month: \"februára\" day: \"tridsiateho prvého\" }"},
                  {"2023-13-01", std::nullopt},
                  {"2023-00-10", std::nullopt},
                  {"2023-01-32", std::nullopt},
                  {"0999-01-01", std::nullopt},
                  {"2023-1-15", std::nullopt},
                  {"2023-01-15T10", std::nullopt}});
}

TEST(SlovakReaders, TimesAndTheirRanges)
{
    expect_cases(sk_time_reading, {{"1:05", "jedna hodina päť minút"},
                                   {"07:05", "sedem hodín päť minút"},
                                   {"1:01:01", "jedna hodina jedna minúta jedna sekunda"},
                                   {"24:00", std::nullopt},
                                   {"10:60", std::nullopt},
                                   {"9:5", std::nullopt},
                                   {"100:00", std::nullopt},
                                   {"10:30:60", std::nullopt},
                                   {"10:30:", std::nullopt},
                                   {"1:02:03:04", std::nullopt},
                                   {"10", std::nullopt},
                                   {":30", std::nullopt},
                                   {"10:30 utc", std::nullopt}});
    expect_cases(first_of(sk_time_alternatives),
                 {{"10:00 – 12:00", "desať hodín až dvanásť hodín"}, {"10:00—12:00", std::nullopt}});
}

TEST(SlovakReaders, MoneyDirectReadingAndReadings)
{
    const auto money = [](std::string_view text) { return sk_money_alternative(text, 0); };
    expect_cases(money, {{"5 €", "päť eur"},
                         {"€5", "päť eur"},
                         {"€ 5", "päť eur"},
                         {"5 euro", "päť eur"},
                         {"-5 €", "mínus päť eur"},
                         {"5 CA$", "päť kanadských dolárov"},
                         {"5 € a 3 $", std::nullopt},
                         {"1 MXN", "jedno mexické peso"},
                         {"2 mil. €", "dva milióny eur"},
                         {"5 €/month", "päť eur za mesiac"},
                         {"€", std::nullopt},
                         {"5", std::nullopt}});
    EXPECT_EQ(sk_money_alternative("0,50 €", 1), "päťdesiat centov");
    EXPECT_EQ(sk_money_alternative("0,50 €", 2), std::nullopt);
    EXPECT_TRUE(sk_money_readings("5 €", 0).empty());
}

TEST(SlovakReaders, OrdinalsRomanNumeralsAndTelephones)
{
    expect_cases(sk_ordinal_words, {{"1.", "prvý"},
                                    {"20.", "dvadsiaty"},
                                    {"0.", "nultý"},
                                    {"101.", std::nullopt},
                                    {"2000.", std::nullopt},
                                    {"00.", std::nullopt},
                                    {"05.", std::nullopt},
                                    {".", std::nullopt},
                                    {"5", std::nullopt},
                                    {"2-ho", "druhého"},
                                    {"2-HO", std::nullopt},
                                    {"1950-te", "tisíc deväťsto päťdesiate"},
                                    {"1960-te", std::nullopt}});
    expect_cases(sk_roman_words, {{"Karol IV", "Karol štvrtý"},
                                  {"karol IV.", std::nullopt},
                                  {"Karol iv.", std::nullopt},
                                  {"Karol IIII.", std::nullopt},
                                  {"Karol XXII.", std::nullopt},
                                  {"XXI. st.", "dvadsiate prvé st."},
                                  // "storočí" is the locative, so the ordinal is too.
                                  {"XXI storočí", "dvadsiatom prvom storočí"},
                                  {"XX. Storočie", std::nullopt},
                                  {"MIX", "M I X"}});
    expect_cases(sk_telephone_words, {{"0905 123 45", std::nullopt},
                                      {"0905 123 4567", std::nullopt},
                                      {"0905-123-456", "nula deväť nula päť jeden dva tri štyri päť šesť"},
                                      {"0905.123.456", std::nullopt},
                                      {" 0905 123 456", std::nullopt},
                                      {"+1234567", "plus jeden dva tri štyri päť šesť sedem"},
                                      {"+123456", std::nullopt},
                                      {"+", std::nullopt},
                                      {"+421 905 123 456 789 0", std::nullopt},
                                      {"+421 (0) 905", "plus štyri dva jeden nula deväť nula päť"},
                                      {"2 000 000 000", std::nullopt}});
}

TEST(SlovakReaders, MeasuresFractionsAndDecimals)
{
    const auto reading = [](bool per_one) {
        return [per_one](std::string_view text) { return sk_measure_reading(text, per_one); };
    };
    expect_cases(reading(false), {{"5 mg", "päť miligramov"},
                                  {"5 ℃", "päť stupňov Celzia"},
                                  {"1 kg", "jeden kilogram"},
                                  {"kg", std::nullopt},
                                  {"5", std::nullopt},
                                  {"5 xy", std::nullopt},
                                  {"", std::nullopt}});
    expect_cases(reading(true), {{"1 kg", "jedného kilogramu"}, {"1 t", "jednej tony"}, {"2 kg", "dva kilogramy"}});
    expect_cases(first_of(sk_measure_alternatives), {{"%", "percento"},
                                                     {"%%", std::nullopt},
                                                     {"okolo", std::nullopt},
                                                     {"okolo5 km", "okolo päť kilometrov"},
                                                     {"Okolo 1 kg", "okolo jedného kilogramu"},
                                                     {"- 5 km", "mínus päť kilometrov"},
                                                     {"5,5-10 km", "päť celých päť desatín až desať kilometrov"},
                                                     {"-5-10 km", "mínus päť až desať kilometrov"}});
    expect_cases(sk_fraction_words, {{"11/2", std::nullopt},
                                     {"0 ½", std::nullopt},
                                     {"1000 ½", std::nullopt},
                                     {"+1 ½", "jedna celá jedna polovica"},
                                     {"+5 ½", std::nullopt},
                                     {"2/3", "dve tretiny"}});
    expect_cases(sk_decimal_words, {{"1,0", std::nullopt},
                                    {"1,00", std::nullopt},
                                    {"1,", std::nullopt},
                                    {",5", std::nullopt},
                                    {"01,5", std::nullopt},
                                    {"1,1234", std::nullopt},
                                    {"1,12345", std::nullopt},
                                    {"123456789,5", "sto dvadsaťtri miliónov štyristo päťdesiatšesť tisíc sedemsto "
                                                    "osemdesiatdeväť celých päť desatín"},
                                    {"1234567890,5", std::nullopt},
                                    {"1.000,5", std::nullopt},
                                    {"1mil", "jeden milión"},
                                    {"mil.", std::nullopt},
                                    {"1,5млн", "jedna celá päť desatín milióna"},
                                    {"5", std::nullopt}});
}

TEST(SlovakReaders, ElectronicReadingsInOrder)
{
    expect_cases(first_of(sk_electronic_readings),
                 {{"www.firma.test", "w w w bodka firma bodka test | www bodka firma bodka test"},
                  {"https://firma.test", "h t t p s dvojbodka lomka lomka firma bodka test"},
                  {"https://", std::nullopt},
                  {"http://x", "h t t p dvojbodka lomka lomka x"},
                  {"jan@firma.test", "jan zavináč firma bodka test"},
                  {"jan@firma", std::nullopt},
                  {"192.168.0.1", "jeden deväť dva bodka jeden šesť osem bodka nula bodka jeden"},
                  {"192.168.01.1", std::nullopt},
                  {"300.1.1.1", std::nullopt},
                  {"1.2.3", "jeden bodka dva bodka tri"},
                  {"1.000.000", std::nullopt},
                  {"24.12.2023", std::nullopt},
                  {"1.2.3.4.5", std::nullopt},
                  {"žena.test", std::nullopt},
                  {"V1.2", "verzia jeden bodka dva"},
                  {"Android 4.4", "Android štyri bodka štyri"},
                  {"a 0.5", std::nullopt},
                  {"Predaj 5.000", std::nullopt}});
}

TEST(SlovakReaders, NumericReadingsInOrder)
{
    expect_cases(first_of(sk_numeric_readings), {{"0012", "dvanásť"},
                                                 {"", std::nullopt},
                                                 {"~5", "približne päť"},
                                                 {"±0,5", std::nullopt},
                                                 {"5 - 10", "päť až desať"},
                                                 {"5  -10", std::nullopt},
                                                 {"-1:2", std::nullopt},
                                                 {"1, 2,3", "jeden, dva, tri"},
                                                 {"1,,2", std::nullopt},
                                                 {"5-ka", std::nullopt},
                                                 {"1-2-3", std::nullopt},
                                                 {"4A", "štyri A"},
                                                 {"A4", std::nullopt},
                                                 {"10 km", std::nullopt},
                                                 {"-5-10", "mínus päť až desať"}});
}

// Proposing builds each list with empty texts; writing builds the same list
// with words: the same length, order and weights.
TEST(SlovakReaders, ListsAreTheSameWhileProposing)
{
    using List = std::function<Alternatives(std::string_view)>;
    const std::vector<std::pair<List, std::string_view>> lists{
        {sk_whitelist_alternatives, "atď."},     {sk_whitelist_alternatives, "COVID-19"},
        {sk_date_alternatives, "5. mája 2020"},  {sk_date_alternatives, "80. roky"},
        {sk_time_alternatives, "10:00-12:00"},   {sk_electronic_readings, "www.firma.test"},
        {sk_measure_alternatives, "5-10 km"},   {sk_numeric_readings, "-5-10"},
        {sk_numeric_readings, "1,2,3"},          {[](std::string_view t) { return sk_money_readings(t, sk_currency_mask(t)); }, "0,50 €"},
        {[](std::string_view t) { return sk_money_readings(t, sk_currency_mask(t)); }, "5 € – 10 €"},
    };
    for (const auto& [list, text] : lists) {
        const Alternatives written = list(text);
        Alternatives proposed;
        {
            const ReadingModeScope proposing(true, std::nullopt, 0);
            proposed = list(text);
        }
        ASSERT_FALSE(written.empty()) << text;
        ASSERT_EQ(proposed.size(), written.size()) << text;
        for (std::size_t k = 0; k < written.size(); ++k) {
            EXPECT_EQ(proposed[k].weight, written[k].weight) << text;
            EXPECT_TRUE(proposed[k].text.empty()) << text;
            EXPECT_FALSE(written[k].text.empty()) << text;
        }
    }
}

TEST(SlovakTagger, TheSinkNumbersCandidatesBySpanAndClass)
{
    std::vector<SpanCandidate> out;
    std::vector<CacheEntry> cache;
    CandidateSink sink(2, 7, out, cache);
    sink.push(6000, 1.13);
    sink.push(6000, 1.10);
    sink.push(12000, 1.025);
    sink.push(12000, 2.26);
    sink.push(13000, 100.0);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].rank, 6000);
    EXPECT_EQ(out[1].rank, 6001);
    EXPECT_EQ(out[2].rank, 12002);
    EXPECT_EQ(out[2].weight, 1025000);
    EXPECT_EQ(out[3].weight, 2260000);
    EXPECT_EQ(out[4].weight, 100000000);
    ASSERT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache[1].variant, 1u);
    EXPECT_EQ(cache[2].variant, 0u);
    EXPECT_EQ(cache[3].variant, 1u);
    EXPECT_EQ(cache[3].start, 2u);
    EXPECT_EQ(cache[3].end, 7u);
}

TEST(SlovakTagger, TheWriterPicksTheVariantOfItsClass)
{
    EXPECT_EQ(sk_class_token_text("atď.", class_whitelist, 0), "name: \"a\u00A0tak\u00A0ďalej\"");
    EXPECT_EQ(sk_class_token_text("atď.", class_whitelist, 1), std::nullopt);
    EXPECT_EQ(sk_class_token_text("atď.", 14, 0), std::nullopt);
    EXPECT_EQ(sk_class_token_text("2023-13-01", class_iso_date, 0), std::nullopt);
    EXPECT_EQ(sk_class_token_text("a b", class_plain_word, 0), "name: \"a b\"");
    EXPECT_EQ(sk_class_token_text("0,50 €", class_money, 1), "name: \"päťdesiat\u00A0centov\"");
}

// A candidate whose entry is gone from the thread's cache keeps its empty
// text; a reader that meets the cache already borrowed fails only its own
// sentence, and the reading mode is put back.
TEST(SlovakTagger, AFaultStaysInItsSentence)
{
    {
        auto held = text_scratch<SkCandidateCache>(1);
        EXPECT_EQ(normalize_sentence(sk_language(), "Stojí 5 €."), std::nullopt);
    }
    EXPECT_FALSE(reading_mode().propose_only);
    EXPECT_EQ(normalize_sentence(sk_language(), "Stojí 5 €."), "Stojí päť eur.");
    const std::u32string chars = U"5 €";
    SpanCandidate stale{std::string(), 3, 1060000, 7000};
    { auto emptied = text_scratch<SkCandidateCache>(0); }
    sk_tagger().render(std::span<const char32_t>(chars.data(), chars.size()), 0, stale);
    EXPECT_EQ(stale.text, "");
}

// What the readers propose for a whole span, and what the tagger proposes
// for it from its first character: (rank, weight) of each candidate.
using Proposed = std::vector<std::pair<std::int32_t, std::int64_t>>;

Proposed read_whole(const std::string& text)
{
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    SpanFeatures features;
    for (const char32_t c : to_code_points(text))
        features.fold(c);
    std::vector<SpanCandidate> out;
    std::vector<CacheEntry> cache;
    CandidateSink sink(0, static_cast<std::uint32_t>(text.size()), out, cache);
    sk_propose_for_span(text, features, sink);
    Proposed proposed;
    for (const SpanCandidate& candidate : out)
        proposed.emplace_back(candidate.rank, candidate.weight);
    return proposed;
}

Proposed tagged_whole(const std::string& text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    sk_tagger().propose(chars, 0, out);
    Proposed proposed;
    for (const SpanCandidate& candidate : out)
        if (candidate.end == chars.size())
            proposed.emplace_back(candidate.rank, candidate.weight);
    return proposed;
}

// Groups of random digits apart by runs of a mark, some led by it.
std::string random_groups(std::mt19937& random, char mark, std::size_t groups, std::size_t longest_group, bool led)
{
    std::string written = led ? std::string(1, mark) : std::string();
    for (std::size_t g = 0; g < groups; ++g) {
        if (g > 0)
            written += std::string(std::uniform_int_distribution<std::size_t>(1, 2)(random), mark);
        const std::size_t digits = std::uniform_int_distribution<std::size_t>(1, longest_group)(random);
        for (std::size_t d = 0; d < digits; ++d)
            written += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    }
    return written;
}

// The tagger offers a long span of digits apart by dashes or commas without
// asking the readers: what it offers is what they read. A telephone number
// of as many groups as the bound is still read.
TEST(SlovakTagger, OffersLongRunsOfDigitsAndMarksAsTheReadersRead)
{
    const std::int32_t telephone = class_telephone * 1000;
    const Proposed read = read_whole("0-9-1-2-3-4-5-6-7-8");
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front().first, telephone);
    EXPECT_EQ(tagged_whole("0-9-1-2-3-4-5-6-7-8"), read);
    const Proposed plain_word = read_whole("x");
    ASSERT_EQ(plain_word.size(), 1u);
    ASSERT_EQ(plain_word.front().first, class_plain_word * 1000);
    std::mt19937 random(186);
    for (int text = 0; text < 300; ++text) {
        const std::size_t groups = sk_most_dashed_groups_read + 1 + std::uniform_int_distribution<std::size_t>(0, 6)(random);
        const std::string dashed = random_groups(random, '-', groups, text % 2 == 0 ? 1 : 4, text % 3 == 0);
        EXPECT_EQ(tagged_whole(dashed), read_whole(dashed)) << dashed;
        EXPECT_EQ(read_whole(dashed), plain_word) << dashed;
    }
    // The longest decimal is still read.
    const Proposed decimal = read_whole("123456789,0999");
    ASSERT_FALSE(decimal.empty());
    EXPECT_EQ(decimal.front().first, class_decimal * 1000);
    EXPECT_EQ(tagged_whole("123456789,0999"), decimal);
    for (const std::string list : {"1234567890123,1", "123456789012,12", "0000000000001,1", "0,0,0,0,0,0,0,0",
                                   "00,1,1,1,1,1,1,1", ",1,1,1,1,1,1,1,1", "1,,1,1,1,1,1,1,1"})
        EXPECT_EQ(tagged_whole(list), read_whole(list)) << list;
    // Lists of numbers, some of whose pieces read as none: empty, "00", or
    // more than twelve digits after the zeros that lead them.
    for (int text = 0; text < 400; ++text) {
        const std::size_t groups = std::uniform_int_distribution<std::size_t>(2, 12)(random);
        std::string list = random_groups(random, ',', groups, text % 4 == 0 ? 14 : 3, text % 5 == 0);
        if (text % 7 == 0)
            list = "00," + list;
        if (list.size() <= sk_longest_decimal || list.back() < '0' || list.back() > '9')
            continue;
        EXPECT_EQ(tagged_whole(list), read_whole(list)) << list;
    }
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A long span of ASCII letters, digits, full stops and brackets is offered
// as a plain word without asking the readers: their longest readings of
// such spans must fit the bound, and the addresses read at any length stay
// read.
TEST(SlovakReaders, ReadTheirLongestMarkedFormsWithinTheirBound)
{
    const std::int32_t plain_word = class_plain_word * 1000;
    const auto expect_read = [&](const std::string& text) {
        const Proposed read = read_whole(text);
        ASSERT_FALSE(read.empty()) << text;
        EXPECT_NE(read.front().first, plain_word) << text;
        EXPECT_EQ(tagged_whole(text), read) << text;
    };
    // A measure after "okolo", a date with its year's "r.", a prefix before
    // twelve digits, a grouped number; a number's letter suffix at any length.
    for (const std::string& text : std::vector<std::string>{"okolo999999999.0999km", "okolo999999999.0999mil.km",
                                                            "okolo999.999.999.999mil.km", "999999999.0999miliardy",
                                                            "31.12.999999999999r.",
                                                            "str.999999999999", "999.999.999.999",
                                                            "1.000" + repeated("a", 200)}) {
        expect_read(text);
        const std::size_t letters = text.size() - text.find_last_not_of('a') - 1;
        EXPECT_LE(text.size() - letters, sk_longest_marked_reading) << text;
    }
    for (const std::string& address : {"www." + repeated("a1.", 60) + "sk", repeated("a1.", 60) + "sk",
                                       "v" + repeated("1.", 60) + "1", repeated("9", 100) + ".2.3"})
        expect_read(address);
}

// What the tagger offers for long spans of letters, digits, full stops and
// brackets is what the readers read, addresses and versions among them.
TEST(SlovakTagger, OffersLongMarkedCodesAsTheReadersRead)
{
    static constexpr std::array<std::string_view, 11> pieces{"1", "12", "a", "b", "v", "ab", ".", ".", "(", ")", "w"};
    std::mt19937 random(4186);
    for (int text = 0; text < 400; ++text) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(sk_longest_marked_reading - 8, 160)(random);
        std::string code = text % 5 == 0 ? "www." : text % 5 == 1 ? "v" : "";
        const bool dotted_only = text % 7 == 0;
        while (code.size() < length)
            code += dotted_only ? (random() % 2 == 0 ? "." : "1")
                                : pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        if (text % 3 == 0)
            code += ".sk";
        EXPECT_EQ(tagged_whole(code), read_whole(code)) << code;
    }
}

// A long span without a digit or whitespace is proposed from the addresses
// read of it, as it grows, without asking the readers: their longest other
// readings of such spans must fit the bound, and a word before a written
// power is read at any length.
TEST(SlovakReaders, ReadTheirLongestUnnumberedFormsWithinTheirBound)
{
    std::vector<std::string> texts;
    for (const TsvRow& row : embedded_rows<tables::whitelist_tsv>())
        if (std::none_of(row[0].begin(), row[0].end(), [](char c) { return is_ascii_digit(c) || c == ' '; }))
            texts.push_back(row[0]);
    for (const TsvRow& row : sk_fraction_rows())
        if (std::none_of(row[0].begin(), row[0].end(), is_ascii_digit))
            texts.push_back("\u2212" + row[0]);
    ASSERT_GT(texts.size(), 20u);
    for (const std::string& text : texts) {
        EXPECT_LE(text.size(), sk_longest_unnumbered_reading) << text;
        const Proposed read = read_whole(text);
        ASSERT_FALSE(read.empty()) << text;
        EXPECT_NE(read.front().first, class_plain_word * 1000) << text;
        EXPECT_EQ(tagged_whole(text), read) << text;
    }
    for (const std::string& text : {repeated("a", 40) + "²", "www." + repeated("a-b.", 30) + "sk",
                                    "https://" + repeated("a/", 30) + "b", repeated("a.", 30) + "sk",
                                    repeated("a_", 30) + "@" + repeated("b.", 30) + "sk"}) {
        const Proposed read = read_whole(text);
        ASSERT_FALSE(read.empty()) << text;
        EXPECT_NE(read.front().first, class_plain_word * 1000) << text;
        EXPECT_EQ(tagged_whole(text), read) << text;
    }
}

// A span without whitespace or a comma that holds more groups of digits
// than the bound is proposed from the addresses read of it: the readings
// with the most groups of each reader fit the bound, and the addresses and
// versions read at any length stay read.
TEST(SlovakReaders, ReadTheirMostDigitGroupsWithinTheirBound)
{
    const auto digit_groups = [](const std::string& text) {
        std::size_t groups = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            groups += is_ascii_digit(text[i]) && (i == 0 || !is_ascii_digit(text[i - 1])) ? 1 : 0;
        return groups;
    };
    // The tagger's own proposal: only it finds the currency forms a span
    // holds.
    const auto expect_read = [](const std::string& text, std::int32_t reading_class) {
        const Proposed tagged = tagged_whole(text);
        ASSERT_FALSE(tagged.empty()) << text;
        EXPECT_EQ(tagged.front().first / 1000, reading_class) << text;
    };
    const std::pair<std::string, SkClass> longest[] = {
        {"+1-2-3-4-5-6-7-8-9-0-1-2-3-4-5", class_telephone},
        {"+1.2.3.4.5.6.7.8.9.0.1.2.3.4.5", class_telephone},
        {"$999.999.999.999.99-$999.999.999.999.99", class_money},
        {"-999.999.999.999--999.999.999.999", class_numeric},
        {"23:59:59-23:59:59", class_time},
    };
    for (const auto& [text, reading_class] : longest) {
        EXPECT_LE(digit_groups(text), sk_most_digit_groups_read) << text;
        expect_read(text, reading_class);
    }
    for (const std::string& address : {"v" + repeated("1.", 30) + "1", "V" + repeated("12.", 30) + "0",
                                       repeated("a1-1.", 20) + "sk", "www." + repeated("1-", 20) + "a",
                                       "https://" + repeated("1/", 20) + "1", repeated("1.", 20) + "@a1.sk"}) {
        EXPECT_GT(digit_groups(address), sk_most_digit_groups_read) << address;
        expect_read(address, class_electronic);
    }
}

// Random spans of many groups of digits among letters and marks: the
// address readings followed as a span grows are the electronic reader's
// wherever no other reader is asked, and what the tagger offers for the
// whole span is what the readers read.
TEST(SlovakTagger, OffersSpansOfManyDigitGroupsAsTheReadersRead)
{
    static constexpr std::array<std::string_view, 26> pieces{
        "1", "12", "0", "a", "sk", "v", "б", "Ω", ".", ".", "-", "\u2013", ":", "/", "€", "$", "km", "%", "mil.",
        "+", "(", ")", "_", "~", "²", "½"};
    std::mt19937 random(1865);
    for (int text = 0; text < 600; ++text) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(20, 120)(random);
        std::string span = text % 5 == 0 ? "www." : text % 5 == 1 ? "v1." : text % 5 == 2 ? "+1" : "";
        const bool dotted_only = text % 7 == 0;
        while (span.size() < length)
            span += dotted_only ? (random() % 2 == 0 ? "." : "1")
                                : pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        if (text % 3 == 0)
            span += text % 2 == 0 ? ".sk" : "1";
        const CodePoints chars = to_code_points(span);
        SkAddressRun address(chars, 0);
        SkUnnumberedSpan unnumbered;
        std::string grown;
        const ReadingModeScope only_proposing(true, std::nullopt, 0);
        for (const char32_t c : chars) {
            address.add(c);
            append_utf8(grown, c);
            unnumbered.add(c, grown.size());
            if (unnumbered.read_by_addresses_only()) {
                ASSERT_EQ(address.readings(), sk_electronic_readings(grown).size()) << grown;
            }
        }
        EXPECT_EQ(tagged_whole(span), read_whole(span)) << span;
    }
}

// Groups of digits apart by dashes and ending in one, more than the bound
// or fewer: what the tagger offers is what the readers read.
TEST(SlovakTagger, OffersRunsOfDigitGroupsEndingInADashAsTheReadersRead)
{
    std::mt19937 random(1864);
    for (int text = 0; text < 300; ++text) {
        const std::size_t groups = std::uniform_int_distribution<std::size_t>(1, sk_most_dashed_groups_read + 6)(random);
        const std::string dashed = random_groups(random, '-', groups, text % 2 == 0 ? 1 : 4, text % 3 == 0) + "-";
        EXPECT_EQ(tagged_whole(dashed), read_whole(dashed)) << dashed;
    }
}

// A span of digits and ":" longer than a pair of twelve-digit numbers is
// offered as a plain word without asking the readers: the longest times and
// pairs are read within the bound, and longer runs are plain words.
TEST(SlovakReaders, ReadTheirLongestColonFormsWithinTheirBound)
{
    const Proposed plain_word = read_whole("x");
    for (const std::string text : {"999999999999:999999999999", "23:59:59", "10:30"}) {
        EXPECT_LE(text.size(), sk_longest_colon_reading) << text;
        const Proposed read = read_whole(text);
        ASSERT_FALSE(read.empty()) << text;
        EXPECT_NE(read, plain_word) << text;
        EXPECT_EQ(tagged_whole(text), read) << text;
    }
    std::mt19937 random(1863);
    for (int text = 0; text < 200; ++text) {
        const std::size_t groups = std::uniform_int_distribution<std::size_t>(2, 12)(random);
        const std::string colons = random_groups(random, ':', groups, text % 2 == 0 ? 1 : 14, text % 3 == 0);
        EXPECT_EQ(tagged_whole(colons), read_whole(colons)) << colons;
    }
}

// A span with a digit that holds "@" or "'" is read by no reader but the
// e-mail address's once it is longer than any reading: no table the readers
// read holds either character.
TEST(SlovakReaders, ReadNoTableFormWithAnAtSignOrApostrophe)
{
    std::size_t rows = 0;
    for (const tables::EmbeddedTable& table : tables::embedded_tables)
        for (std::string_view line : split_all(table.text(), '\n')) {
            if (line.starts_with('#'))
                continue;
            ++rows;
            EXPECT_EQ(line.find_first_of("@'"), std::string_view::npos) << table.name << ": " << line;
        }
    EXPECT_GT(rows, 500u);
}

// Random spans without a digit, or with "@" or "'": the address readings
// followed as a span grows are the electronic reader's at every end, and
// what the tagger offers for the whole span is what the readers read.
TEST(SlovakTagger, OffersLongUnnumberedSpansAsTheReadersRead)
{
    static constexpr std::array<std::string_view, 22> pieces{
        "a", "b", "w", "sk", "www.", ".", ".", "-", "@", "/", ":", "'", "_", "?", "~", "½", "²", "é", "ž", "Ω",
        "https://", "http://"};
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    std::mt19937 random(1862);
    for (int text = 0; text < 500; ++text) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(4, 120)(random);
        std::string span = text % 4 == 0 ? "www." : text % 4 == 1 ? "https://" : "";
        while (span.size() < length)
            span += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        if (text % 3 == 0)
            span += ".sk";
        const CodePoints chars = to_code_points(span);
        SkAddressRun address(chars, 0);
        std::string grown;
        for (const char32_t c : chars) {
            address.add(c);
            append_utf8(grown, c);
            ASSERT_EQ(address.readings(), sk_electronic_readings(grown).size()) << grown;
        }
        EXPECT_EQ(tagged_whole(span), read_whole(span)) << span;
    }
    // With digits, spans that hold "@" or "'": e-mail addresses among them.
    static constexpr std::array<std::string_view, 24> numbered{
        "1", "12", "0", "a", "sk", "v", "x", ".", ",", "-", ":", "/", "@", "'", "€", "km", "%", "mil.", "okolo",
        "_", "+", "(", ")", "²"};
    for (int text = 0; text < 500; ++text) {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(sk_longest_marked_reading - 8, 140)(random);
        std::string span = text % 3 == 0 ? "okolo1" : text % 3 == 1 ? "1" : "";
        while (span.size() < length) {
            span += numbered[std::uniform_int_distribution<std::size_t>(0, numbered.size() - 1)(random)];
            if (span.size() == length / 2)
                span += text % 2 == 0 ? "@" : "'";
        }
        if (text % 4 == 0)
            span += "@a1.sk";
        const CodePoints chars = to_code_points(span);
        SkAddressRun address(chars, 0);
        std::string grown;
        for (const char32_t c : chars) {
            address.add(c);
            append_utf8(grown, c);
            if (grown.find_first_of("@'") != std::string::npos) {
                ASSERT_EQ(address.readings(), sk_electronic_readings(grown).size()) << grown;
            }
        }
        EXPECT_EQ(tagged_whole(span), read_whole(span)) << span;
    }
}

// How many ends of the span from the first character of a paragraph of
// the piece repeated are asked about by the readers, not only the address
// reader.
std::size_t ends_asked_in_paragraph(std::string_view piece)
{
    const CodePoints chars = to_code_points(repeated(piece, 1000));
    SkUnnumberedSpan span;
    std::string text;
    std::size_t asked = 0;
    for (const char32_t c : chars) {
        append_utf8(text, c);
        span.add(c, text.size());
        asked += span.read_by_addresses_only() ? 0 : 1;
    }
    return asked;
}

// In a paragraph of one short piece without a digit, or with "@" or "'", every span longer than
// the bound is one only an address reads: the readers are asked about a
// few ends of each start, not about every end.
TEST(SlovakTagger, AsksTheReadersAboutFewEndsOfLongUnnumberedRuns)
{
    for (const std::string_view piece : {"www.", "'a", "a-", "a.", "a.ru/", "½.", "x@a.", "x@1.", "1'", "1'a"})
        EXPECT_LE(ends_asked_in_paragraph(piece), sk_longest_marked_reading) << piece;
}

// In a paragraph of one short piece with a digit among letters and marks,
// the readers are asked only while a span holds no more groups of digits
// than the bound, not about every end.
TEST(SlovakTagger, AsksTheReadersAboutFewEndsOfLongRunsOfDigitGroups)
{
    for (const std::string_view piece : {"--1.", "1.\u2013", "a-1.", "a\u0431\u03A91.", "1-a", "(1)-"})
        EXPECT_LE(ends_asked_in_paragraph(piece), (sk_most_digit_groups_read + 1) * to_code_points(piece).size())
            << piece;
}

} // namespace
} // namespace tavro::normaliser::sk
