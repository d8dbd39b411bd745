/*
 * Checks the spoken side of the English normaliser in two separate stages: token fields to words,
 * then the tidying of the finished text. Most cases start as token text, which spoken() wraps,
 * parses and hands to the verbaliser of the English language object. Cases about empty or odd
 * values build their field lists directly, without the parser. The post-processing cases are plain
 * text in and out and use neither tokens nor the verbaliser.
 */
#include "lang/en/english.h"
#include "lang/en/postprocess.h"
#include "lang/en/verbalise/verbalisers.h"
#include "tag/token_text.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en {
namespace {

// Shown when the verbaliser gives no answer, so that a refusal can be told apart from an answer
// that is an empty string.
constexpr std::string_view none = "<none>";

// Token text of one item in, spoken text (or none) out, through the English
// object's token verbaliser.
std::string spoken(const std::string& item)
{
    // The parser is given a full "tokens { ... }" item, so the cases can leave the wrapper out.
    const auto items = parse_token_text("tokens { " + item + " }");
    // A text of its own for failed parsing: a case that expects a refusal cannot pass merely
    // because its token text was malformed. The size check also makes the subscripts below valid.
    if (!items || items->size() != 1)
        return "<unparsed>";
    // The first field of the single item is the "tokens" wrapper, and its children are the fields
    // written in the case.
    const auto text = en_language().verbalize_token((*items)[0][0].children);
    return text ? *text : std::string(none);
}

struct TokenCase {
    std::string token_text;
    std::string spoken;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TokenCase. Failures then name the case by its token text.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.token_text;
}

// Carries no state of its own. The three tables below instantiate it, so one test body serves them
// all.
class TokenVerbaliser : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenVerbaliser, SpeaksTheFieldsInTheirOrderOrAnswersNone)
{
    EXPECT_EQ(spoken(GetParam().token_text), GetParam().spoken);
}

// Inside a name a no-break space stands for a spoken space: "New", this character and "York" are
// spoken "New York", while the same name with a plain space is refused.
const std::string nbsp = "\u00A0";

// Field names, order and values all decide whether there is an answer. A negative of "true" gives
// "minus", but "false" is refused, and so is an unknown extra field. Units "math" are silent
// before the number and refused after it, and preserve_order passes for a measure but not for
// money. For fractions, "two" gives "half" or "halves" by the numerator, and a denominator of
// "one" is read with "over". A whole part turns one half into "and a half", yet one quarter stays
// "and one quarter".
INSTANTIATE_TEST_SUITE_P(
    NumbersMeasuresMoney, TokenVerbaliser,
    ::testing::Values(
        TokenCase{R"(name: "a" other: "b")", std::string(none)},
        TokenCase{R"(name: "New York")", std::string(none)},
        TokenCase{"name: \"New" + nbsp + "York\"", "New York"},
        TokenCase{R"(cardinal { negative: "false" integer: "five" })", std::string(none)},
        TokenCase{R"(cardinal { negative: "true" integer: "five" })", "minus five"},
        TokenCase{R"(cardinal { integer: "five" extra: "x" })", std::string(none)},
        TokenCase{R"(ordinal { integer: "twenty" })", "twentieth"},
        TokenCase{R"(ordinal { integer: "one hundred one" })", "one hundred first"},
        TokenCase{R"(ordinal { integer: "" })", std::string(none)},
        TokenCase{R"(decimal { quantity: "million" })", std::string(none)},
        TokenCase{R"(decimal { integer_part: "one" fractional_part: "" })", std::string(none)},
        TokenCase{R"(decimal { integer_part: "three" fractional_part: "one four" })", "three point one four"},
        TokenCase{R"(decimal { negative: "true" fractional_part: "five" })", "minus point five"},
        TokenCase{R"(decimal { integer_part: "two" fractional_part: "five" quantity: "million" })",
                  "two point five million"},
        TokenCase{R"(decimal { integer_part: "seven" quantity: "billion" })", "seven billion"},
        TokenCase{R"(decimal { integer_part: "two" fractional_part: "five"quantity: "million" })",
                  "two point five million"},
        TokenCase{R"(fraction { numerator: "one" denominator: "two" })", "one half"},
        TokenCase{R"(fraction { numerator: "three" denominator: "two" })", "three halves"},
        TokenCase{R"(fraction { numerator: "three" denominator: "four" })", "three quarters"},
        TokenCase{R"(fraction { numerator: "two" denominator: "three" })", "two thirds"},
        TokenCase{R"(fraction { numerator: "one" denominator: "one" })", "one over one"},
        TokenCase{R"(fraction { numerator: "two" denominator: "one" })", "two over one"},
        TokenCase{R"(fraction { numerator: "five" denominator: "one" })", "five over one"},
        TokenCase{R"(fraction { integer_part: "two" numerator: "one" denominator: "two" })", "two and a half"},
        TokenCase{R"(fraction { integer_part: "one" numerator: "one" denominator: "two" })", "one and a half"},
        TokenCase{R"(fraction { integer_part: "one" numerator: "one" denominator: "four" })",
                  "one and one quarter"},
        TokenCase{R"(fraction { numerator: "one" })", std::string(none)},
        TokenCase{R"(measure { cardinal { integer: "five" } units: "math" })", std::string(none)},
        TokenCase{R"(measure { units: "math" cardinal { integer: "five" } })", "five"},
        TokenCase{R"(measure { cardinal { integer: "five" } units: "kilograms" })", "five kilograms"},
        TokenCase{R"(measure { decimal { integer_part: "one" fractional_part: "five" } units: "meters" })",
                  "one point five meters"},
        TokenCase{R"(measure { fraction { numerator: "one" denominator: "two" } units: "inches" })",
                  "one half inches"},
        TokenCase{R"(measure { units: "number" fraction { numerator: "one" denominator: "two" } })",
                  std::string(none)},
        TokenCase{R"(measure { units: "number" cardinal { integer: "five" } })", "number five"},
        TokenCase{R"(measure { cardinal { integer: "-" } units: "percent" preserve_order: true })", "percent"},
        TokenCase{R"(money { integer_part: "five" currency_maj: "dollars" })", "five dollars"},
        TokenCase{R"(money { integer_part: "five" currency_maj: "dollars" fractional_part: "fifty" currency_min: "cents" })",
                  "five dollars fifty cents"},
        TokenCase{R"(money { fractional_part: "fifty" currency_min: "cents" })", "fifty cents"},
        TokenCase{R"(money { integer_part: "two" fractional_part: "five" quantity: "million" currency_maj: "dollars" })",
                  "two point five million dollars"},
        TokenCase{R"(money { integer_part: "five" currency_maj: "dollars" morphosyntactic_features: "per dozen" })",
                  "five dollars per dozen"},
        TokenCase{R"(money { integer_part: "five" currency_maj: "dollars" morphosyntactic_features: "per fortnight" })",
                  std::string(none)},
        TokenCase{R"(money { integer_part: "five" currency_maj: "dollars" preserve_order: true })",
                  std::string(none)},
        TokenCase{R"(unknown { integer: "five" })", std::string(none)}));

// Symbols are spoken by name, so "a-1" gives "a dash one", and a symbol with no name, such as "{",
// refuses the whole token. Case carries through in part: "Example" is lowered, while the
// all-capital "COM" and "DIDO" stay. Digits after letters are read as a number, so "vuv2000" gives
// "vuv two thousand". A protocol is copied as written and needs a domain after it.
INSTANTIATE_TEST_SUITE_P(
    Electronic, TokenVerbaliser,
    ::testing::Values(
        TokenCase{R"(electronic { username: "john.doe" domain: "example.com" })", "john dot doe at example dot com"},
        TokenCase{R"(electronic { domain: "Example.COM" })", "example dot COM"},
        // ".ru" is an ending too, so the first dot ties with the second and,
        // being earlier, wins.
        TokenCase{R"(electronic { domain: "developer.ruvido.com" })", "developer dot RU vido dot com"},
        TokenCase{R"(electronic { domain: "developer.dido.com" })", "developer dot dido dot com"},
        TokenCase{R"(electronic { domain: "developer.DIDO.com" })", "developer dot DIDO dot com"},
        TokenCase{R"(electronic { domain: "site.info" })", "site dot IN fo"},
        TokenCase{R"(electronic { domain: "a b.com" })", "a b dot com"},
        TokenCase{R"(electronic { domain: "a©b.com" })", std::string(none)},
        TokenCase{R"(electronic { username: "a{b" domain: "x.com" })", std::string(none)},
        TokenCase{R"(electronic { protocol: "http://" domain: "x.com" })", "http://x dot com"},
        TokenCase{R"(electronic { protocol: "http://" })", std::string(none)},
        TokenCase{R"(electronic { domain: "x.com" path: "/a" })", std::string(none)},
        TokenCase{R"(electronic { username: "mary ann" domain: "x.org" })", "mary ann at x dot org"},
        TokenCase{R"(electronic { username: "a-1" domain: "VUV2000.net" })", "a dash one at VUV two thousand dot net"},
        TokenCase{R"(electronic { domain: "vuv2000.net" })", "vuv two thousand dot net"},
        TokenCase{R"(electronic { username: "a#b" domain: "x.jpg" })", "a number sign b at x dot jpeg"}));

// Field order picks the wording: day before month gives "the fourth of july", month before day
// gives "july fourth". The day arrives as a cardinal and gets its ordinal ending here. Hours alone
// take "o'clock", and a suffix replaces it. Hours, minutes and seconds together are read as a
// duration, where the "o" of "o one" is dropped and a value of one takes the singular: "two hours
// one minute and one second". Parts that cannot stand alone, such as a day or a country code, are
// refused.
INSTANTIATE_TEST_SUITE_P(
    DatesTimesTelephones, TokenVerbaliser,
    ::testing::Values(
        TokenCase{R"(date { day: "four" month: "july" year: "twenty twenty" })", "the fourth of july twenty twenty"},
        TokenCase{R"(date { month: "july" day: "four" })", "july fourth"},
        TokenCase{R"(date { text: "first quarter" year: "twenty twenty" })", "the first quarter of  twenty twenty"},
        TokenCase{R"(date { day: "four" })", std::string(none)},
        TokenCase{R"(date { day: "four" month: "july" era: "a d" })", std::string(none)},
        TokenCase{R"(date { year: "nineteen ninety " })", "nineteen ninety"},
        TokenCase{R"(date { year: "nineteen ninety" preserve_order: true })", "nineteen ninety"},
        TokenCase{R"(date { year: "nineteen ninety" month: "july" })", std::string(none)},
        TokenCase{R"(date { month: "july" year: "   " })", std::string(none)},
        TokenCase{R"(time { hours: "three" })", "three o'clock"},
        TokenCase{R"(time { hours: "three" zone: "e s t" })", "three o'clock e s t"},
        TokenCase{R"(time { hours: "three" suffix: "p m" })", "three p m"},
        TokenCase{R"(time { hours: "three" minutes: "thirty" suffix: "p m" })", "three thirty p m"},
        TokenCase{R"(time { hours: "one" minutes: "twenty" seconds: "five" })",
                  "one hour twenty minutes and five seconds"},
        TokenCase{R"(time { hours: "two" minutes: "o one" seconds: "o five" })",
                  "two hours one minute and five seconds"},
        TokenCase{R"(time { hours: "two" minutes: "o one" seconds: "o one" })", "two hours one minute and one second"},
        TokenCase{R"(time { hours: "three" suffix: "" })", std::string(none)},
        TokenCase{R"(time { hours: "three" seconds: "five" })", std::string(none)},
        TokenCase{R"(telephone { country_code: "one" })", std::string(none)},
        TokenCase{R"(telephone { number_part: "five five five " })", "five five five"},
        TokenCase{R"(telephone { number_part: "five five five" extension: "one two" })", "five five five one two"},
        TokenCase{R"(telephone { country_code: "plus one" number_part: "five five five" })",
                  "plus one five five five"}));

// Leaves kind at its default, which is what marks a plain key and value here.
TokenField text_field(std::string key, std::string value)
{
    TokenField f;
    f.key = std::move(key);
    f.value = std::move(value);
    return f;
}

TokenField nested_field(std::string key, FieldList children)
{
    TokenField f;
    f.key = std::move(key);
    // Without this the field would keep the default kind, and its children would not be marked as
    // the content.
    f.kind = TokenField::Kind::nested;
    f.children = std::move(children);
    return f;
}

// These are plain tests that share just the name with the parameterised ones, so they run once and
// take no case. They call the verbaliser with ready-made fields.
TEST(TokenVerbaliser, EmptyValuesWhereTheFieldsAllowThem)
{
    // The answer is present but empty, which is not the same as std::nullopt.
    EXPECT_EQ(en_verbalize_token({text_field("name", "")}), "");
    EXPECT_EQ(en_verbalize_token({nested_field("cardinal", {text_field("integer", "")})}), "");
    // The empty suffix adds no word but its separating space remains, hence the blank at the end
    // of "three ten ".
    EXPECT_EQ(en_verbalize_token({nested_field(
                  "time", {text_field("hours", "three"), text_field("minutes", "ten"), text_field("suffix", "")})}),
              "three ten ");
    // The same empty suffix is refused when no minutes come before it, so the two time forms treat
    // it differently.
    EXPECT_EQ(en_verbalize_token({nested_field("time", {text_field("hours", "three"), text_field("suffix", "")})}),
              std::nullopt);
    // An empty fractional part refuses the whole decimal instead of leaving "one" or "one point".
    EXPECT_EQ(en_verbalize_token({nested_field("decimal", {text_field("integer_part", "one"),
                                                           text_field("fractional_part", "")})}),
              std::nullopt);
}

TEST(TokenVerbaliser, SplitsAnEmbeddedQuantityOnlyOutOfAFractionalPart)
{
    // The value holds a closing quote, the next key and an opening quote, so two fields are packed
    // into one string: five, then quantity with million.
    const FieldList decimal{nested_field(
        "decimal", {text_field("integer_part", "two"), text_field("fractional_part", "five\"quantity: \"million")})};
    const auto repaired = en_split_fraction_quantity(decimal);
    // Ends the test when no repaired list came back, as the comparison below reads through the
    // optional.
    ASSERT_TRUE(repaired);
    // The value is cut at the embedded key: "five" stays in place and "million" becomes a quantity
    // field right after it, while the integer part is untouched.
    const FieldList expected{nested_field("decimal", {text_field("integer_part", "two"),
                                                      text_field("fractional_part", "five"),
                                                      text_field("quantity", "million")})};
    EXPECT_EQ(*repaired, expected);
    // The same packed value under integer_part is left alone, so the function answers with nothing
    // rather than an unchanged copy.
    const FieldList other_key{
        nested_field("decimal", {text_field("integer_part", "five\"quantity: \"million")})};
    EXPECT_FALSE(en_split_fraction_quantity(other_key));
    // With no repair the quote stays in the value, and the verbaliser refuses the token instead of
    // speaking it.
    EXPECT_EQ(en_language().verbalize_token(other_key), std::nullopt);
}

struct PostCase {
    std::string in;
    std::string out;
};

// A second overload for this table's type, so that a failure shows the input text.
void PrintTo(const PostCase& c, std::ostream* os)
{
    *os << c.in;
}

// A fixture without state, used to run one comparison for each pair in the table below.
class PostProcess : public ::testing::TestWithParam<PostCase> {};

TEST_P(PostProcess, TidiesSpacingQuotesAndPossessives)
{
    EXPECT_EQ(en_postprocess(GetParam().in), GetParam().out);
}

// Spaces just inside a matched pair of quotes go, but the one after the closing quote stays: "\"
// hello \" ." becomes "\"hello\" .". A quoted lone digit and the quotes around "n" keep their
// spaces. One space before punctuation is removed, so two spaces leave one. A possessive is joined
// when a space follows the apostrophe, as in "John ' s" and "John' s", but "John 's" stays as it
// is. Two backticks turn into a double quote, while two apostrophes are kept.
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
                      PostCase{"` hi ` there", "`hi` there"}, PostCase{"he said \" no , never \" .", "he said \"no, never\" ."}));

// Tests the character check by itself, one code point at a time.
TEST(PostProcess, ClosingPunctuationExcludesOpenersAndQuotes)
{
    for (char32_t c : std::u32string(U".,!?;:)]}\u2026"))
        EXPECT_TRUE(en_closing_punct(c)) << static_cast<std::uint32_t>(c);
    // The straight quotes are in this list because the same character can open as well as close. A
    // letter and a space are here too, so the check does not simply accept whatever is not an
    // opener.
    for (char32_t c : std::u32string(U"\"&'(-<[`{\u00AB\u2014\u201Ca "))
        EXPECT_FALSE(en_closing_punct(c)) << static_cast<std::uint32_t>(c);
}

} // namespace
} // namespace tavro::normaliser::en
