// The Portuguese pieces the golden tables reach only indirectly: the
// language object's taggers, weights and span matcher, the tables' rows,
// the number speller's scales and the splitting of glued fields.

#include "lang/common/span_matcher.h"
#include "lang/common/telephone_shapes.h"
#include "lang/pt/graph_utils.h"
#include "lang/pt/pt_language.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::pt {
namespace {

// The first twelve members are PtTagger objects whose weight() is compared position by position,
// so swapping two members of unequal weight fails here, while swapping two of equal weight, such
// as members 1 to 8, goes unnoticed. The member after them must be a TelephoneShapeTagger and is
// outside the weight array.
TEST(PortugueseLanguage, IsOneObjectWithProfileNineAndTwelveWeightedTaggersThenTelephoneShapes)
{
    testing::expect_language_row(pt_language, {.code = "pt", .profile = 9});
    // A wrong count ends the test here, before the code below indexes members 0 to 12.
    ASSERT_EQ(pt_tagger().size(), pt_member_count);
    constexpr std::size_t weighted = 12;
    const std::int64_t weights[weighted] = {1010000, 1100000, 1100000, 1100000, 1100000,   1100000,
                                            1100000, 1100000, 1100000, 1110000, 1110000, 100000000};
    for (std::size_t i = 0; i < weighted; ++i) {
        // The cast gives null when a member is of another type; the ASSERT on it then stops the
        // test before weight() is called through a null pointer.
        const auto* tagger = dynamic_cast<const PtTagger*>(pt_tagger().member(i).tagger);
        ASSERT_NE(tagger, nullptr) << i;
        EXPECT_EQ(tagger->weight(), weights[i]) << "member " << i;
    }
    EXPECT_NE(dynamic_cast<const PtWordTagger*>(pt_tagger().member(11).tagger), nullptr);
    EXPECT_NE(dynamic_cast<const TelephoneShapeTagger*>(pt_tagger().member(weighted).tagger), nullptr);
}

TEST(PortugueseSpanMatcher, HoldsTheMarksButNotTheNamedSymbols)
{
    const SpanMatcher& matcher = pt_span_matcher();
    EXPECT_EQ(matcher.weight(), 2100000);
    // The U prefix makes the loop step over whole code points; in a narrow string "€" would come
    // as three bytes. The cast in the message prints the failing character as a number.
    for (char32_t c : std::u32string_view(U"@#%&*+/=^|~_$§™®©£€₩¥°º"))
        EXPECT_FALSE(char_set_contains(matcher.members(), c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : std::u32string_view(U"!.,;:?()[]-'<>{\"`}"))
        EXPECT_TRUE(char_set_contains(matcher.members(), c)) << static_cast<std::uint32_t>(c);
    // Every written form of the Portuguese symbol table is left out.
    for (const TsvRow& row : pt_symbol_words_rows()) {
        // One code point per row is asserted because the lookup below tests symbol[0] alone; the
        // ASSERT also keeps an empty cell from being indexed.
        const CodePoints symbol = to_code_points(row.at(0));
        ASSERT_EQ(symbol.size(), 1u);
        EXPECT_FALSE(char_set_contains(matcher.members(), symbol[0])) << row[0];
    }
}

TEST(PortugueseTables, HoldTheirRows)
{
    EXPECT_EQ(pt_units_singular().entries.size(), 65u);
    EXPECT_EQ(pt_units_plural().entries.size(), 64u);
    EXPECT_EQ(pt_symbol_words_rows().size(), 23u);
    EXPECT_EQ(pt_electronic_symbol_rows().size(), 22u);
    // The loader reads the line of "#" as a comment: no spoken name.
    EXPECT_EQ(pt_electronic_symbol_words().entries.size(), 21u);
    EXPECT_EQ(pt_table_lookup(pt_electronic_symbol_words(), "#"), std::nullopt);
    EXPECT_EQ(pt_months_rows().size(), 21u);
    EXPECT_EQ(pt_decimal_quantities().entries.size(), 9u);
    EXPECT_EQ(pt_table_word(pt_decimal_quantities(), "quatrilhões"), "quatrilhões");
    // A repeated unit answers with its first row.
    EXPECT_EQ(pt_table_word(pt_units_singular(), "kg"), "quilo");
    EXPECT_EQ(pt_table_word(pt_units_plural(), "°F"), "fahrenheit");
    EXPECT_EQ(pt_table_word(pt_ordinal_hundreds(), "cento"), "centésimo");
}

TEST(PortugueseCardinalWords, AreBuiltFromTheNumberTables)
{
    const PtCardinalWords& w = pt_cardinal_words();
    EXPECT_EQ(w.connector, " e ");
    // The index is the digit after the ten: 16 is found at 6.
    EXPECT_EQ(w.teen_words[6], "dezesseis");
    ASSERT_EQ(w.magnitude_rows.size(), 3u); // the heading row is no magnitude
    EXPECT_EQ(w.magnitude_rows[0].magnitude_zeros, 0u);
    EXPECT_EQ(w.magnitude_rows[1].plural_suffix, " bilhões");
    EXPECT_EQ(pt_digit_words()[0], "zero");
    EXPECT_EQ(pt_digit_words()[9], "nove");
}

// Turns the UTF-8 text into code points, the form pt_spell_number takes, and passes its nullopt
// through for text it refuses.
std::optional<PtReading> spell(std::string_view digits)
{
    const CodePoints chars = to_code_points(digits);
    return pt_spell_number(chars);
}

TEST(PortugueseSpeller, ReadsEachScaleWithItsAdjustment)
{
    // The adjustment is compared apart from the words because it does not follow from their scale
    // alone: "um milhão" comes with -1000 but "dois milhões" with 0, while both "um bilhão" and
    // "dois bilhões quinhentos milhões" come with -1000000.
    struct Case {
        std::string_view digits;
        std::string_view words;
        std::int64_t adjustment;
    };
    // The 24-digit row is four blocks of six, named trilhões, bilhões, milhões and nothing, each
    // block with its own "mil". The connector after "mil" depends on what follows: 110500 has it
    // before "quinhentos", but 999999 inside a block has none. The last row mixes a space and a
    // full stop as separators.
    const Case cases[] = {
        {"16", "dezesseis", 0},
        {"999", "novecentos e noventa e nove", 0},
        {"110500", "cento e dez mil e quinhentos", 0},
        {"100000", "cem mil", 0},
        {"10000", "dez mil", 0},
        {"1000000", "um milhão", -1000},
        {"2000000", "dois milhões", 0},
        {"1000000000", "um bilhão", -1000000},
        {"2500000000", "dois bilhões quinhentos milhões", -1000000},
        {"100000000000", "cem bilhões", -1000000},
        {"20000000000", "vinte bilhões", -1000000},
        {"1000000000000000", "mil bilhões", 0},
        {"2000000000000000", "dois mil bilhões", 0},
        {"1001000000000000000", "um trilhão mil bilhões", -1000},
        {"999999999999999999999999",
         "novecentos e noventa e nove mil novecentos e noventa e nove trilhões novecentos e noventa e nove mil "
         "novecentos e noventa e nove bilhões novecentos e noventa e nove mil novecentos e noventa e nove milhões "
         "novecentos e noventa e nove mil novecentos e noventa e nove",
         0},
        {"1 000.000", "um milhão", -1000},
    };
    for (const Case& c : cases) {
        const auto reading = spell(c.digits);
        ASSERT_TRUE(reading) << c.digits;
        EXPECT_EQ(reading->words, c.words) << c.digits;
        EXPECT_EQ(reading->adjustment, c.adjustment) << c.digits;
    }
    for (std::string_view refused : {"", "00", "0123", "1,000", "1 00", "1000 000", "1 000 ", "1\t000",
                                     "1\u00A0000", "1234567890123456789012345", "1.0000"})
        EXPECT_FALSE(spell(refused)) << refused;
    EXPECT_FALSE(spell(std::string(33, '1')));
}

TEST(PortugueseWordEnds, ChangeOnlyWordEndingsAfterTheirPrefixes)
{
    // The prefixes limit which words change: "duzentos" is "duz" followed by "entos" and becomes
    // "duzentas". The last call below passes no prefixes and changes "um" as a whole word, next to
    // quotes too, but not within "umx".
    const std::string_view hundreds[] = {"duz", "quinh"};
    EXPECT_EQ(pt_replace_word_end("duzentos e um", "entos", "entas", hundreds), "duzentas e um");
    EXPECT_EQ(pt_replace_word_end("cento e um", "entos", "entas", hundreds), "cento e um");
    EXPECT_EQ(pt_replace_word_end("um \"um\" umx", "um", "uma"), "uma \"uma\" umx");
}

TEST(PortugueseGluedFields, SplitIntoFieldsOfTheirOwn)
{
    // No space stands between a closing quote and the next key, so the parser takes day, month and
    // year as one text field with quotes inside its value. That field and preserve_order are the
    // two children asserted below; splitting turns them into four.
    const auto items = parse_token_text(
        "tokens { date { day: \"primeiro\"month: \"janeiro\"year: \"dois mil e vinte\" preserve_order: true } }");
    ASSERT_TRUE(items);
    const TokenField& date = items->at(0).at(0).children.at(0);
    ASSERT_EQ(date.children.size(), 2u);
    EXPECT_TRUE(pt_field_has_quote(date));
    const FieldList split = pt_split_glued_fields(date.children);
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(split[0].key, "day");
    EXPECT_EQ(split[0].value, "primeiro");
    EXPECT_EQ(split[1].key, "month");
    EXPECT_EQ(split[1].value, "janeiro");
    EXPECT_EQ(split[2].key, "year");
    EXPECT_EQ(split[2].value, "dois mil e vinte");
    EXPECT_EQ(split[3].kind, TokenField::Kind::preserve_order);
    // A quote that starts no "key: " sequence stays in the value.
    const FieldList stray = pt_split_glued_fields({{"day", TokenField::Kind::text, "dez\"x: y", {}}});
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].value, "dez\"x: y");
}

} // namespace
} // namespace tavro::normaliser::pt
