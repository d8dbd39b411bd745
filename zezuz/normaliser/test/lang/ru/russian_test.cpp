// The Russian pieces the golden tables reach only indirectly: the language
// object, the number words in their cases and genders, the tables and their
// indexes, the span pre-filter, the Roman numerals' proposer and writer,
// and a fault of a reader that borrows the tagger's scratch again.

#include "lang/common/numbers.h"
#include "lang/ru/classes.h"
#include "lang/ru/ru_language.h"
#include "lang/ru/measure.h"
#include "lang/ru/number.h"
#include "lang/ru/prefilter.h"
#include "lang/ru/roman.h"
#include "lang/ru/tables.h"
#include "lang/ru/units.h"
#include "lang/ru/verbalize.h"
#include "registry.h"
#include "text/utf8.h"
#include "text_scratch.h"
#include "wrapper/normalise.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tavro::normaliser::ru {
namespace {

TEST(RussianLanguage, IsOneObjectWithProfileThreeAndOneTagger)
{
    const Language& language = ru_language();
    // A fatal failure inside the helper returns from the helper alone, so the macro is what stops
    // this test before the weight below is read.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        ru_language, {.code = "ru", .profile = 3, .taggers = 1, .span_matcher = true}));
    EXPECT_EQ(language.segmentation_profile().whitespace_weight, 1100000);
}

// A reader that calls back into the tagger borrows its span text twice:
// the fault stays in its sentence, and the next sentence on the thread is
// normalised.
TEST(RussianLanguage, ASecondBorrowFailsOnlyItsSentence)
{
    {
        // The borrow lasts until the end of this block. The last check needs it given back first,
        // because the same sentence has no result while the scratch is held.
        auto held = call_scratch<RuSpanText>();
        EXPECT_THROW(call_scratch<RuSpanText>(), std::logic_error);
        // The fault met on the way comes back as an empty result and not as an exception, so a
        // caller has to look at the optional.
        EXPECT_EQ(normalize_sentence(ru_language(), "Он проехал 5 км."), std::nullopt);
    }
    EXPECT_EQ(normalize_sentence(ru_language(), "Он проехал 5 км."), "Он проехал пять километров.");
}

// Each text must parse first, so an empty result further down is the verbalizer's refusal and not
// the parser's. The outer key decides whether an item is spoken: "words" holds the same field as
// "tokens" and is refused.
TEST(RussianVerbalizer, SpeaksOnlyItemsOfTokens)
{
    const auto items = parse_token_text("tokens { name: \"Он\" } tokens { cardinal { integer: \"пять\" } }");
    ASSERT_TRUE(items);
    EXPECT_EQ(ru_verbalize_sentence(ru_language(), *items), "Он пять");
    const auto other = parse_token_text("words { name: \"Он\" }");
    ASSERT_TRUE(other);
    EXPECT_EQ(ru_verbalize_sentence(ru_language(), *other), std::nullopt);
    // This date of a month and a year, with no day, parses but has no spoken form, and the
    // sentence as a whole then has none: no partial text comes back.
    const auto unspoken = parse_token_text("tokens { date { month: \"мая\" year: \"двадцатого\" } }");
    ASSERT_TRUE(unspoken);
    EXPECT_EQ(ru_verbalize_sentence(ru_language(), *unspoken), std::nullopt);
}

// The two flags bend the number as a noun beside it would. The count before "тысяча" is feminine
// whatever the flag says, so 21000 asked for as masculine still gives "двадцать одна тысяча", and
// a single thousand keeps its "одна". The last row is the largest value of twelve digits.
TEST(RussianNumberWords, SpellCardinalsInTheirCasesAndGenders)
{
    struct Case {
        std::uint64_t value;
        bool feminine;
        bool genitive;
        const char* words;
    };
    // The first row alone names Case, and the range takes its element type from it. The other rows
    // are bare braces, which could not be deduced without it.
    for (const Case& c : {Case{0, false, false, "ноль"}, {0, false, true, "нуля"}, {1, true, false, "одна"},
                          {2, true, true, "двух"}, {11, false, false, "одиннадцать"}, {40, false, true, "сорока"},
                          {90, false, true, "девяноста"}, {100, false, true, "ста"}, {200, false, true, "двухсот"},
                          {1000, false, false, "одна тысяча"}, {2000, false, false, "две тысячи"},
                          {5000, false, false, "пять тысяч"}, {21000, false, false, "двадцать одна тысяча"},
                          {1000, false, true, "одной тысячи"}, {2'000'000, false, true, "двух миллионов"},
                          {999'999'999'999, false, false,
                           "девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот "
                           "девяносто девять тысяч девятьсот девяносто девять"}})
        EXPECT_EQ(ru_cardinal_words(c.value, c.feminine, c.genitive), c.words) << c.value;
}

// The form is an index from 0 to 11. By these rows 0 is the masculine nominative, 1 the feminine,
// 3 the plural, 4 the masculine genitive, 9 the plural genitive and 11 the feminine accusative.
TEST(RussianNumberWords, SpellOrdinalsInTwelveForms)
{
    struct Case {
        std::uint64_t value;
        int form;
        const char* words;
    };
    // The last part alone becomes an ordinal: 101 is "сто первый". A round thousand or million
    // fuses with its count into one word, so 21000 is "двадцатиоднотысячный". The count stands in
    // the genitive there, save for ninety and a hundred, which keep "девяносто" and "сто". Unlike
    // the cardinal, 1001 opens with a bare "тысяча".
    for (const Case& c : {Case{0, 0, "нулевой"}, {1, 0, "первый"}, {3, 0, "третий"}, {3, 1, "третья"},
                          {40, 0, "сороковой"}, {40, 4, "сорокового"}, {100, 0, "сотый"}, {101, 0, "сто первый"},
                          {1000, 0, "тысячный"}, {1001, 0, "тысяча первый"}, {2000, 3, "двухтысячные"},
                          {11000, 0, "одиннадцатитысячный"}, {21000, 0, "двадцатиоднотысячный"},
                          {90000, 0, "девяностотысячный"}, {100000, 0, "стотысячный"},
                          {2'000'000, 0, "двухмиллионный"}, {3'000'000, 0, "трехмиллионный"},
                          {1'000'000, 0, "миллионный"}, {5, 9, "пятых"}, {3, 11, "третью"}})
        EXPECT_EQ(ru_ordinal_words(c.value, c.form), c.words) << c.value << " form " << c.form;
}

// The letters after the hyphen choose the form, and longer endings such as "3-ий" and "5-ого" are
// taken too. The same ending can mean different forms: "5-е" is the plural "пятые", but "3-е" is
// the neuter "третье", since the plural "третьи" does not end in "е".
TEST(RussianNumberWords, ReadOrdinalsWrittenWithAnEnding)
{
    struct Case {
        const char* written;
        std::optional<std::string> words;
    };
    // "-х" is read after 70 but refused after 7. Leading zeros do not count towards the twelve
    // digits: thirteen zeros are still "нулевой", while a one and twelve zeros is too large. A
    // number without an ending, or an ending without a number before the hyphen, gives no words.
    for (const Case& c : {Case{"21-го", "двадцать первого"}, {"3-я", "третья"}, {"3-ий", "третий"},
                          {"5-ого", "пятого"}, {"7-х", std::nullopt}, {"70-х", "семидесятых"},
                          {"-5", std::nullopt}, {"5", std::nullopt}, {"5-е", "пятые"}, {"3-е", "третье"},
                          {"90-е", "девяностые"}, {"0000000000000-й", "нулевой"}, {"1000000000000-й", std::nullopt}})
        EXPECT_EQ(ru_suffixed_ordinal_words(c.written), c.words) << c.written;
}

// The weight tells how the digits were grouped and is charged once for the number, not for each
// separator: "2.500" and "1.234.567" both weigh 110000. Spaces cost 10000, a no-break space
// included, and plain digits nothing.
TEST(RussianNumberWords, ReadWrittenNumbersWithWeightAndForm)
{
    struct Case {
        const char* written;
        bool genitive;
        std::uint64_t value;
        std::int64_t weight;
        std::uint8_t form;
    };
    // The form follows the last digits, as the noun's does: 21 takes the singular, in the genitive
    // as well, while 22 in the genitive takes form_many, because Russian says "двадцати двух
    // метров".
    for (const Case& c : {Case{"007", false, 7, 0, form_many}, {"0000000000000", false, 0, 0, form_many},
                          {"1 000 000", false, 1'000'000, 10000, form_many}, {"2.500", false, 2500, 110000, form_many},
                          {"21", false, 21, 0, form_one}, {"21", true, 21, 0, form_genitive_one},
                          {"1.234.567", false, 1'234'567, 110000, form_many}, {"22", true, 22, 0, form_many},
                          {"1\u00A0000", false, 1000, 10000, form_many}}) {
        const ParsedNumber n = ru_read_number(c.written, c.genitive);
        EXPECT_EQ(n.value, c.value) << c.written;
        EXPECT_EQ(n.weight, c.weight) << c.written;
        EXPECT_EQ(n.form, c.form) << c.written;
    }
    // Refused are an empty text, a value of thirteen digits with or without spaces, a space with
    // no group after it, groups of two or four digits, and a letter.
    for (const char* refused : {"", "1000000000001", "1 000 000 000 000", "1 000 ", "12 34", "a1", "1 0000"})
        EXPECT_FALSE(ru_read_number(refused, false).ok()) << refused;
}

// Gives back the first row with the key as a reference into the table, so the table has to outlive
// the result. The search is linear, in table order.
const UnitEntry& unit(const std::vector<UnitEntry>& table, std::string_view key)
{
    for (const UnitEntry& e : table)
        if (e.key == key)
            return e;
    // A missing key throws, which fails the test that asked and names the key in the message.
    throw std::out_of_range(std::string(key));
}

// The number words come in masculine and the last of them is turned to the unit's gender:
// "двадцать два" becomes "двадцать две" before "тысячи", "один" becomes "одно" before the neuter
// "промилле". "Одиннадцать" has no gender and stays. The form passed in chooses the noun's form
// and must match the number, as nothing here works it out from the words.
TEST(RussianNumberWords, AgreeWithTheUnitsGender)
{
    EXPECT_EQ(ru_agree_with_unit("двадцать два", form_few, unit(ru_scale_words(), "тысяча")), "двадцать две тысячи");
    EXPECT_EQ(ru_agree_with_unit("один", form_one, unit(ru_units(), "‰")), "одно промилле");
    EXPECT_EQ(ru_agree_with_unit("двадцать один", form_one, unit(ru_units(), "т")), "двадцать одна тонна");
    EXPECT_EQ(ru_agree_with_unit("одиннадцать", form_many, unit(ru_units(), "т")), "одиннадцать тонн");
    EXPECT_EQ(ru_agree_with_unit("двадцать одного", form_genitive_one, unit(ru_units(), "т")), "двадцать одной тонны");
    EXPECT_EQ(ru_agree_with_unit("один", form_one, unit(ru_units(), "км")), "один километр");
}

TEST(RussianTables, HoldTheirRowsWithFiveNounFormsEach)
{
    // The sizes are exact, so adding or removing a row in a table means changing its count here
    // too.
    EXPECT_EQ(ru_units().size(), 268u);
    EXPECT_EQ(ru_currencies().size(), 92u);
    EXPECT_EQ(ru_minor_units().size(), 5u);
    EXPECT_EQ(ru_minor_units_by_major().size(), 62u);
    EXPECT_EQ(ru_scale_words().size(), 15u);
    EXPECT_EQ(ru_whitelist_rows().size(), 99u);
    EXPECT_EQ(ru_latin_letter_rows().size(), 38u);
    EXPECT_EQ(ru_email_domain_words().size(), 17u);
    EXPECT_EQ(ru_symbol_names().size(), 28u);
    EXPECT_EQ(ru_top_level_domains().size(), 17u);
    // The loop goes over addresses so that the tables are not copied into the list. An empty form
    // would leave a number spoken without its noun.
    for (const auto* table : {&ru_units(), &ru_currencies(), &ru_minor_units(), &ru_minor_units_by_major(), &ru_scale_words()})
        for (const UnitEntry& e : *table)
            for (const std::string& form : e.forms)
                EXPECT_FALSE(form.empty()) << e.key;
    // Derived forms: (A) "метра", "метров"; (C) "джоуля", "джоулей".
    EXPECT_EQ(unit(ru_units(), "м").forms[2], "метров");
    // By these rows forms[1] is the genitive singular, forms[2] the genitive plural and forms[4]
    // the accusative singular. The last shows best in a feminine noun, where "минута" gives
    // "минуту".
    EXPECT_EQ(unit(ru_units(), "Дж").forms[1], "джоуля");
    EXPECT_EQ(unit(ru_units(), "Дж").forms[2], "джоулей");
    EXPECT_EQ(unit(ru_units(), "мин").forms[4], "минуту");
    EXPECT_EQ(unit(ru_minor_units_by_major(), "$").forms[3], "цента");
    EXPECT_EQ(unit(ru_currencies(), "¥").gender, Gender::feminine);
    // A capital and a small letter are both asked for, so the lookup has to serve either case.
    EXPECT_EQ(ru_first_letter_name(U'R'), "ар");
    EXPECT_EQ(ru_first_letter_name(U'w'), "дабл ю");
    // The row found is dereferenced unchecked, so both keys have to stay in their tables.
    EXPECT_EQ(ru_row_spoken(*ru_find_row(ru_symbol_names(), "-")), "тире");
    EXPECT_EQ(ru_row_spoken(*ru_find_row(ru_top_level_domains(), "uk")), "uk");
}

// The index offers candidates and not matches: for "5 км" it gives the keys that share the last
// character, among them "атм", which the text does not end in. Whoever asks still has to compare
// the whole key.
TEST(RussianTables, FindKeysByTheirLastAndFirstCharacters)
{
    std::vector<std::string> keys;
    for (const UnitEntry* e : ru_last_char_candidates(ru_units_by_last_char(), "5 км"))
        keys.push_back(e->key);
    // The comparison covers order as well as content, so moving a unit within its table can change
    // this list.
    const std::vector<std::string> ending_in_m{"км",   "м",     "дм",    "см",   "мм", "мкм", "нм",  "кв. км", "кв.км",
                                               "кв. м", "кв.м", "куб. м", "Ом", "кОм", "МОм", "атм", "лм"};
    EXPECT_EQ(keys, ending_in_m);
    EXPECT_TRUE(ru_last_char_candidates(ru_units_by_last_char(), "").empty());
    const CodePoints price = to_code_points("5$");
    // In "5$" the sign stands at position 1. Position 2 is the end of the text, where the answer
    // must be no, without a character being read.
    EXPECT_TRUE(ru_key_starts_at(ru_currencies_by_edge_char(), price, 1));
    EXPECT_FALSE(ru_key_starts_at(ru_currencies_by_edge_char(), price, 0));
    EXPECT_FALSE(ru_key_starts_at(ru_currencies_by_edge_char(), price, 2));
    // "$US" starts and "US$" ends "$US…US$": each is met once, in table order.
    std::vector<std::string> met;
    ru_for_each_edge_candidate(ru_currencies_by_edge_char(), "$5", [&](const UnitEntry& e) {
        met.push_back(e.key);
        return true;
    });
    // "$" is a key whose first and last character are the same, so an index by both edges could
    // offer it twice. It has to come first and come once.
    EXPECT_EQ(met.front(), "$");
    EXPECT_EQ(std::count(met.begin(), met.end(), "$"), 1);
}

// Feeds a text to the scan one character at a time from position 0 and returns the state after the
// last one. The checks therefore see what is still viable at the end of the text, not where a
// class was dropped.
ScanState scan(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    ScanState state = ru_scan_start(chars, 0);
    std::string prefix;
    for (std::size_t l = 1; l <= chars.size(); ++l) {
        // The prefix holds the text before the current character, while l already counts that
        // character. Appending first would show the scan the same character twice.
        ru_scan_char(state, chars[l - 1], prefix, l);
        append_utf8(prefix, chars[l - 1]);
    }
    return state;
}

// A class is kept while a reading may still come of the span, so a wrong drop would lose a
// reading, while a wrong keep does not. Spans ending in a space show what a finished word does: "5
// яблок " keeps the measure class, "5 домов " drops it.
TEST(RussianPrefilter, KeepsTheClassesThatMayStillRead)
{
    const ScanState half = scan("1/2");
    EXPECT_TRUE(half.viable[class_fraction]);
    // The seen bits are one set for all classes. Masked with a class's own bits they tell whether
    // a mark of that class has been met, here in "1/2", and one common bit is enough.
    EXPECT_NE(half.seen & ru_class_confirm_bits[class_fraction], 0);
    EXPECT_FALSE(scan("½5").viable[class_fraction]);
    const ScanState minus = scan("-5");
    EXPECT_TRUE(minus.viable[class_fraction] && minus.viable[class_decimal] && minus.viable[class_cardinal]);
    EXPECT_FALSE(scan("5-").viable[class_fraction]);
    const ScanState about = scan("около 5");
    EXPECT_TRUE(about.viable[class_measure] && about.viable[class_cardinal] && about.viable[class_money]);
    const ScanState house = scan("дом 5");
    EXPECT_FALSE(house.viable[class_measure] || house.viable[class_cardinal]);
    EXPECT_TRUE(scan("5 млн ").viable[class_measure]);
    EXPECT_FALSE(scan("5 домов ").viable[class_measure] || scan("5 домов ").viable[class_money]);
    EXPECT_TRUE(scan("5 яблок ").viable[class_measure]);
    const ScanState pm = scan("5 PM");
    EXPECT_TRUE(pm.viable[class_time]);
    EXPECT_NE(pm.seen & ru_class_confirm_bits[class_time], 0);
    EXPECT_TRUE(scan("www.a ").viable[class_electronic]);
    EXPECT_FALSE(scan("abc ").viable[class_electronic]);
    // Letter case matters to the date: "5b" drops the class and "5B" keeps it.
    EXPECT_FALSE(scan("5b").viable[class_date]);
    EXPECT_TRUE(scan("5B").viable[class_date]);
    EXPECT_TRUE(scan("55").all_digits);
    EXPECT_FALSE(scan("5 5").all_digits);
}

TEST(RussianPrefilter, KeepsTheDecimalAndTheOrdinalOnlyWhereOneOpens)
{
    // Tells whether a reader finds anything in the whole text. It asks the reader directly,
    // without the scan, so that the two can be held against each other.
    const auto reads = [](ClassReader reader, std::string_view text) {
        std::vector<SpanCandidate> read;
        ReadingSink sink = ReadingSink::collect(read);
        reader(text, text.size(), sink);
        return !read.empty();
    };
    // A decimal opens with a digit or with "-" and a digit, an ordinal with
    // a digit or with "'" and a digit: the scan keeps the class for every
    // one the reader reads.
    struct Case {
        RuClass reader_class;
        ClassReader reader;
        std::vector<std::string_view> opens;
        std::vector<std::string_view> never;
    };
    const std::array<Case, 2> cases{{
        {class_decimal,
         ru_decimal_readings,
         {"-1,5", "-1.25", "1,5", "-0,5", "-12,5 млн", "1,5 млн"},
         {"--1,5", "-,5", "-.5", "- 1,5", "-а1,5", "-~1,5"}},
        {class_ordinal, ru_ordinal_readings, {"'90", "'90s", "'90's", "1990s", "5-й", "21-го"}, {"''90", "'s90", "'-90", "'а90"}},
    }};
    // Reader and scan are checked on the same spans. If the reader read a span whose class the
    // scan had dropped, the tagger would lose that reading without a sign.
    for (const Case& c : cases) {
        for (std::string_view opens : c.opens) {
            EXPECT_TRUE(reads(c.reader, opens)) << opens;
            EXPECT_TRUE(scan(opens).viable[c.reader_class]) << opens;
        }
        // Led by two characters without a digit, no span is one: the scan
        // drops the class at the second, so that a run of "-" or "'" keeps
        // no class past it.
        for (std::string_view never : c.never) {
            EXPECT_FALSE(reads(c.reader, never)) << never;
            EXPECT_FALSE(scan(never).viable[c.reader_class]) << never;
        }
    }
    // Here no class at all may be left, not just the two above, so a long run of these marks can
    // end the scan at its second character.
    EXPECT_FALSE(scan("--").any_viable());
    EXPECT_FALSE(scan("''").any_viable());
}

// The value function takes capitals in their standard form, up to "C": "IIII" and "XIIX" add up to
// a number but are refused, and so is "CC".
TEST(RussianRomanNumerals, ReadCanonicalNumeralsUpToAHundred)
{
    EXPECT_EQ(ru_roman_value("XIV"), 14u);
    EXPECT_EQ(ru_roman_value("C"), 100u);
    for (const char* refused : {"IIII", "XIIX", "xiv", "CC", ""})
        EXPECT_EQ(ru_roman_value(refused), std::nullopt) << refused;
    // A valid numeral is not enough for the writer, which also needs a context that suits it:
    // alone, after "век", or as "C" after "глава", it gives an empty text.
    EXPECT_EQ(ru_roman_token_text("XIV"), "");
    EXPECT_EQ(ru_roman_token_text("глава C"), "");
    EXPECT_EQ(ru_roman_token_text("век XX"), "");
    EXPECT_EQ(ru_roman_token_text("XXXI-XXXII века"), "");
    EXPECT_EQ(ru_roman_token_text("Людовик XL"), "");
    // The ordinal agrees with the word before it, "пятый" with "параграф" and "вторая" with
    // "ГЛАВА". The written word keeps its capitals, and a no-break space joins the two.
    EXPECT_EQ(ru_roman_token_text("§V"), "name: \"параграф\u00A0пятый\"");
    EXPECT_EQ(ru_roman_token_text("ГЛАВА II"), "name: \"ГЛАВА\u00A0вторая\"");
}

// Every span the proposer offers in every context and with every numeral
// is one the writer reads.
TEST(RussianRomanNumerals, TheWriterReadsEverySpanTheProposerOffers)
{
    // Most texts go on with " x" after the context, so the proposer has to find the end of its
    // span itself. The ranges give 100 × 4 × 5 = 2,000 texts and the paragraph sign 200; the rest
    // come from the tables.
    std::vector<std::string> texts;
    for (unsigned n = 1; n <= 100; ++n) {
        const std::string numeral = roman_standard_form(n);
        for (const Rows* rows : {&ru_roman_words_before(), &ru_roman_ruler_names()})
            for (const TsvRow& row : *rows)
                texts.push_back(row[0] + ' ' + numeral + " x");
        for (const TsvRow& row : ru_roman_words_after())
            texts.push_back(numeral + ' ' + row[0] + " x");
        texts.push_back("§" + numeral);
        texts.push_back("§ " + numeral + ".");
        // The pairs include falling ranges such as "C-I", which the proposer may leave out: what
        // counts is that the writer reads whatever is offered.
        for (unsigned m : {1u, 20u, 30u, 31u})
            for (const char* word : {" вв.", " веков", " века", " веках", " век"})
                texts.push_back(numeral + "-" + roman_standard_form(m) + word);
    }
    std::size_t offered = 0;
    for (const std::string& text : texts) {
        const CodePoints chars = to_code_points(text);
        std::vector<SpanCandidate> spans;
        ru_roman_propose(chars, 0, spans);
        for (const SpanCandidate& span : spans) {
            ++offered;
            // The end counts characters and not bytes, so the span is cut from the code points
            // before it is turned into UTF-8.
            const std::string written = to_utf8(std::span(chars).first(span.end));
            EXPECT_FALSE(ru_roman_token_text(written).empty()) << written;
        }
    }
    // Without this count the test would also pass if the proposer offered nothing.
    EXPECT_GT(offered, 8000u);
}

// What a class reader reads of a span, ending at its end.
std::vector<SpanCandidate> readings_of(ClassReader reader, std::string_view text)
{
    std::vector<SpanCandidate> read;
    ReadingSink sink = ReadingSink::collect(read);
    // The end handed over is a byte count. Readings made here can be compared with one another by
    // their ends, but not with those of the tagger, which count characters.
    reader(text, text.size(), sink);
    return read;
}

// The address run of a span, followed character by character.
AddressRun address_run(std::string_view text)
{
    AddressRun run;
    std::string before;
    for (char32_t c : to_code_points(text)) {
        // The run is told the byte offset at which the character begins, so the character is
        // appended afterwards. For "a.рф" the offsets are 0, 1, 2 and 4.
        run.add(c, before.size());
        append_utf8(before, c);
    }
    return run;
}

TEST(RussianClasses, RuleOutOnlySpansTheElectronicReaderDoesNotRead)
{
    // Its longest forms without "@", "/" or "?" are still asked about: a
    // label and every bare domain's ending; with them, or led by a scheme
    // or "www.", a span of any length.
    std::vector<std::string> longest;
    for (const TsvRow& row : ru_bare_domain_endings())
        longest.push_back("a1-b." + row.front());
    std::string user = "a";
    // Adds two bytes at a time and stops at 301, far longer than a bare domain's label.
    while (user.size() < 300)
        user += ".b";
    for (const std::string& read : {user + "@mail.ru", "www." + user, "http://" + user, "https://" + user,
                                    "a.ru/" + user, "a.ru?" + user})
        longest.push_back(read);
    for (const std::string& text : longest) {
        // Both halves are needed: the reader must read the span, and the quick check must not rule
        // it out, since a span ruled out is not shown to the reader.
        EXPECT_FALSE(readings_of(ru_electronic_readings, text).empty()) << text;
        EXPECT_TRUE(ru_electronic_may_read(text, address_run(text))) << text;
    }
    // Every span ruled out, of every length, is one the reader reads nothing
    // of, and a long run of labels is ruled out past its ending.
    std::size_t ruled_out = 0;
    for (std::string_view piece : {"a.", "a.b.", "v1.2.", "a1.b1", "a.1", "1a.", "ab-c.", "a.рф.", "a.ru", ".com"}) {
        std::string span;
        while (span.size() < 120)
            span += piece;
        for (std::size_t length = 1; length <= span.size(); ++length) {
            const std::string_view text = std::string_view(span).substr(0, length);
            // A two-byte character cut in half leaves its lead byte at the end, with both top bits
            // set. A whole one ends in a byte with the second bit clear, and ASCII has the top bit
            // clear.
            if (text.back() & 0x80 && (text.back() & 0x40) != 0)
                continue; // the middle of a character
            // A yes promises nothing and costs one call of the reader, so it is passed over. A no
            // has to be right.
            if (ru_electronic_may_read(text, address_run(text)))
                continue;
            ++ruled_out;
            EXPECT_TRUE(readings_of(ru_electronic_readings, text).empty()) << text;
        }
    }
    EXPECT_GT(ruled_out, 900u);
}

TEST(RussianClasses, ReadALongWebAddressAsTheRunFollowedAsItGrowsOffers)
{
    // Of every span led by a scheme, "www." or a bare domain's host and path
    // without "@", the electronic
    // reader reads what the run followed as it grows offers, at every end.
    const auto same = [](const SpanCandidate& a, const SpanCandidate& b) {
        return a.end == b.end && a.weight == b.weight && a.rank == b.rank;
    };
    std::size_t compared = 0;
    for (std::string_view lead : {"www.", "http://", "https://", "http://www.", "https://www.", "https://ww", "a.ru/",
                                  "ab-1.com?", "a.b.ru/", "mail.ru", "я.рф/", "a.ru/я", "-a.ru/", "http:/"}) {
        for (std::string_view piece : {"www.", "a.", "mail.", "ru/", "ab-cd_", "яндекс.", "a1?b=2&", "x..", "com",
                                       "A.", "a!", "1.", "#%~:"}) {
            std::string span(lead);
            while (span.size() < 120)
                span += piece;
            WebAddressRun run;
            std::string text;
            for (char32_t c : to_code_points(span)) {
                append_utf8(text, c);
                // This run takes the text with the new character already in it, so the append
                // comes first, the other way round from address_run.
                run.add(c, text);
                // Until the run reports a lead it has nothing to say about the span, so there is
                // nothing to compare.
                if (!run.led())
                    continue;
                ++compared;
                const std::vector<SpanCandidate> read = readings_of(ru_electronic_readings, text);
                std::vector<SpanCandidate> offered;
                ReadingSink sink = ReadingSink::collect(offered);
                run.readings(text, text.size(), sink);
                // The sizes must match before the loop, which uses one index for both lists. The
                // order of the readings is thereby compared as well.
                ASSERT_EQ(read.size(), offered.size()) << text;
                for (std::size_t i = 0; i < read.size(); ++i)
                    EXPECT_TRUE(same(read[i], offered[i])) << text;
            }
        }
    }
    EXPECT_GT(compared, 5000u);
}

TEST(RussianClasses, ReadTheirLongestCardinalsWithinTheirBound)
{
    // The cardinal reader is not asked about a span holding more counted
    // characters than the bound and others than a code's or a list's: its
    // longest readings of such spans must still be read, and fit.
    const auto counted = [](std::string_view text) {
        const CodePoints chars = to_code_points(text);
        return static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), ru_is_counted_in_numbers));
    };
    for (std::string_view number : {"±-999.999.999.999", "±-999999999999 млн", "~ 999 999 999 999", "№ 999.999.999.999",
                                    "-999999999999тыс.", "около 999 999 999 999 млн", "x^-123", "9999–9999", "999-х"}) {
        EXPECT_FALSE(readings_of(ru_cardinal_readings, number).empty()) << number;
        EXPECT_LE(counted(number), ru_most_counted_in_cardinals) << number;
    }
    // Equality holds the bound tight: a lower one would shut out this number, and a higher one
    // fails here.
    EXPECT_EQ(counted("±-999.999.999.999"), ru_most_counted_in_cardinals);
    // Every span of other characters holding more is one it reads nothing of.
    const auto only = [](std::string_view text, std::string_view marks, bool letters) {
        const CodePoints chars = to_code_points(text);
        return std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
            // The test for ASCII has to come before the cast. Cut down to a char, a wider
            // character could pass for a mark: U+012D would become "-".
            return is_ascii_digit(c) || (c < 0x80 && marks.find(static_cast<char>(c)) != std::string_view::npos) ||
                   (letters && ru_is_code_letter(c));
        });
    };
    std::size_t ruled_out = 0;
    for (std::string_view piece : {"~1", "№1", "1,a", "±1", "-~1", "1^2", "1,1.", "1–1", "~0", "0,а"}) {
        std::string span;
        while (span.size() < 100)
            span += piece;
        for (std::size_t length = 1; length <= span.size(); ++length) {
            const std::string_view text = std::string_view(span).substr(0, length);
            // Codes and lists may be longer than the bound and are left out, as are spans within
            // it. "1,a" repeated is neither: its comma keeps it from being a code and its letter
            // from being a list, so it is ruled out once it is long enough.
            if ((text.back() & 0xC0) == 0xC0 || only(text, "-./", true) || only(text, "-./,", false) ||
                counted(text) <= ru_most_counted_in_cardinals)
                continue;
            ++ruled_out;
            EXPECT_TRUE(readings_of(ru_cardinal_readings, text).empty()) << text;
        }
    }
    EXPECT_GT(ruled_out, 500u);
}

TEST(RussianClasses, ReadTheirLongestMeasuresAndMoneyWithinTheirBound)
{
    // The measure and money readers are not asked about a span holding more
    // counted characters than the bound: each one's longest forms must still
    // be read, and fit.
    const auto counted = [](std::string_view text) {
        const CodePoints chars = to_code_points(text);
        return static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), ru_is_counted_in_numbers));
    };
    const std::string most = "999.999.999.999"; // the most digits but zeros a number is read with
    // The vector's type is spelled out because the rows mix joined strings with plain literals,
    // from which a bare braced list could not deduce one type.
    for (const std::string& measure : std::vector<std::string>{"-" + most + " км/ч", "±" + most + " млн км/ч", "-999999999999,999999 тыс. кбит/с", most + "-тонный",
         "около " + most + " км", "~ 999 999 999 999 km", "9999-9999 кбит/с", "грузовик-" + most,
                                                               "-999999999999,999999 тыс. km/h/min"}) {
        EXPECT_FALSE(readings_of(ru_measure_readings, measure).empty()) << measure;
        EXPECT_LE(counted(measure), ru_most_counted_in_measures()) << measure;
    }
    // Some of these hold two amounts, as "руб." and "коп." with twelve digits each, so the common
    // bound of both readers has to leave room for two full numbers.
    for (const std::string& money : std::vector<std::string>{"-" + most + " USD/day", "±" + most + " млн USD/day", "~" + most + "US$/day", "-" + most + ",00 HKD/day",
          most + " руб. " + most + " коп.", "RUB 999999999999,99", "-999999999999,99 USD/day", "US$ 9999-9999/day",
                                                             "-" + most + " RUB " + most + "¢"}) {
        EXPECT_FALSE(readings_of(ru_money_readings, money).empty()) << money;
        EXPECT_LE(counted(money), ru_most_counted_in_measures()) << money;
    }
}

TEST(RussianClasses, ReadALongLetterCodeAsTheRunFollowedAsItGrowsOffers)
{
    // The cardinal reader asked about a long span of digits, letters and
    // ". - /" with a digit after a letter reads what the run followed
    // without walking the span offers.
    const auto dotted_letter_pieces = [](std::string_view text) {
        // Counts the pieces that follow a point and hold something other than digits. In
        // "v1.2.a1-b" the pieces are "v1", "2", "a1" and "b": "v1" follows nothing, "2" is all
        // digits and "b" follows a hyphen, so the count is 1. An empty piece does not count.
        std::size_t pieces = 0;
        bool after_point = false;
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t next = std::min(text.find_first_of("-./", at), text.size());
            const std::string_view piece = text.substr(at, next - at);
            pieces += after_point && piece.find_first_not_of("0123456789") != std::string_view::npos ? 1 : 0;
            after_point = next < text.size() && text[next] == '.';
            at = next + 1;
        }
        return pieces;
    };
    const auto word_code = [](std::string_view text) {
        const std::size_t hyphen = text.find('-');
        // True for letters, one hyphen and two digits of which the first is not 0: "ab-12" but not
        // "ab-01". A hyphen in front is refused by itself, since the check on the letters would
        // pass for an empty word.
        if (hyphen == std::string_view::npos || hyphen == 0 || text.size() != hyphen + 3 || text[hyphen + 1] == '0')
            return false;
        const CodePoints word = to_code_points(text.substr(0, hyphen));
        return std::all_of(word.begin(), word.end(), ru_is_code_letter) &&
               text.substr(hyphen + 1).find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto same = [](const SpanCandidate& a, const SpanCandidate& b) {
        return a.end == b.end && a.weight == b.weight && a.rank == b.rank;
    };
    std::vector<std::string> spans;
    for (std::string_view piece : {"v1.2.", "a1.b1", "a1.b1.", "1a.", "1.a", "a.1", "в1-2/", "1.аб", "a/1", "-a1",
                                   "x.y1", "1.a.", "ab", "я"}) {
        std::string span;
        while (span.size() <= ru_longest_unread_dotted_run + 40)
            span += piece;
        // The three endings turn a span into a possible word code, into one spoiled by its leading
        // zero, and into a code ending in a digit. The piece "ab" makes the first a true word
        // code.
        spans.push_back(span + "-12");
        spans.push_back(span + "-01");
        spans.push_back(span + "1");
    }
    std::size_t compared = 0;
    for (const std::string& span : spans) {
        // The lengths start one past the limit, since the run's readings stand in for the reader
        // on longer spans alone.
        for (std::size_t length = ru_longest_unread_dotted_run + 1; length <= span.size(); ++length) {
            const std::string_view text = std::string_view(span).substr(0, length);
            const CodePoints chars = to_code_points(text);
            if ((text.back() & 0xC0) == 0xC0)
                continue; // the middle of a character
            bool letter = false;
            bool digit_after_letter = false;
            for (char32_t c : chars) {
                digit_after_letter = digit_after_letter || (letter && is_ascii_digit(c));
                letter = letter || ru_is_code_letter(c);
            }
            // Spans without a digit after a letter are not promised to agree here; those of digits
            // and marks alone have their own test below.
            if (!digit_after_letter)
                continue;
            ++compared;
            const std::vector<SpanCandidate> read = readings_of(ru_cardinal_readings, text);
            std::vector<SpanCandidate> offered;
            ReadingSink sink = ReadingSink::collect(offered);
            ru_long_letter_code_readings(text, length, dotted_letter_pieces(text), word_code(text), sink);
            ASSERT_EQ(read.size(), offered.size()) << text;
            for (std::size_t i = 0; i < read.size(); ++i)
                EXPECT_TRUE(same(read[i], offered[i])) << text;
        }
    }
    EXPECT_GT(compared, 1000u);
    // The tagger follows the run as it grows: every code it proposes from
    // the start of such a paragraph is the cardinal reader's of its span.
    for (std::string_view piece : {"v1.2.", "1.a", "a.1", "в1-2/", "1.аб."}) {
        std::string paragraph;
        while (paragraph.size() < 400)
            paragraph += piece;
        const CodePoints chars = to_code_points(paragraph);
        std::vector<SpanCandidate> proposed;
        ru_tagger().propose(chars, 0, proposed);
        // A class owns a band of 1,000 codes and the reading as a code has its own place in it.
        // The rank thus tells these proposals from the other cardinal readings, which are skipped.
        constexpr std::int32_t cardinal_code = ru_class_base + static_cast<std::int32_t>(class_cardinal) * 1000 + 10;
        std::size_t codes = 0;
        for (const SpanCandidate& c : proposed) {
            if (c.rank != cardinal_code || c.end <= ru_longest_unread_dotted_run)
                continue;
            ++codes;
            // The weight is compared and the end is not: c.end counts characters, while
            // readings_of passes bytes, and the two differ once a Cyrillic letter such as "в" is
            // in the span.
            const std::vector<SpanCandidate> read = readings_of(ru_cardinal_readings, to_utf8({chars.data(), c.end}));
            ASSERT_EQ(read.size(), 1u) << c.end;
            EXPECT_EQ(read[0].weight, c.weight) << piece << " " << c.end;
        }
        EXPECT_GT(codes, 50u) << piece;
    }
    // A word, a hyphen and two digits is read as such.
    const std::string word = std::string(70, 'x') + "-12";
    const std::vector<SpanCandidate> read = readings_of(ru_cardinal_readings, word);
    std::vector<SpanCandidate> offered;
    ReadingSink sink = ReadingSink::collect(offered);
    // The flag is passed as false for a span that is a word code. A reading is still offered, but
    // with another weight, so whoever follows the run has to keep this flag right.
    ru_long_letter_code_readings(word, word.size(), 0, false, sink);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_NE(read[0].weight, offered[0].weight);
}

TEST(RussianClasses, ReadALongDottedRunAsTheRunFollowedAsItGrowsOffers)
{
    // Every class asked about a long span of digits and ". - /" reads what
    // the run followed without walking the span offers: the code alone.
    constexpr std::array<ClassReader, 10> readers{
        ru_time_readings,     ru_fraction_readings, ru_date_readings,  ru_decimal_readings,   ru_measure_readings,
        ru_cardinal_readings, ru_ordinal_readings,  ru_money_readings, ru_telephone_readings, ru_electronic_readings};
    // A list: pieces of short numbers apart by two commas or more.
    const auto list = [](std::string_view text) {
        // The count of pieces is one more than that of the commas, so "12,12" has two and is no
        // list. "0" is let through by itself, and a comma at the end leaves an empty last piece,
        // which has to pass the same check.
        std::size_t pieces = 0;
        for (std::size_t at = 0; at <= text.size(); ++pieces) {
            const std::size_t next = std::min(text.find(',', at), text.size());
            const std::string_view piece = text.substr(at, next - at);
            if (piece != "0" && !ru_short_number(piece))
                return false;
            at = next + 1;
        }
        return pieces >= 3;
    };
    const auto same = [](const SpanCandidate& a, const SpanCandidate& b) {
        return a.end == b.end && a.weight == b.weight && a.rank == b.rank;
    };
    for (std::string_view piece : {"1.1", "1.", "111.", "12.345.", "1..1", "9.999.999.999", "-1", "1/1", "1-", "-1-1",
                                   "1.1-", "12/3.", "1//1", "1--1", "1,1", "12,", "0,", "1,1234,", "1,,"}) {
        std::string span;
        while (span.size() <= ru_longest_unread_dotted_run + 40)
            span += piece;
        // All pieces are ASCII, so any length falls between two characters and none has to be
        // skipped.
        for (std::size_t length = ru_longest_unread_dotted_run + 1; length <= span.size(); ++length) {
            const std::string_view text = std::string_view(span).substr(0, length);
            std::vector<SpanCandidate> read;
            for (ClassReader reader : readers) {
                // The ten readers add to one list. If a class besides the expected one read the
                // span, the list would be longer than what the run offers and the sizes would
                // differ.
                ReadingSink sink = ReadingSink::collect(read);
                reader(text, length, sink);
            }
            std::vector<SpanCandidate> offered;
            ReadingSink sink = ReadingSink::collect(offered);
            const auto count = [text](char mark) {
                return static_cast<std::size_t>(std::count(text.begin(), text.end(), mark));
            };
            // Hyphens and slashes are handed over as one sum and the points apart: "1-1/1.1" would
            // give 1 point and 2 others. These are facts a caller can keep up to date character by
            // character.
            ru_long_dotted_run_readings(text, length, count('.'), count('-') + count('/'), list(text), sink);
            ASSERT_EQ(read.size(), offered.size()) << text;
            for (std::size_t i = 0; i < read.size(); ++i)
                EXPECT_TRUE(same(read[i], offered[i])) << text;
        }
    }
}

} // namespace
} // namespace tavro::normaliser::ru
