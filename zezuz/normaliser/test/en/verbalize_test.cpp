/*
 * Checks three steps of English speech text: turning a token's fields into words, pulling a
 * quantity out of a decimal's fractional part, and tidying the finished sentence. The field lists
 * are built by hand with text_field and nested_field, so the first two steps are tested without
 * tagging any text. A result of std::nullopt means the fields have no reading, which the tests
 * keep apart from an empty string. The tidying examples are input and output pairs that all run
 * through one equality check, and a last test fixes which characters count as closing punctuation.
 */
#include "lang/en/english.h"
#include "lang/en/postprocess.h"
#include "lang/en/verbalize/verbalizers.h"
#include "tag/token_text.h"

#include "../support/token_fields.h"

#include <tavro_testing/case_names.hpp>

#include <gtest/gtest.h>

namespace tavro::normaliser::en {
namespace {

using testing::nested_field;
using testing::text_field;

TEST(TokenVerbalizer, EmptyValuesWhereTheFieldsAllowThem)
{
    EXPECT_EQ(en_verbalize_token({text_field("name", "")}), "");
    EXPECT_EQ(en_verbalize_token({nested_field("cardinal", {text_field("integer", "")})}), "");
    // The empty suffix adds no word, but the space before it stays, hence the blank at the end of
    // "three ten ".
    EXPECT_EQ(en_verbalize_token({nested_field(
                  "time", {text_field("hours", "three"), text_field("minutes", "ten"), text_field("suffix", "")})}),
              "three ten ");
    // Without minutes the same empty suffix leaves the token with no reading at all.
    EXPECT_EQ(en_verbalize_token({nested_field("time", {text_field("hours", "three"), text_field("suffix", "")})}),
              std::nullopt);
    EXPECT_EQ(en_verbalize_token({nested_field("decimal", {text_field("integer_part", "one"),
                                                           text_field("fractional_part", "")})}),
              std::nullopt);
}

TEST(TokenVerbalizer, SplitsAnEmbeddedQuantityOnlyOutOfAFractionalPart)
{
    // One value here holds the text of two fields: after five come a quote, the key quantity and
    // million. The repair cuts at that quote and gives million a field of its own, placed after
    // the fractional part.
    const FieldList decimal{nested_field(
        "decimal", {text_field("integer_part", "two"), text_field("fractional_part", "five\"quantity: \"million")})};
    const auto repaired = en_split_fraction_quantity(decimal);
    ASSERT_TRUE(repaired);
    const FieldList expected{nested_field("decimal", {text_field("integer_part", "two"),
                                                      text_field("fractional_part", "five"),
                                                      text_field("quantity", "million")})};
    EXPECT_EQ(*repaired, expected);
    // The same text under integer_part must stay as it is, and the language then finds no reading
    // for it.
    const FieldList other_key{
        nested_field("decimal", {text_field("integer_part", "five\"quantity: \"million")})};
    EXPECT_FALSE(en_split_fraction_quantity(other_key));
    EXPECT_EQ(en_language().verbalize_token(other_key), std::nullopt);
}

struct PostCase {
    std::string in;
    std::string out;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the input on failure
// instead of the raw bytes of the struct.
void PrintTo(const PostCase& c, std::ostream* os)
{
    *os << c.in;
}

class PostProcess : public ::testing::TestWithParam<PostCase> {};

TEST_P(PostProcess, TidiesSpacingQuotesAndPossessives)
{
    EXPECT_EQ(en_postprocess(GetParam().in), GetParam().out);
}

// Near misses sit beside the plain cases: two spaces before a full stop shrink to one and do not
// vanish, a stop after a closing quote keeps its space, and quotes around a lone 5 keep their
// inner spaces.
INSTANTIATE_TEST_SUITE_P(
    Examples, PostProcess,
    ::testing::Values(PostCase{"( hello )", "(hello)"}, PostCase{"Wait , what ?", "Wait, what?"},
                      PostCase{"a  .", "a ."}, PostCase{"\" hello \" .", "\"hello\" ."},
                      PostCase{"\" hello \" , b", "\"hello\" , b"},
                      PostCase{"\" a \" and \" b \"", "\"a\" and \"b\""},
                      PostCase{"a `` quoted '' b", "a \" quoted '' b"}, PostCase{"\" 5 \"", "\" 5 \""},
                      PostCase{"", ""}, PostCase{"rock ' n ' roll", "rock ' n ' roll"},
                      PostCase{"John ' s book", "John's book"}, PostCase{"John' s book", "John's book"},
                      PostCase{"it \u2019 s", "it\u2019s"}, PostCase{"John 's book", "John 's book"},
                      PostCase{"` hi ` there", "`hi` there"}, PostCase{"he said \" no , never \" .", "he said \"no, never\" ."}),
    [](const auto& info) { return tavro::test_rules::caseName(info.index, info.param.in); });

TEST(PostProcess, ClosingPunctuationExcludesOpenersAndQuotes)
{
    for (char32_t c : std::u32string(U".,!?;:)]}\u2026"))
        EXPECT_TRUE(en_closing_punct(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : std::u32string(U"\"&'(-<[`{\u00AB\u2014\u201Ca "))
        EXPECT_FALSE(en_closing_punct(c)) << static_cast<std::uint32_t>(c);
}

} // namespace
} // namespace tavro::normaliser::en
