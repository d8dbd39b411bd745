/*
 * Checks the search that tries the fields of a token in different orders until a callback accepts
 * one. Arrangements are written as short strings of keys, so each test can compare the exact
 * sequence offered as well as the result. The tests cover nested fields, the marker that fixes an
 * order, counting, and groups of several items. The last one runs the shared sentence verbalizer
 * on the toy language.
 */
#include "permute.h"
#include "support/token_fields.h"
#include "support/toy_language.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

using testing::nested_field;
using testing::text_field;

// Writes the order of the fields as text, with the children of a nested field in brackets: a, then
// n holding x and y, gives "an(xy)". Values are left out, so fields with equal keys look the same.
std::string keys(const FieldList& fields)
{
    std::string out;
    for (const TokenField& f : fields) {
        out += f.key;
        if (f.kind == TokenField::Kind::nested)
            out += "(" + keys(f.children) + ")";
    }
    return out;
}

// Records every arrangement offered and accepts one.
std::vector<std::string> offered(const FieldList& fields, const std::string& accept)
{
    std::vector<std::string> seen;
    permute_verbalize(fields, [&](const FieldList& arranged) -> std::optional<std::string> {
        // Recorded before the test, so an accepted arrangement is the last entry of the list.
        seen.push_back(keys(arranged));
        if (keys(arranged) == accept)
            return "ok";
        return std::nullopt;
    });
    return seen;
}

TEST(Permute, OffersEachArrangementOnceStartingWithTheGivenOrder)
{
    const FieldList abc{text_field("a"), text_field("b"), text_field("c")};
    // Accepting "cab" ends the search, so "cba" is never offered. When nothing is accepted, all 3!
    // = 6 orders appear. An empty list still has one arrangement, the empty one.
    EXPECT_EQ(offered(abc, "cab"), (std::vector<std::string>{"abc", "acb", "bac", "bca", "cab"}));
    EXPECT_EQ(offered(abc, "none").size(), 6u);
    EXPECT_EQ(offered({}, "x"), (std::vector<std::string>{""}));
    const FieldList one_nested{nested_field("n", {text_field("x"), text_field("y")})};
    EXPECT_EQ(offered(one_nested, "none"), (std::vector<std::string>{"n(xy)", "n(yx)"}));
}

TEST(Permute, NestedArrangementsVaryInsideEachTopLevelOrder)
{
    const FieldList fields{text_field("a"), nested_field("n", {text_field("x"), text_field("y")})};
    // The nested order changes fastest: both orders of x and y are tried before a and n swap,
    // giving 2 x 2 = 4 arrangements.
    EXPECT_EQ(offered(fields, "none"), (std::vector<std::string>{"an(xy)", "an(yx)", "n(xy)a", "n(yx)a"}));
}

TEST(Permute, PreserveOrderFixesOnlyItsLevel)
{
    // The marker is a field of the list itself and is passed on to the callback in its place. It
    // holds the top level still, while the nested x and y, which have no marker of their own, are
    // still swapped.
    const FieldList fields{TokenField{"preserve_order", TokenField::Kind::preserve_order, {}, {}}, text_field("a"),
                           nested_field("n", {text_field("x"), text_field("y")})};
    EXPECT_EQ(offered(fields, "none"),
              (std::vector<std::string>{"preserve_orderan(xy)", "preserve_orderan(yx)"}));
}

TEST(Permute, MatchVariantStopsAtTheFirstAcceptedArrangement)
{
    const FieldList abc{text_field("a"), text_field("b"), text_field("c")};
    int calls = 0;
    EXPECT_TRUE(permute_until_match(abc, [&](const FieldList& f) { return ++calls, keys(f) == "bac"; }));
    // "bac" comes third, after "abc" and "acb", and no call follows the match.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(permute_until_match({}, [](const FieldList&) { return false; }));
}

TEST(Permute, CountsAndEmptyValues)
{
    EXPECT_EQ(permutation_count({text_field("a"), text_field("b"), text_field("c")}), Count128{6});
    // Levels multiply: 2! orders at the top times 3! inside n make 12.
    EXPECT_EQ(permutation_count({text_field("a"), nested_field("n", {text_field("x"), text_field("y"), text_field("z")})}),
              Count128{12});
    // Equal fields are counted as if they were distinct, so forty copies of "a" count as 40!,
    // about 8 x 10^47. That is beyond the 128-bit maximum of about 3.4 x 10^38, and the count
    // stays at the maximum instead of wrapping.
    FieldList many(40, text_field("a"));
    EXPECT_EQ(permutation_count(many), ~Count128{0}); // 40! saturates
    EXPECT_FALSE(has_none(nested_field("n", {text_field("x")})));
    // The empty value lies two levels down, so the search must go through nested fields to find
    // it.
    EXPECT_TRUE(has_none(nested_field("n", {nested_field("m", {TokenField{"e", TokenField::Kind::empty, {}, {}}})})));
}

TEST(Permute, GroupsTryEveryCombinationFirstItemSlowest)
{
    const std::vector<FieldList> items{{text_field("a"), text_field("b")}, {text_field("x"), text_field("y")}};
    std::vector<std::string> seen;
    const auto result = permute_groups(items, [&](std::span<const FieldList> lists) -> std::optional<std::string> {
        // The callback gets one arranged list per item, in item order, so both indexes are valid
        // for the two items above.
        seen.push_back(keys(lists[0]) + "|" + keys(lists[1]));
        if (seen.back() == "ba|xy")
            return "done";
        return std::nullopt;
    });
    EXPECT_EQ(result, "done");
    EXPECT_EQ(seen, (std::vector<std::string>{"ab|xy", "ab|yx", "ba|xy"}));
}

TEST(SharedSentenceVerbalizer, NeedsSingleTokensItems)
{
    const testing::ToyLanguage toy;
    const auto item = [](FieldList children) { return FieldList{nested_field("tokens", std::move(children))}; };
    // A sentence without items gives an empty string, which is a success; a sentence that cannot
    // be read gives nullopt.
    EXPECT_EQ(verbalize_sentence_shared(toy, {}), "");
    EXPECT_EQ(verbalize_sentence_shared(toy, {item({text_field("name", "hi")}),
                                              item({nested_field("cardinal", {text_field("integer", "42")})})}),
              "hi four two");
    // The same name field as above, but without the "tokens" field around it, is refused.
    EXPECT_EQ(verbalize_sentence_shared(toy, {{text_field("name", "hi")}}), std::nullopt);
    EXPECT_EQ(verbalize_sentence_shared(toy, {item({text_field("other")})}), std::nullopt);
}

} // namespace
} // namespace tavro::normaliser
