// The Polish pieces the golden tables reach only indirectly: the language
// object, the frame's weights and memo, the word tables and their loader,
// and the readers' edge cases.

#include "lang/common/span_matcher.h"
#include "lang/pl/context_words.h"
#include "lang/pl/datetime_words.h"
#include "lang/pl/frame.h"
#include "lang/pl/math_readings.h"
#include "lang/pl/pl_language.h"
#include "lang/pl/money_units.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "lang/pl/serial_words.h"
#include "lang/pl/tables.h"
#include "lang/pl/taggers/taggers.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavro::normaliser::pl {
namespace {

using Words = std::optional<std::string>;

// Keeps the order of the readings and drops their costs, so a comparison through this helper also
// fixes which reading comes first. Costs have to be checked separately.
std::vector<std::string> texts(const Readings& readings)
{
    std::vector<std::string> out;
    for (const SpokenAlternative& r : readings)
        out.push_back(r.text);
    return out;
}

TEST(PolishLanguage, IsOneObjectOfFourteenTaggersWithProfileTwo)
{
    // The positions are part of the contract: harness code turns a PlMember into an index into
    // this tagger, so the enum and the member order must move together. Each dynamic_cast gives
    // null if another type sits at that index.
    const Language& language = pl_language();
    testing::expect_language_row(pl_language, {.code = "pl", .profile = 2, .word_separator = " "});
    EXPECT_EQ(language.postprocess("a  b"), "a  b");
    EXPECT_EQ(pl_tagger().size(), pl_member_count);
    EXPECT_NE(dynamic_cast<const PlAbbreviationTagger*>(pl_tagger().member(0).tagger), nullptr);
    EXPECT_NE(dynamic_cast<const PlNumberTagger*>(pl_tagger().member(9).tagger), nullptr);
    EXPECT_NE(dynamic_cast<const PlFallbackWordTagger*>(pl_tagger().member(13).tagger), nullptr);
    const auto* matcher = dynamic_cast<const SpanMatcher*>(language.span_matcher());
    // Must be an ASSERT: the pointer is dereferenced on the next lines, and a failed cast would
    // leave it null.
    ASSERT_NE(matcher, nullptr);
    EXPECT_EQ(matcher->weight(), 1100000);
    // The ASCII marks `$`, `[`, `\` and `]` are not in this list, so the test says nothing about
    // them. The cast makes a failure print the code point as a number.
    for (char32_t c : std::u32string_view(U"!#%&'()*+,-./:;<=>?@^_`{|}~\"\u201E\u201D\u00AB\u00BB\u2026"))
        EXPECT_TRUE(char_set_contains(matcher->members(), c)) << static_cast<std::uint32_t>(c);
    EXPECT_FALSE(char_set_contains(matcher->members(), U'a'));
}

TEST(PolishSpanMatcher, ProposesEveryPrefixOfARunAsWritten)
{
    // The run starts at index 2, so its three marks give the ends 3, 4 and 5. All weigh the same,
    // so the matcher itself prefers neither the short span nor the long one.
    const CodePoints chars = to_code_points("a ?!.");
    std::vector<SpanCandidate> out;
    pl_language().span_matcher()->propose(chars, 2, out);
    ASSERT_EQ(out.size(), 3u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].end, 3 + i);
        EXPECT_EQ(out[i].weight, 1100000);
    }
}

TEST(PolishFrame, TurnsCostsIntoWeightsHalfAwayFromZeroAndSaturates)
{
    // A cost of 1 is worth 1,000,000 units of weight, so 0.2 adds 200,000. The cost 0.0000015 is
    // one and a half units: it rounds to 2 when added and to -2 when subtracted, giving 1,000,002
    // and 999,998.
    EXPECT_EQ(weight_with_cost(1000000, 0.2), 1200000);
    EXPECT_EQ(weight_with_cost(1000000, -0.25), 750000);
    EXPECT_EQ(weight_with_cost(1000000, 0.0000015), 1000002);
    EXPECT_EQ(weight_with_cost(1000000, -0.0000015), 999998);
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
    // inputs need an answer of their own: NaN adds nothing, and huge costs stop at the limits of
    // the 64-bit weight.
    EXPECT_EQ(weight_with_cost(1000000, std::numeric_limits<double>::quiet_NaN()), 1000000);
    EXPECT_EQ(weight_with_cost(1000000, 1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(weight_with_cost(-1000000, -1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(PolishFrame, MemoSkipsAnEndAnEarlierTaggerCoveredMoreCheaply)
{
    // All the candidates in this test end at 3, the whole of "50%". Each tagger is a temporary, so
    // what one call leaves for the next is not held in the tagger object, and the order of the
    // calls decides the result.
    const CodePoints chars = to_code_points("50%");
    std::vector<SpanCandidate> out;
    PlAbbreviationTagger().propose(chars, 0, out); // starts the position afresh
    PlMeasureTagger().propose(chars, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].weight, 1090000);
    // The measure tagger has already reached end 3 for 1,090,000, which is below this tagger's
    // 1,100,000, so nothing is added and the size stays at one.
    PlDecimalPercentTagger().propose(chars, 0, out);
    EXPECT_EQ(out.size(), 1u) << "the decimal tagger's threshold is 1,100,000";
    // A fresh start: the decimal tagger proposes the same end.
    out.clear();
    // Without this call the measure tagger's cheaper 1,090,000 would still stand for end 3, and
    // the decimal tagger would stay silent as it did above.
    PlAbbreviationTagger().propose(chars, 0, out);
    PlDecimalPercentTagger().propose(chars, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].weight, 1100000);
    EXPECT_EQ(out[0].text, "name: \"pięćdziesiąt\u00A0procent\"");
}

// A word after a mark is never chosen (the word from where the marks began
// reaches the same ends for less), so none is offered: a run of n marks
// offers its words from its first character only, n of them, not n² / 2.
TEST(PolishFallbackWord, BeginsOnlyAtTheTextsStartOrAfterWhiteSpace)
{
    // Returns the ends in the order the tagger proposed them, so the comparisons below check order
    // as well as content.
    const auto offered = [](const CodePoints& chars, std::size_t pos) {
        std::vector<SpanCandidate> out;
        PlFallbackWordTagger().propose(chars, pos, out);
        std::vector<std::uint32_t> ends;
        for (const SpanCandidate& c : out)
            ends.push_back(c.end);
        return ends;
    };
    const CodePoints chars = to_code_points("ab .,;");
    // One entry for each start position. The letters give only their whole word, end 2 and not 1,
    // while the marks from index 3 give every prefix. Index 1 is inside a word, index 2 is the
    // space, and 4 and 5 follow a mark, so they offer nothing.
    const std::vector<std::vector<std::uint32_t>> expected{{2}, {}, {}, {4, 5, 6}, {}, {}};
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        EXPECT_EQ(offered(chars, pos), expected[pos]) << "at " << pos;

    // Position 0 offers 2,000 ends and the other positions none. Offering from every position
    // would make 2,000 * 2,001 / 2 = 2,001,000 candidates.
    const CodePoints run(2000, U'.');
    std::size_t total = 0;
    for (std::size_t pos = 0; pos < run.size(); ++pos)
        total += offered(run, pos).size();
    EXPECT_EQ(total, run.size());
}

TEST(PolishFrame, CharacterClassesAndBoundaries)
{
    // The second argument pair points into this string by index: 0 `&`, 1 `№`, 2 `%`, 3 `#`, 4
    // `l`, 5 `L`, 6 `/`, 7 the space. Changing the string shifts every check below.
    const CodePoints chars = to_code_points("&№%#lL/ ");
    EXPECT_TRUE(pl_char_class(0, chars, 0));
    EXPECT_TRUE(pl_char_class(0, chars, 1));
    EXPECT_FALSE(pl_char_class(0, chars, 2));
    EXPECT_FALSE(pl_char_class(0, chars, 3));
    EXPECT_TRUE(pl_char_class(2, chars, 4));
    EXPECT_FALSE(pl_char_class(2, chars, 5));
    for (int kind : {5, 6}) {
        EXPECT_FALSE(pl_char_class(kind, chars, 6));
        EXPECT_FALSE(pl_char_class(kind, chars, 7));
    }
    EXPECT_TRUE(pl_is_alphanumeric(U'ą'));
    // U+0663 is an Arabic-Indic digit, so the test for letters and digits reaches beyond ASCII and
    // beyond the Polish alphabet.
    EXPECT_TRUE(pl_is_alphanumeric(U'\u0663'));
    EXPECT_FALSE(pl_is_alphanumeric(U'-'));
}

TEST(PolishTables, LoadSlotsAndRows)
{
    // Because a later line wins, slot 7 can hold "x" only if "-7" and "7x" were both thrown away:
    // read as 7, they would have left "y" or "z" there.
    const NumberWordSlots slots = load_number_word_slots("+7\tx\n-7\ty\n7x\tz\n1000\tw\n8\r\n9\ta\tb\r\n9\tc\n");
    EXPECT_EQ(slots[7], "x");
    EXPECT_EQ(slots[8], std::nullopt) << "a line without a tab";
    EXPECT_EQ(slots[9], "c") << "a later line replaces an earlier one";
    // Counting the filled slots catches a bad line that landed somewhere unexpected. Only 7 and 9
    // may be filled, so the row for 1000 has to be dropped too.
    std::size_t filled = 0;
    for (const auto& slot : slots)
        filled += slot.has_value();
    EXPECT_EQ(filled, 2u);
    // The units table has no word for zero, although the cardinal of "0" reads "zero". That word
    // must therefore come from outside this table.
    EXPECT_EQ(pl_number_words().units_masculine[0], std::nullopt);
    EXPECT_EQ(pl_number_words().ordinal[0][0].units[0], "zerowy");
    EXPECT_EQ(pl_unit_table().size(), 96u);
    EXPECT_EQ(pl_currency_table().size(), 48u);
    EXPECT_EQ(pl_abbreviation_table().size(), 44u);
    // The Greek capital omega and the ohm sign look alike but are different code points. Each
    // needs its own row, and the two rows must agree in column 3.
    EXPECT_EQ(pl_unit_table()[73][0], "\u03A9");
    EXPECT_EQ(pl_unit_table()[74][0], "\u2126");
    EXPECT_EQ(pl_unit_table()[73][3], pl_unit_table()[74][3]);
    // All three strings can be cut from "km/h", but being a piece of a unit is not enough to be in
    // the set: "/h" is left out.
    EXPECT_TRUE(pl_unit_fragments().contains("km/"));
    EXPECT_TRUE(pl_unit_fragments().contains("m/h"));
    EXPECT_FALSE(pl_unit_fragments().contains("/h"));
}

TEST(PolishNumberWords, CardinalsInBothGendersAndTheGenitive)
{
    // The feminine shows only in a final two: 1002 ends in "dwie", while 2000 keeps "dwa" because
    // its two counts thousands, and 12 does not change. The genitive runs through the number, as
    // in "pięciu tysięcy pięciuset".
    struct Case {
        std::string_view digits;
        bool feminine, genitive;
        Words words;
    };
    // A lone one before a scale word is not spoken: 1000 is "tysiąc". Counts ending in two to four
    // take "tysiące", except the teens, so 22000 and 12000 differ, and 21000 takes "tysięcy". A
    // leading zero, a sign or a thirteenth digit gives no words.
    const Case cases[] = {
        {"0", false, false, "zero"},
        {"0", true, true, "zera"},
        {"00", false, false, std::nullopt},
        {"007", false, false, std::nullopt},
        {"1000", false, false, "tysiąc"},
        {"1001", false, false, "tysiąc jeden"},
        {"2000", false, false, "dwa tysiące"},
        {"5000", false, false, "pięć tysięcy"},
        {"12000", false, false, "dwanaście tysięcy"},
        {"22000", false, false, "dwadzieścia dwa tysiące"},
        {"21000", false, false, "dwadzieścia jeden tysięcy"},
        {"1000000", false, false, "milion"},
        {"2000001", false, false, "dwa miliony jeden"},
        {"999999999999", false, false,
         "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset "
         "dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć"},
        {"1234567890123", false, false, std::nullopt},
        {"2", true, false, "dwie"},
        {"1002", true, false, "tysiąc dwie"},
        {"2000", true, false, "dwa tysiące"},
        {"12", true, false, "dwanaście"},
        {"1", false, true, "jednego"},
        {"1", true, true, "jednego"},
        {"1000", false, true, "tysiąca"},
        {"1500", false, true, "tysiąc pięciuset"},
        {"2000", false, true, "dwóch tysięcy"},
        {"5500", false, true, "pięciu tysięcy pięciuset"},
        {"21000", false, true, "dwudziestu jeden tysięcy"},
        {"-5", false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl_cardinal_words(c.digits, c.feminine, c.genitive), c.words) << c.digits;
}

TEST(PolishNumberWords, OrdinalsInFourForms)
{
    struct Case {
        std::string_view digits;
        bool feminine, genitive;
        Words words;
    };
    // Only the end of the number becomes ordinal: in 2024 the thousands stay cardinal while both
    // the twenty and the four are inflected, and in 101 only the one is. Unlike the cardinals,
    // "007" is read here, but "0999" and "00" are not. 2000 has a word of its own, and 3000 has
    // none.
    const Case cases[] = {
        {"21", false, false, "dwudziesty pierwszy"},
        {"100", false, false, "setny"},
        {"101", false, false, "sto pierwszy"},
        {"101", true, false, "sto pierwsza"},
        {"300", false, false, "trzystetny"},
        {"300", false, true, "trzystetnego"},
        {"300", true, true, "trzystetnej"},
        {"1000", false, false, "tysięczny"},
        {"1000", true, true, "tysięcznej"},
        {"2000", false, true, "dwutysięcznego"},
        {"2024", false, true, "dwa tysiące dwudziestego czwartego"},
        {"1980", false, true, "tysiąc dziewięćset osiemdziesiątego"},
        {"3000", false, false, std::nullopt},
        {"12345", false, false, std::nullopt},
        {"007", false, false, "siódmy"},
        {"0999", false, false, std::nullopt},
        {"0", true, false, "zerowa"},
        {"00", false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl_ordinal_words(c.digits, c.feminine, c.genitive), c.words) << c.digits;
}

// The feminine nominative of the whole hundreds: the feminine genitive with
// its "-ej" made "-a".
TEST(PolishNumberWords, FeminineHundredsFollowTheirGenitives)
{
    const std::string_view expected[] = {"setna",      "dwusetna",  "trzystetna", "czterechsetna", "pięćsetna",
                                         "sześćsetna", "siedemsetna", "osiemsetna", "dziewięćsetna"};
    for (unsigned h = 1; h <= 9; ++h) {
        const std::string digits = std::to_string(h * 100);
        const auto nominative = pl_ordinal_words(digits, true, false);
        const auto genitive = pl_ordinal_words(digits, true, true);
        // Stops before the dereferences below, which need both forms to be present.
        ASSERT_TRUE(nominative && genitive) << digits;
        EXPECT_EQ(*nominative, expected[h - 1]);
        // Cutting two bytes is sound in UTF-8 here because the ending "ej" is plain ASCII:
        // "setnej" becomes "setn" and then "setna".
        EXPECT_EQ(genitive->substr(0, genitive->size() - 2) + "a", *nominative);
    }
}

TEST(PolishNumberReaders, SignsDigitsGroupsAndDecimals)
{
    // The sign word carries its own trailing space, so it can be put straight in front of the
    // number words. After "-" a space stays in the rest, which then no longer starts with a digit;
    // after "~" it is swallowed.
    EXPECT_EQ(pl_split_sign("-5").rest, "5");
    EXPECT_EQ(pl_split_sign("-5").sign_word, "minus ");
    EXPECT_EQ(pl_split_sign("- 5").rest, " 5");
    EXPECT_EQ(pl_split_sign("~ 5").rest, "5");
    EXPECT_EQ(pl_split_sign("~ 5").sign_word, "około ");
    EXPECT_EQ(pl_split_sign("±5").sign_word, "plus minus ");
    EXPECT_EQ(pl_split_sign("5").sign_word, "");
    EXPECT_EQ(pl_digit_words("0123"), "zero jeden dwa trzy");
    EXPECT_EQ(pl_digit_words("12a"), std::nullopt);
    EXPECT_EQ(pl_digit_words(""), std::nullopt);
    EXPECT_EQ(pl_grouped_cardinal_words("1 234", false, false), "tysiąc dwieście trzydzieści cztery");
    EXPECT_EQ(pl_grouped_cardinal_words("1.234", false, false, true), "tysiąc dwieście trzydzieści cztery");
    EXPECT_EQ(pl_grouped_cardinal_words("1.234", false, false, false), std::nullopt);
    // In order: two different separators, a last group of two digits, a leading zero, and thirteen
    // digits, one more than the cardinals can read.
    for (std::string_view refused : {"1.234 567", "12 34", "0 123", "1 234 567 890 123"})
        EXPECT_EQ(pl_grouped_cardinal_words(refused, false, false), std::nullopt) << refused;
    EXPECT_EQ(pl_grouped_cardinal_words("123 456", false, true), "stu dwudziestu trzech tysięcy czterystu pięćdziesięciu sześciu");
    EXPECT_TRUE(pl_can_read_cardinal("1500", true));
    EXPECT_TRUE(pl_can_read_cardinal("2000", true));
    EXPECT_TRUE(pl_can_read_cardinal("2000", false));
    EXPECT_FALSE(pl_is_number_text(""));
    struct Case {
        std::string_view span;
        Words words;
        double cost;
    };
    // One or two decimals are read as a number, "14" as "czternaście", but a leading zero is
    // spoken, and four decimals go digit by digit. A dot used as the decimal mark costs 0.2; a dot
    // that groups thousands before a comma costs nothing.
    const Case decimals[] = {
        {"3,14", "trzy przecinek czternaście", 0},
        {"3.14", "trzy przecinek czternaście", 0.2},
        {"1.234,5", "tysiąc dwieście trzydzieści cztery przecinek pięć", 0},
        {"3,0", std::nullopt, 0},
        {"3,05", "trzy przecinek zero pięć", 0},
        {"3,1416", "trzy przecinek jeden cztery jeden sześć", 0},
        {",5", std::nullopt, 0},
        {"5,", std::nullopt, 0},
        {"1.2.3", std::nullopt, 0},
    };
    for (const Case& c : decimals) {
        const auto d = pl_decimal_words(c.span);
        ASSERT_EQ(d.has_value(), c.words.has_value()) << c.span;
        // A refused span has no cost to compare, so the 0 in those rows is only a filler.
        if (d) {
            EXPECT_EQ(d->words, *c.words);
            EXPECT_EQ(d->cost, c.cost);
        }
    }
}

TEST(PolishMathReadings, FractionsPercentagesRangesAndPowers)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(pl_fraction_readings("½")), V{"jedna druga"});
    // The reading with "i pół" comes first, and only where a whole number precedes the half: "½"
    // alone keeps the single reading "jedna druga".
    EXPECT_EQ(texts(pl_fraction_readings("1½")), (V{"jeden i pół", "jeden i jedna druga"}));
    EXPECT_EQ(texts(pl_fraction_readings("1 ½")), (V{"jeden i pół", "jeden i jedna druga"}));
    EXPECT_EQ(texts(pl_fraction_readings("-½")), V{"minus jedna druga"});
    EXPECT_EQ(texts(pl_fraction_readings("2 3/4")), V{"dwa i trzy czwarte"});
    // Glued to the fraction, the whole number is no mixed number: "11/2" is
    // a house and its flat, read as two numbers elsewhere.
    EXPECT_EQ(texts(pl_fraction_readings("11/2")), V{});
    EXPECT_EQ(texts(pl_fraction_readings("1 1/2")), (V{"jeden i pół", "jeden i jedna druga"}));
    EXPECT_EQ(texts(pl_fraction_readings("7/9")), V{"siedem dziewiątych"});
    // Fractions no row holds: the ordinal in the singular after one, the
    // nominative plural after two to four (not twelve to fourteen), else the
    // genitive plural.
    const std::pair<std::string_view, std::string_view> built[] = {
        {"1/11", "jedna jedenasta"},   {"2/9", "dwie dziewiąte"},
        {"3/7", "trzy siódme"},         {"5/12", "pięć dwunastych"},
        {"13/20", "trzynaście dwudziestych"}, {"22/25", "dwadzieścia dwie dwudzieste piąte"},
        {"4/100", "cztery setne"},      {"-3/16", "minus trzy szesnaste"},
    };
    for (const auto& [written, spoken] : built)
        EXPECT_EQ(texts(pl_fraction_readings(written)), V{std::string(spoken)}) << written;
    // With a numerator above the denominator there is no fraction reading at all.
    EXPECT_TRUE(pl_fraction_readings("9/7").empty());
    EXPECT_EQ(texts(pl_decimal_percent_readings("-5%")), V{"minus pięć procent"});
    EXPECT_EQ(texts(pl_decimal_percent_readings("2,5")), V{"dwa przecinek pięć"});
    const Readings dotted = pl_decimal_percent_readings("1.5%");
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0].text, "jeden przecinek pięć procent");
    EXPECT_DOUBLE_EQ(dotted[0].cost, 0.2);
    // Only the right side of a range is genitive, "dwudziestu" against "dziesięć". A dash with
    // nothing before it is a minus sign, not a range.
    EXPECT_EQ(texts(pl_math_readings("10-20")), V{"dziesięć do dwudziestu"});
    EXPECT_EQ(texts(pl_math_readings("-10")), V{"minus dziesięć"});
    const Readings ratio = pl_math_readings("2:0");
    ASSERT_EQ(ratio.size(), 1u);
    EXPECT_EQ(ratio[0].text, "dwa do zera");
    EXPECT_DOUBLE_EQ(ratio[0].cost, 0.05);
    EXPECT_EQ(texts(pl_math_readings("1 000-2 000")), V{"tysiąc do dwóch tysięcy"});
    // A square has a short reading, placed before the general one. The exponent is spoken as a
    // feminine genitive ordinal, so a letter as exponent has no reading; neither has a base of two
    // letters.
    EXPECT_EQ(texts(pl_math_readings("x^2")), (V{"x do kwadratu", "x do potęgi drugiej"}));
    EXPECT_EQ(texts(pl_math_readings("-2^10")), V{"minus dwa do potęgi dziesiątej"});
    EXPECT_TRUE(pl_math_readings("x^n").empty());
    EXPECT_TRUE(pl_math_readings("ab^2").empty());
    EXPECT_EQ(texts(pl_math_readings("2 = 2")), V{"dwa równa się dwa"});
    // The cardinal words refuse a leading zero, so such a number is read digit by digit instead.
    EXPECT_EQ(texts(pl_math_readings("0123")), V{"zero jeden dwa trzy"});
    EXPECT_EQ(texts(pl_math_readings("2 do potęgi 5")), V{"dwa do potęgi piątej"});
}

TEST(PolishMoney, AmountsTakeTheirUnitsForm)
{
    const TsvRow& zloty = pl_currency_table()[0];
    struct Case {
        std::string_view amount;
        std::string first;
        double cost;
    };
    // The last digits choose the form as they do for thousands: 2, 22 and 1002 take "złote", 12
    // and 21 "złotych". With nothing before the comma but zeros, only the groszy are spoken, at
    // -0.2. "5,00" costs -0.1 in the reading that leaves out the zero groszy.
    const Case cases[] = {
        {"1", "jeden złoty", 0},
        {"2", "dwa złote", 0},
        {"5", "pięć złotych", 0},
        {"12", "dwanaście złotych", 0},
        {"22", "dwadzieścia dwa złote", 0},
        {"21", "dwadzieścia jeden złotych", 0},
        {"1 000", "tysiąc złotych", 0},
        {"1 002", "tysiąc dwa złote", 0},
        {"0,01", "jeden grosz", -0.2},
        {"0,05", "pięć groszy", -0.2},
        {"00,22", "dwadzieścia dwa grosze", -0.2},
        {"1.000,50", "tysiąc złotych pięćdziesiąt groszy", 0},
        {"5,00", "pięć złotych", -0.1},
        {"5k", "pięć tysięcy złotych", 0},
        {"2 mln", "dwa miliona złotych", 0},
        {"1,5 mln", "jeden przecinek pięć miliona złotych", 0},
    };
    for (const Case& c : cases) {
        const Readings r = pl_money_readings(c.amount, zloty);
        ASSERT_FALSE(r.empty()) << c.amount;
        EXPECT_EQ(r[0].text, c.first) << c.amount;
        EXPECT_DOUBLE_EQ(r[0].cost, c.cost) << c.amount;
    }
    EXPECT_EQ(texts(pl_money_readings("5,00", zloty)), (std::vector<std::string>{"pięć złotych", "pięć złotych zero groszy"}));
    EXPECT_TRUE(pl_money_readings("05,00", zloty).empty());
    // Without a scale word the decimals must be two digits, so "1,5" fails here although "1,5 mln"
    // is read. Likewise "k" has to touch its number, while "mln" may follow a space.
    EXPECT_TRUE(pl_money_readings("1,5", zloty).empty());
    EXPECT_TRUE(pl_money_readings("5 k", zloty).empty());
    // The ending begins with a space so that it can be appended to the amount's words. Text with
    // no per-unit part comes back whole.
    EXPECT_EQ(pl_split_per_unit("5 zł/os.").rest, "5 zł");
    EXPECT_EQ(pl_split_per_unit("5 zł/os.").ending, " za osobę");
    EXPECT_EQ(pl_split_per_unit("5/godz.").rest, "5");
    EXPECT_EQ(pl_split_per_unit("5 km").rest, "5 km");
    EXPECT_TRUE(pl_is_feminine_unit("h"));
    EXPECT_FALSE(pl_is_feminine_unit("H"));
    EXPECT_TRUE(pl_is_feminine_unit("godz."));
    EXPECT_FALSE(pl_is_feminine_unit("km"));
    // The function returns row indices into the currency table, not rows. An empty span matches no
    // row, so callers must be ready for an empty result before they take the first index.
    const auto dollar_rows = pl_currency_rows_for_span("$5");
    ASSERT_FALSE(dollar_rows.empty());
    EXPECT_EQ(pl_currency_table()[dollar_rows[0]][0], "$");
    const auto zloty_rows = pl_currency_rows_for_span("5 zł");
    ASSERT_EQ(zloty_rows.size(), 1u);
    EXPECT_EQ(pl_currency_table()[zloty_rows[0]][0], "zł");
    EXPECT_TRUE(pl_currency_rows_for_span("").empty());
}

TEST(PolishDatesAndTimes, DaysYearsAndClocks)
{
    // A day has at most two digits and lies between 1 and 31; a leading zero is accepted, as "05"
    // shows.
    for (std::string_view refused : {"0", "32", "123", "1a"})
        EXPECT_EQ(pl_day_ordinal(refused), std::nullopt) << refused;
    EXPECT_EQ(pl_day_ordinal("05"), "piątego");
    EXPECT_EQ(pl_day_ordinal("31"), "trzydziestego pierwszego");
    for (std::string_view refused : {"999", "3000", "0999"})
        EXPECT_EQ(pl_year_words(refused), std::nullopt) << refused;
    EXPECT_EQ(pl_year_words("2024"), "dwa tysiące dwudziestego czwartego roku");
    EXPECT_EQ(pl_clock_words("24:00", false), std::nullopt);
    EXPECT_EQ(pl_clock_words("7:5", false), std::nullopt);
    EXPECT_EQ(pl_clock_words("12:75", false), "dwunasta siedemdziesiąt pięć");
    EXPECT_EQ(pl_clock_words("12:30:", false), std::nullopt);
    // The hour is an ordinal, except that hour zero stays "zero", or "zera" when the flag is set.
    // Minutes are cardinals and keep their leading zero: "05" is "zero pięć".
    EXPECT_EQ(pl_clock_words("0:15", false), "zero piętnaście");
    EXPECT_EQ(pl_clock_words("0:15", true), "zera piętnaście");
    EXPECT_EQ(pl_clock_words("13:05:30", false), "trzynasta zero pięć trzydzieści");
    EXPECT_EQ(pl_clock_words("1:2:3:4", false), std::nullopt);
    using V = std::vector<std::string>;
    // Midnight has a name, which comes first; the plain reading is the hour "zero" followed by the
    // minutes "zero zero".
    EXPECT_EQ(pl_time_readings("00:00", false), (V{"północ", "zero zero zero"}));
    EXPECT_EQ(pl_time_readings("12:30 UTC+2", false), V{"dwunasta trzydzieści u t c plus dwa"});
    EXPECT_TRUE(pl_time_readings("12:30 UTC+123", false).empty());
    EXPECT_EQ(pl_time_readings("12:30:45 UTC", false), V{"dwunasta trzydzieści czterdzieści pięć u t c"});
}

TEST(PolishSerials, CutsAndTheirReadingsComeInTheSameOrder)
{
    // "A4B" passes but a fourth run, as in "A4B5", does not. A dot needs digits on both sides, and
    // a letter outside ASCII such as "Ł" is refused.
    for (std::string_view token : {"A", "12.5", "A4B"})
        EXPECT_TRUE(pl_is_serial_token(token)) << token;
    for (std::string_view token : {"", "12.", "A4B5", "Ł4", "A-4", ".5"})
        EXPECT_FALSE(pl_is_serial_token(token)) << token;
    EXPECT_EQ(pl_serial_token_words("X5.5"), "X pięć kropka pięć");
    EXPECT_EQ(pl_serial_token_words("007"), "zero zero siedem");
    EXPECT_EQ(pl_serial_token_words("1.05"), "jeden kropka zero pięć");
    // Dotted numbers before a mark no token ends with: the tail after each
    // cut reads as no token, and is walked once, where every one of the 2^n
    // ways of cutting the head walked it again. The tails walked of a code
    // that gives no cut are counted, sixteen numbers' before sixty's, so
    // that a walk that forgot them fails at once.
    const auto dotted_then_mark = [](int numbers) {
        std::string code;
        for (int i = 0; i < numbers; ++i)
            code += "1.";
        return code + "?";
    };
    const std::string sixteen = dotted_then_mark(16);
    const std::string sixty = dotted_then_mark(60);
    for (std::string_view code : std::initializer_list<std::string_view>{
             "AB-12.5", "A-B-C", "1.2", "12/5", "B-52", "1.1.1.1.1.1.1.1.1.1.1.1", "1.1.1.1.1.1.1.1.1?", "1.2-3.?",
             sixteen, sixty}) {
        // A tail can begin at the start of the code or after a separator, so a walk that visits
        // each tail once makes at most separators plus one visits. For "AB-12.5" that is 3.
        const auto tails = static_cast<std::size_t>(std::count_if(code.begin(), code.end(), [](char c) {
                               return c == '-' || c == '.' || c == '/';
                           })) + 1;
        std::vector<SpanCandidate> out;
        SerialSink sink{out, 7};
        pl_serial_split_candidates(code, sink, 0);
        std::vector<std::string> parts;
        std::vector<SerialReading> readings;
        // Walks the same cuts a second time, now for the words. The two walks must agree on order,
        // because a candidate carries only its rank, and its text is found later by that number.
        const std::size_t read_tails = pl_serial_readings(code, parts, readings, 0);
        // The bound on tails is checked only for codes without any cut, where all the work is for
        // nothing.
        if (out.empty()) {
            ASSERT_LE(sink.tails_walked, tails) << code;
            ASSERT_LE(read_tails, tails) << code;
        }
        ASSERT_EQ(out.size(), readings.size()) << code;
        ASSERT_LE(out.size(), static_cast<std::size_t>(pl_serial_most_cuts)) << code;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].rank, static_cast<std::int32_t>(i));
            EXPECT_EQ(out[i].weight, weight_with_cost(pl_serial_weight, readings[i].second)) << code;
        }
    }
    std::vector<std::string> parts;
    std::vector<SerialReading> readings;
    // The dot can stay inside a token, giving "12.5" with "kropka", or be a place to cut, giving
    // "12" and "5" with nothing spoken between. The hyphen is silent in both readings.
    pl_serial_readings("AB-12.5", parts, readings, 0);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].first, "AB dwanaście kropka pięć");
    EXPECT_EQ(readings[1].first, "AB dwanaście pięć");
}

TEST(PolishContextWords, SpellingAndReferenceTails)
{
    EXPECT_EQ(pl_spell_chars("A-1"), "A myślnik jeden");
    EXPECT_EQ(pl_spell_chars("a_b.c"), "a podkreślenie b kropka c");
    EXPECT_EQ(pl_spell_chars("a b"), std::nullopt);
    EXPECT_EQ(pl_spell_chars("ż"), std::nullopt);
    // Empty text succeeds with an empty string, unlike pl_digit_words, which refuses it. A caller
    // cannot use the missing value as a test for emptiness.
    EXPECT_EQ(pl_spell_chars(""), "");
    // The words start with a space because they are appended to the reading of what came before. A
    // letter may close the part after the slash, as in "/3a", but not the part after the colon, so
    // ":12a" is refused.
    EXPECT_EQ(pl_reference_tail_words(":12"), " dwukropek jeden dwa");
    EXPECT_EQ(pl_reference_tail_words("/3"), " ukośnik trzy");
    EXPECT_EQ(pl_reference_tail_words(":12/3a"), " dwukropek jeden dwa ukośnik trzy a");
    for (std::string_view refused : {":", ":123456", ":12a", ":12/", ":/3", "-5", "/"})
        EXPECT_EQ(pl_reference_tail_words(refused), std::nullopt) << refused;
}

TEST(PolishRender, LeavesACandidateWithTextOrAnUnknownCodeAsItIs)
{
    const CodePoints chars = to_code_points("CO2");
    // This candidate covers the same span as the next one, yet its text has to survive: render
    // fills in only an empty text.
    SpanCandidate written{"name: \"x\"", 3, 1500000, 0};
    PlSerialTagger().render(chars, 0, written);
    EXPECT_EQ(written.text, "name: \"x\"");
    SpanCandidate special{"", 3, 1500000, 0};
    PlSerialTagger().render(chars, 0, special);
    EXPECT_EQ(special.text, "name: \"C\u00A0O\u00A0dwa\"");
    // No reading of "CO2" answers to 99, so the text stays empty rather than taking the words of
    // some other reading.
    SpanCandidate beyond{"", 3, 2000000, 99};
    PlSerialTagger().render(chars, 0, beyond);
    EXPECT_EQ(beyond.text, "");
    const CodePoints number = to_code_points("1.5");
    SpanCandidate far{"", 3, 1100000, 7};
    PlNumberTagger().render(number, 0, far);
    EXPECT_EQ(far.text, "");
}

} // namespace
} // namespace tavro::normaliser::pl
