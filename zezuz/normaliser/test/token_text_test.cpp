/*
 * Checks the token text format in both directions, and the cursor that walks parsed fields.
 * parse_token_text gives a list of items, each a list of fields, or nullopt when the text breaks
 * the grammar; what the writers produce is fed back to it. The cursor tests build their fields by
 * hand, so they do not rest on the parser. The order of their reads matters: a successful read
 * moves the cursor on, a failed one leaves it in place.
 */
#include "tag/token_text.h"

#include "support/token_fields.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

using testing::nested_field;
using testing::text_field;

TEST(ParseTokenText, AcceptsTheGrammar)
{
    // Empty text is a failure, while spaces alone or a lone closing brace parse to no items.
    EXPECT_EQ(parse_token_text(""), std::nullopt);
    EXPECT_EQ(parse_token_text("   "), TokenItems{});
    EXPECT_EQ(parse_token_text("}"), TokenItems{});
    EXPECT_EQ(parse_token_text("tokens { name: \"hi\" }"),
              (TokenItems{{nested_field("tokens", {text_field("name", "hi")})}}));
    // A repeated key keeps its first place but takes its last value: a, b, a gives a with 3, then
    // b.
    EXPECT_EQ(parse_token_text("tokens { a: \"1\" b: \"2\" a: \"3\" }"),
              (TokenItems{{nested_field("tokens", {text_field("a", "3"), text_field("b", "2")})}}));
    EXPECT_EQ(parse_token_text("tokens { x: \"1\" } tokens { x: \"2\" }")->size(), 2u);
    // A quote that no space follows belongs to the value, so a"b is read whole.
    EXPECT_EQ(parse_token_text("tokens { name: \"a\"b\" }"),
              (TokenItems{{nested_field("tokens", {text_field("name", "a\"b")})}}));
    const auto empty = parse_token_text("tokens { name: \"\" }");
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)[0][0].children[0].kind, TokenField::Kind::empty);
    const auto flag = parse_token_text("tokens { preserve_order: true name: \"x\" }");
    ASSERT_TRUE(flag);
    EXPECT_EQ((*flag)[0][0].children[0].kind, TokenField::Kind::preserve_order);
    EXPECT_EQ((*flag)[0][0].children[1], text_field("name", "x"));
}

TEST(ParseTokenText, RejectsMalformedText)
{
    // The causes include a closing quote with no space after it, a quoted flag value, a tab or
    // newline where a space is wanted, a digit in a key, a missing closing brace and a value
    // without quotes.
    for (const char* bad : {"tokens { name: \"hi\"}", "tokens { preserve_order: \"true\" }",
                            "tokens {\tname: \"x\" }", "tokens { name: \"x\" }\ntokens { a: \"b\" }",
                            "tokens { n1: \"x\" }", "tokens { name: \"x\"", "tokens", "tokens { name: x }"})
        EXPECT_EQ(parse_token_text(bad), std::nullopt) << bad;
}

TEST(WriteTokenFields, WritesTextThatParsesBack)
{
    const FieldList fields{nested_field(
        "tokens", {nested_field("cardinal", {text_field("integer", "12")}),
                   TokenField{"preserve_order", TokenField::Kind::preserve_order, {}, {}}, text_field("x", "é")})};
    std::string out;
    write_token_fields({nested_field("tokens", {nested_field("cardinal", {text_field("integer", "12")})})}, out);
    EXPECT_EQ(out, " tokens {  cardinal { integer: \"12\"  }  } ");
    std::string round;
    write_token_fields(fields, round);
    EXPECT_EQ(parse_token_text(round), TokenItems{fields});
    std::string never;
    // The writer throws for a field of kind empty, although the parser yields that kind for a
    // quoted empty value.
    EXPECT_THROW(write_token_fields({TokenField{"x", TokenField::Kind::empty, {}, {}}}, never), std::logic_error);
}

TEST(FieldCursor, ReadsFieldsInOrder)
{
    const FieldList fields{TokenField{"preserve_order", TokenField::Kind::preserve_order, {}, {}},
                           text_field("a", "1"), text_field("b", "q\"x"), nested_field("c", {text_field("d", "2")})};
    FieldCursor cursor{&fields};
    // The cursor still stands on the flag, so a cannot be read until skip_preserve_order has
    // stepped over it.
    EXPECT_EQ(next_string_field(cursor, "a"), std::nullopt);
    EXPECT_TRUE(skip_preserve_order(cursor));
    EXPECT_EQ(next_optional_string_field(cursor, "z").outcome, OptionalField::absent);
    EXPECT_EQ(next_string_field(cursor, "a"), "1");
    // The quote inside the value makes this an error, not an absence. The cursor stays at 2 and
    // must be moved by hand to reach c.
    EXPECT_EQ(next_optional_string_field(cursor, "b").outcome, OptionalField::error);
    EXPECT_EQ(cursor.index, 2u);
    ++cursor.index;
    EXPECT_EQ(next_nested_field(cursor, "x"), nullptr);
    const FieldList* c = next_nested_field(cursor, "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->at(0), text_field("d", "2"));
}

TEST(FieldCursor, ReadsAnOptionalFieldAsAbsentPresentOrFailed)
{
    const FieldList fields{text_field("a", "1"), text_field("b", "q\"x"), nested_field("c", {text_field("d", "2")})};
    struct Case {
        std::size_t at;
        std::string_view key;
        bool failed;
        std::optional<std::string_view> value;
        std::size_t after;
    };
    // Columns: start, key, failed, value, index afterwards. Another key, or a start past the last
    // field, is absent without failure; the right key fails if its value holds a quote or is
    // nested. Of these reads, the successful one of a alone moves the index.
    const Case cases[] = {
        {0, "z", false, std::nullopt, 0}, {0, "a", false, "1", 1}, {1, "b", true, std::nullopt, 1},
        {2, "c", true, std::nullopt, 2},  {3, "a", false, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        FieldCursor cursor{&fields, c.at};
        const OptionalText read = next_optional_text(cursor, c.key);
        EXPECT_EQ(read.failed, c.failed) << c.key;
        EXPECT_EQ(read.value, c.value) << c.key;
        EXPECT_EQ(cursor.index, c.after) << c.key;
        cursor.index = c.at;
        bool failed = false;
        EXPECT_EQ(next_optional_field(cursor, c.key, failed), c.value) << c.key;
        EXPECT_EQ(failed, c.failed) << c.key;
    }
    // A failure stays reported through later reads that succeed.
    FieldCursor cursor{&fields, 1};
    bool failed = false;
    next_optional_field(cursor, "b", failed);
    cursor.index = 0;
    EXPECT_EQ(next_optional_field(cursor, "a", failed), "1");
    EXPECT_TRUE(failed);
}

TEST(WriteTokenFields, AQuotedFieldIsAppendedAsTheParserReadsIt)
{
    std::string out = "tokens { ";
    // No space is added around the field, so the caller writes the one that the grammar wants
    // between fields.
    push_quoted_field(out, "name", "x y");
    out += " ";
    push_quoted_field(out, "kind", "");
    out += " }";
    EXPECT_EQ(out, "tokens { name: \"x y\" kind: \"\" }");
    const auto parsed = parse_token_text(out);
    ASSERT_TRUE(parsed);
    ASSERT_EQ((*parsed)[0][0].children.size(), 2u);
    EXPECT_EQ((*parsed)[0][0].children[0], text_field("name", "x y"));
    EXPECT_EQ((*parsed)[0][0].children[1].kind, TokenField::Kind::empty);
}

TEST(EscapeBrackets, PutsABackslashBeforeEveryBracketAndBackslash)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a[b\\c]", "a\\[b\\\\c\\]"}, {"", ""}, {"plain (text)", "plain (text)"}, {"[[]]", "\\[\\[\\]\\]"}};
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(escape_brackets(text), escaped) << text;
}

} // namespace
} // namespace tavro::normaliser
