// Single fields of token text: the shared writers, the quotable rule they
// keep, and the small readers and verbalisers languages share.

#include "lang/common/verbalizers.h"
#include "tag/fields.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

// Two bytes in UTF-8, C2 and A0. Names carry it in place of a plain space.
const std::string nbsp = "\u00A0";

// The value a field's text reads back as inside one tokens item.
std::optional<std::string> read_back(const std::string& field_text)
{
    // The text must parse as one item with exactly one field. If a quote inside the value ends it
    // early, the parse fails, or the result has another shape or value, and the caller sees a
    // mismatch.
    const auto items = parse_token_text("tokens { " + field_text + " }");
    if (!items || items->size() != 1 || (*items)[0][0].children.size() != 1)
        return std::nullopt;
    return (*items)[0][0].children[0].value;
}

TEST(QuotedField, WritesEveryQuotableValueSoThatItReadsBackAndRefusesTheRest)
{
    // A quote is harmful only when a space follows it, because that looks like the end of the
    // value. So end" and a "b can be written, while a" b and a quote with a space after it cannot.
    const std::string values[] = {"12", "", "a\"b", "end\"", "\"start", "a \"b", "say \"hi\" now", "a\" b", "\" "};
    for (const std::string& value : values) {
        const auto written = quoted_field("integer", value);
        if (!quotable(value)) {
            EXPECT_FALSE(written.has_value()) << value;
            // What an unchecked writer makes of it does not read back.
            std::string unchecked;
            push_quoted_field(unchecked, "integer", value);
            EXPECT_NE(read_back(unchecked), value) << value;
            continue;
        }
        ASSERT_TRUE(written.has_value()) << value;
        EXPECT_EQ(*written, "integer: \"" + value + "\"");
        // An empty value is written like the others, but only its written form is checked, not
        // what it reads back as.
        if (!value.empty()) {
            EXPECT_EQ(read_back(*written), value) << value;
        }
    }
}

TEST(NameField, WritesSpacesAsNoBreakSpacesAndRefusesAQuoteBeforeASpace)
{
    struct Case {
        std::string words;
        std::optional<std::string> field;
    };
    // Each plain space turns into one no-break space, so a double space stays double. A tab is
    // left alone, and a no-break space already present passes through unchanged. The quote before
    // a space in the last case makes the whole name fail, and no partly written field is returned.
    const Case cases[] = {
        {"two  spaces", "name: \"two" + nbsp + nbsp + "spaces\""},
        {"", "name: \"\""},
        {"already" + nbsp + "apart", "name: \"already" + nbsp + "apart\""},
        {"a\tb", "name: \"a\tb\""},
        {"ends\"", "name: \"ends\"\""},
        {"say \"hi\" now", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_field(c.words), c.field) << c.words;
    EXPECT_FALSE(quotable(std::u32string_view(U"a\" b")));
    EXPECT_TRUE(quotable(std::u32string_view(U"a \"b")));
}

TEST(JoinTokens, PutsTheItemBreakBetweenItems)
{
    const std::string items[] = {"name: \"a\"", "cardinal { integer: \"1\" }"};
    // The joint closes one item and opens the next, but the outermost braces are left to the
    // caller. That is why a single item comes back unchanged, and why the parse below adds the
    // wrapper itself.
    EXPECT_EQ(join_tokens(items), "name: \"a\" } tokens { cardinal { integer: \"1\" }");
    EXPECT_EQ(join_tokens(std::span<const std::string>(items, 1)), "name: \"a\"");
    const auto parsed = parse_token_text("tokens { " + join_tokens(items) + " }");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->size(), 2u);
}

TEST(NoBreakSpaces, TurnEachIntoOneSpace)
{
    EXPECT_EQ(nbsp_to_space("a" + nbsp + nbsp + "b" + nbsp), "a  b ");
    // The text is appended to what the string already holds, so the x: in front has to survive.
    std::string out = "x:";
    split_on_nbsp(out, "c" + nbsp + "d");
    EXPECT_EQ(out, "x:c d");
    EXPECT_EQ(nbsp_to_space("\xC2"), "\xC2") << "a lone lead byte is copied";
}

TEST(StrIsSingleChar, IsTrueOnlyForExactlyThatOneCharacter)
{
    // The comparison is by character and not by byte: this Cyrillic letter takes two bytes in
    // UTF-8 and still counts as one.
    EXPECT_TRUE(str_is_single_char("\u0436", U'\u0436'));
    EXPECT_TRUE(str_is_single_char("-", '-'));
    EXPECT_FALSE(str_is_single_char("", '-'));
    EXPECT_FALSE(str_is_single_char("--", '-'));
    EXPECT_FALSE(str_is_single_char("\u0436", U'\u0437'));
}

// An empty value gets a kind of its own, so the cases below can write an empty field simply as an
// empty string.
TokenField text(std::string key, std::string value)
{
    return {std::move(key), value.empty() ? TokenField::Kind::empty : TokenField::Kind::text, std::move(value), {}};
}

TokenField nested(std::string key, FieldList children)
{
    return {std::move(key), TokenField::Kind::nested, {}, std::move(children)};
}

// The flag has neither a value nor children, yet it takes up a place in a field list. The cases
// below use it as something left unread.
TokenField keep_order()
{
    return {"preserve_order", TokenField::Kind::preserve_order, {}, {}};
}

TEST(FieldHasValue, EmptyQuotesAnywhereInsideMeanNoValue)
{
    EXPECT_TRUE(field_has_value(text("a", "1")));
    EXPECT_FALSE(field_has_value(text("a", "")));
    // A nested field without children still has a value. Only an empty text inside takes it away,
    // and at any depth: below, the empty c within b outweighs the filled a next to it.
    EXPECT_TRUE(field_has_value(nested("money", {})));
    EXPECT_TRUE(field_has_value(nested("money", {text("a", "1"), keep_order()})));
    EXPECT_FALSE(field_has_value(nested("money", {text("a", "1"), nested("b", {text("c", "")})})));
}

// Fixes the sign word, so that the function has the plain cursor signature which the class table
// further down needs.
std::optional<std::string> signed_cardinal(FieldCursor& cursor)
{
    return signed_integer(cursor, "minus ");
}

std::optional<std::string> signed_cardinal_list(const FieldList& fields)
{
    // The cursor holds a pointer to the caller's list and starts at its first field, so the list
    // must outlive it.
    FieldCursor cursor{&fields};
    return signed_cardinal(cursor);
}

std::optional<std::string> with_minus_prefix(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto prefix = minus_prefix(cursor, "minus ");
    // The cursor position is added after a bar, so one string shows both the prefix and how many
    // fields were used: "|0" means that no sign was taken, "minus |1" that one field was. A
    // refusal is passed on unchanged.
    if (prefix)
        *prefix += "|" + std::to_string(cursor.index);
    return prefix;
}

// A table of a verbaliser over a cursor and one over a list.
std::optional<std::string> by_class(const FieldList& fields)
{
    using Verbalizer = std::optional<std::string> (*)(FieldCursor&);
    // The table picks the function by the key of the token's only field, and the function then
    // reads the children of that field through a cursor.
    static constexpr TokenClass<Verbalizer> classes[] = {{"cardinal", signed_cardinal}, {"ordinal", ordinal_integer}};
    return verbalize_token_class(fields, classes);
}

std::optional<std::string> by_list_class(const FieldList& fields)
{
    using Verbalizer = std::optional<std::string> (*)(const FieldList&);
    // Here the table holds functions that take the whole child list, so the same dispatcher is
    // tested with both signatures.
    static constexpr TokenClass<Verbalizer> classes[] = {{"ordinal", integer_field}};
    return verbalize_token_class(fields, classes);
}

TEST(SharedVerbalizers, SpeakExactlyTheirOwnFieldLists)
{
    using Verbalizer = std::optional<std::string> (*)(const FieldList&);
    struct Case {
        const char* what;
        Verbalizer verbalize;
        FieldList fields;
        std::optional<std::string> spoken;
    };
    // Shared by the accepted date and by the case where a second field after the date makes the
    // token fail.
    const FieldList date_dmy{text("day", "15"), text("month", "August"), text("year", "1947")};
    // An expected std::nullopt means refusal. Fields are read in a fixed order and all must be
    // used, so an extension before the number, a month before the day and a leftover flag are all
    // refused. Trailing blanks of a telephone part do not double up: "five five  " and two give
    // "five five two". No-break spaces in a name or month come out as plain ones, but a plain
    // space already in a name is refused.
    const Case cases[] = {
        {"integer", integer_field, {text("integer", "twenty first")}, "twenty first"},
        {"integer with order flag", integer_field, {text("integer", "x"), keep_order()}, std::nullopt},
        {"empty integer", integer_field, {text("integer", "")}, std::nullopt},
        {"quoted integer", integer_field, {text("integer", "a\"b")}, std::nullopt},
        {"other key", integer_field, {text("cardinal", "x")}, std::nullopt},
        {"telephone", verbalize_telephone,
         {text("country_code", "plus one"), text("number_part", "five five  "), text("extension", "two")},
         "plus one five five two"},
        {"number only", verbalize_telephone, {text("number_part", "five")}, "five"},
        {"no number", verbalize_telephone, {text("country_code", "one")}, std::nullopt},
        {"extension first", verbalize_telephone, {text("extension", "2"), text("number_part", "5")}, std::nullopt},
        {"leftover", verbalize_telephone, {text("number_part", "5"), keep_order()}, std::nullopt},
        {"word", basic_verbalize_token, {text("name", "New" + nbsp + "York")}, "New York"},
        {"word with space", basic_verbalize_token, {text("name", "a b")}, std::nullopt},
        {"date", basic_verbalize_token, {nested("date", date_dmy)}, "15 August 1947"},
        {"date with no-break space", basic_verbalize_token,
         {nested("date", {text("day", "15"), text("month", "de" + nbsp + "mayo"), text("year", "1947")})},
         "15 de mayo 1947"},
        {"month first", basic_verbalize_token,
         {nested("date", {text("month", "August"), text("day", "15"), text("year", "1947")})}, std::nullopt},
        {"fourth child", basic_verbalize_token,
         {nested("date", {text("day", "15"), text("month", "August"), text("year", "1947"), text("era", "AD")})},
         std::nullopt},
        {"empty year", basic_verbalize_token,
         {nested("date", {text("day", "15"), text("month", "August"), text("year", "")})}, std::nullopt},
        {"quote in value", basic_verbalize_token,
         {nested("date", {text("day", "15"), text("month", "Aug\"ust"), text("year", "1947")})}, std::nullopt},
        {"two fields", basic_verbalize_token, {nested("date", date_dmy), text("name", "x")}, std::nullopt},
        {"cardinal", signed_cardinal_list, {text("integer", "five")}, "five"},
        {"negative cardinal", signed_cardinal_list, {text("negative", "true"), text("integer", "five")}, "minus five"},
        {"negative not true", signed_cardinal_list, {text("negative", "false"), text("integer", "five")},
         std::nullopt},
        {"sign alone", signed_cardinal_list, {text("negative", "true")}, std::nullopt},
        {"cardinal leftover", signed_cardinal_list, {text("integer", "five"), text("units", "m")}, std::nullopt},
        {"no sign", with_minus_prefix, {text("integer", "five")}, "|0"},
        {"sign", with_minus_prefix, {text("negative", "true"), text("integer", "five")}, "minus |1"},
        {"nested sign", with_minus_prefix, {nested("negative", {text("a", "1")})}, std::nullopt},
        {"by class", by_class, {nested("cardinal", {text("negative", "true"), text("integer", "five")})},
         "minus five"},
        {"by other class", by_class, {nested("ordinal", {text("integer", "third")})}, "third"},
        {"class it lacks", by_class, {nested("money", {text("integer", "five")})}, std::nullopt},
        {"class and more", by_class, {nested("ordinal", {text("integer", "third")}), text("name", "x")},
         std::nullopt},
        {"class as text", by_class, {text("ordinal", "third")}, std::nullopt},
        {"class over a list", by_list_class, {nested("ordinal", {text("integer", "third")})}, "third"},
    };
    // The label is printed with a failure, since the rows share a single assertion.
    for (const Case& c : cases)
        EXPECT_EQ(c.verbalize(c.fields), c.spoken) << c.what;
}

} // namespace
} // namespace tavro::normaliser
