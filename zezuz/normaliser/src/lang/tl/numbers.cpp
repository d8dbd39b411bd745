/*
 * Parses written numbers and builds the token text of cardinals, decimals and fractions with the
 * words already filled in. Each builder first calls tl_split_sign, then cuts the rest at
 * separators and passes the pieces to the word helpers; when no cut gives words, the result is
 * none. tl_is_whole_number and tl_is_decimal judge a span without writing a token text.
 * tl_cardinal_variants gives other readings of a span, and tl_cardinal_variant_costs repeats its
 * conditions without the words, so a change to one needs the same change in the other.
 */
#include "lang/tl/numbers.h"

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>

namespace tavro::normaliser::tl {
namespace {

constexpr std::string_view plus_minus = "\u00B1";

struct VulgarFraction {
    std::string_view character;
    std::string_view numerator;
    std::string_view denominator;
};

constexpr std::array<VulgarFraction, 18> vulgar_fractions{{
    {"\u00BD", "1", "2"}, {"\u00BC", "1", "4"}, {"\u00BE", "3", "4"}, {"\u2153", "1", "3"}, {"\u2154", "2", "3"},
    {"\u2155", "1", "5"}, {"\u2156", "2", "5"}, {"\u2157", "3", "5"}, {"\u2158", "4", "5"}, {"\u2159", "1", "6"},
    {"\u215A", "5", "6"}, {"\u215B", "1", "8"}, {"\u215C", "3", "8"}, {"\u215D", "5", "8"}, {"\u215E", "7", "8"},
    {"\u2150", "1", "7"}, {"\u2151", "1", "9"}, {"\u2152", "1", "10"},
}};


bool starts_with_digit(std::string_view text) { return !text.empty() && is_ascii_digit(text.front()); }

// Writes the value unescaped, so it must hold no double quote. The trailing space lets the next
// field or the closing brace follow directly.
void push_field(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += ": \"";
    out += value;
    out += "\" ";
}

// The "negative" field carries the sign's word, so "~5" puts "humigit-kumulang" there, not just
// true or false.
void push_sign(std::string& out, const std::optional<std::string_view>& sign)
{
    if (sign)
        push_field(out, "negative", *sign);
}

struct QuantitySplit {
    std::string_view rest;
    std::optional<std::string_view> word;
};

// The first quantity suffix that ends the text, taken off with one space
// before it.
QuantitySplit split_quantity(std::string_view text)
{
    // The table's order decides when several suffixes fit, so a longer suffix must stand before a
    // shorter one that ends it.
    for (const auto& [suffix, word] : tl_quantity_words()) {
        if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
            continue;
        std::string_view rest = text.substr(0, text.size() - suffix.size());
        if (!rest.empty() && rest.back() == ' ')
            rest.remove_suffix(1);
        return {rest, word};
    }
    return {text, std::nullopt};
}

std::string cardinal_layout(std::string_view words)
{
    return "cardinal { integer: \"" + std::string(words) + "\" }";
}

// The digit test refuses a second sign, which tl_is_whole_number would strip: "5--3" splits into
// "5" and "-3", and "-3" is no side.
bool whole_side(std::string_view side) { return starts_with_digit(side) && tl_is_whole_number(side); }

// Three parts between two commas, each 1 to 3 digits read as a number.
std::optional<std::array<std::string_view, 3>> three_number_list(std::string_view text)
{
    std::array<std::string_view, 3> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The third part runs to the end of the text, so in "1,2,3,4" it is "3,4" and fails the
        // digit test.
        const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        parts[i] = text.substr(from, comma - from);
        // "1,200,300" passes as a list, while "1,000,000" fails because "000" starts with a zero.
        if (parts[i].empty() || parts[i].size() > 3 || !all_ascii_digits(parts[i]) ||
            (parts[i].size() > 1 && parts[i].front() == '0'))
            return std::nullopt;
        from = comma + 1;
    }
    return parts;
}

// Takes the plain digit strings tl_is_whole_number turns down: those with a leading zero, as in
// "007", or with more than 15 digits. A lone "0" is left out, being a whole number.
bool digit_string_variant(std::string_view text)
{
    return text.size() > 1 && (text.size() > 15 || text.front() == '0') && all_ascii_digits(text);
}

} // namespace

SignSplit tl_split_sign(std::string_view text)
{
    if (text.starts_with('-'))
        return {text.substr(1), "true"};
    if (text.starts_with(tl_minus_sign))
        return {text.substr(tl_minus_sign.size()), "true"};
    const auto approximate = [&](std::size_t mark, std::string_view word) {
        std::string_view rest = text.substr(mark);
        rest = drop_one_leading_space(rest);
        return SignSplit{rest, word};
    };
    if (text.starts_with('~'))
        return approximate(1, "humigit-kumulang");
    if (text.starts_with(plus_minus))
        return approximate(plus_minus.size(), "plus-minus");
    return {text, std::nullopt};
}

std::optional<std::string> tl_cardinal_text(std::string_view text)
{
    const SignSplit sign = tl_split_sign(text);
    const auto words = tl_say_grouped_number(sign.rest);
    if (!words)
        return std::nullopt;
    std::string out = "cardinal { ";
    push_sign(out, sign.sign_word);
    push_field(out, "integer", *words);
    return out + "}";
}

std::optional<std::string> tl_decimal_text(std::string_view text)
{
    const SignSplit sign = tl_split_sign(text);
    const QuantitySplit quantity = split_quantity(sign.rest);
    const std::string_view number = quantity.rest;
    if (number.empty())
        return std::nullopt;
    std::optional<std::string> integer_words;
    std::optional<std::string> fraction_words;
    // Every separator is tried and the last one that works wins. In "1,500.50" the point at index
    // 5 splits "1,500" from "50".
    for (std::size_t t = number.find_first_of(",."); t != std::string_view::npos;
         t = number.find_first_of(",.", t + 1)) {
        // A comma with exactly three characters after it groups thousands: in "1,500", 5 - 1 - 1
        // is 3. A point gets no such exception, so "1.500" can read as a decimal.
        if (number[t] == ',' && number.size() - t - 1 == 3)
            continue;
        auto integer = tl_say_grouped_number(number.substr(0, t));
        auto fraction = tl_say_digits(number.substr(t + 1));
        if (integer && fraction) {
            integer_words = std::move(integer);
            fraction_words = std::move(fraction);
        }
    }
    // Without a usable separator, just a quantity word makes this a decimal, and then only for a
    // number of at most three bytes other than "0"; such a text gets no fractional_part.
    if (!integer_words) {
        if (!quantity.word || number.size() > 3 || number == "0")
            return std::nullopt;
        integer_words = tl_say_digit_string(number);
        if (!integer_words)
            return std::nullopt;
    }
    std::string out = "decimal { ";
    push_sign(out, sign.sign_word);
    push_field(out, "integer_part", *integer_words);
    if (fraction_words)
        push_field(out, "fractional_part", *fraction_words);
    if (quantity.word)
        push_field(out, "quantity", *quantity.word);
    return out + "preserve_order: true }";
}

std::optional<std::string> tl_fraction_text(std::string_view text)
{
    const SignSplit sign = tl_split_sign(text);
    const std::string_view rest = sign.rest;
    std::optional<std::string> whole;
    std::optional<std::string> numerator;
    std::optional<std::string> denominator;
    const VulgarFraction* vulgar = nullptr;
    for (const VulgarFraction& row : vulgar_fractions)
        if (rest.ends_with(row.character)) {
            vulgar = &row;
            break;
        }
    if (vulgar) {
        // What stands before the character is a whole number: "1½" and "1 ½" both leave "1", while
        // "½" alone leaves nothing and gets no integer_part.
        std::string_view before = rest.substr(0, rest.size() - vulgar->character.size());
        if (!before.empty()) {
            if (before.back() == ' ')
                before.remove_suffix(1);
            whole = tl_say_grouped_number(before);
            if (!whole)
                return std::nullopt;
        }
        numerator = tl_say_digit_string(vulgar->numerator);
        denominator = tl_say_digit_string(vulgar->denominator);
    } else {
        // The spaced slash comes first: cutting "1 / 2" at "/" would leave "1 ", whose space would
        // make "1" the whole number and leave the numerator empty.
        std::optional<SplitSides> sides = split_first(rest, " / ");
        if (!sides)
            sides = split_first(rest, "/");
        if (!sides)
            sides = split_first(rest, "\u2044");
        if (!sides)
            return std::nullopt;
        std::string_view top = sides->before;
        // "1 1/2" has "1 1" before the slash, so the part up to the space is the whole number and
        // the rest the numerator.
        const std::size_t space = top.find(' ');
        if (space != std::string_view::npos) {
            whole = tl_say_grouped_number(top.substr(0, space));
            if (!whole)
                return std::nullopt;
            top = top.substr(space + 1);
        }
        numerator = tl_say_digit_string(top);
        denominator = tl_say_digit_string(sides->after);
        if (!numerator || !denominator)
            return std::nullopt;
    }
    std::string out = "fraction { ";
    push_sign(out, sign.sign_word);
    if (whole)
        push_field(out, "integer_part", *whole);
    push_field(out, "numerator", *numerator);
    push_field(out, "denominator", *denominator);
    return out + "preserve_order: true }";
}

bool tl_is_whole_number(std::string_view text)
{
    const std::string_view rest = tl_split_sign(text).rest;
    if (rest.empty())
        return false;
    if (rest == "0")
        return true;
    // Comes after the test for "0", so zero passes while "05" and "0,500" do not.
    if (rest.front() == '0')
        return false;
    const std::size_t separator = rest.find_first_of(",.");
    if (separator == std::string_view::npos)
        return rest.size() <= 15 && all_ascii_digits(rest);
    return tl_say_grouped_number(rest).has_value();
}

bool tl_is_decimal(std::string_view text)
{
    const QuantitySplit quantity = split_quantity(tl_split_sign(text).rest);
    const std::string_view rest = quantity.rest;
    for (std::size_t t = rest.find_first_of(",."); t != std::string_view::npos; t = rest.find_first_of(",.", t + 1)) {
        // Skips a leading separator, so ".5" is no decimal here, and the commas tl_decimal_text
        // takes for grouping.
        if (t == 0 || (rest[t] == ',' && rest.size() - t - 1 == 3))
            continue;
        const std::string_view before = rest.substr(0, t);
        const std::string_view after = rest.substr(t + 1);
        // The digit test matters since tl_is_whole_number strips a sign of its own: "--5.2" would
        // otherwise pass with "-5" before the point.
        if (starts_with_digit(before) && tl_is_whole_number(before) && !after.empty() && all_ascii_digits(after))
            return true;
    }
    return quantity.word && !rest.empty() && rest.size() <= 3 && starts_with_digit(rest) && rest != "0" &&
           tl_is_whole_number(rest);
}

std::vector<CardinalVariant> tl_cardinal_variants(std::string_view text)
{
    std::vector<CardinalVariant> variants;
    struct Joint {
        std::string_view separator;
        std::string_view word;
        double score;
    };
    // A range or score needs a number on both sides: "1-5" reads "isa hanggang lima".
    for (const Joint& joint : {Joint{"-", " hanggang ", 1.1}, Joint{tl_en_dash, " hanggang ", 1.1},
                               Joint{":", " laban sa ", 1.2}}) {
        const auto sides = split_first(text, joint.separator);
        if (!sides)
            continue;
        const auto left = tl_say_grouped_number(sides->before);
        const auto right = tl_say_grouped_number(sides->after);
        if (left && right)
            variants.push_back({joint.score, cardinal_layout(*left + std::string(joint.word) + *right)});
    }
    // A second reading of a score, with the right side said digit by digit. "3:15" can get both
    // readings, this one with the higher score value.
    if (const auto sides = split_first(text, ":")) {
        const auto left = tl_say_grouped_number(sides->before);
        const auto right = tl_say_digits(sides->after);
        if (left && right)
            variants.push_back({1.3, cardinal_layout(*left + " laban sa " + *right)});
    }
    if (digit_string_variant(text))
        variants.push_back({1.1, cardinal_layout(*tl_say_digits(text))});
    if (const auto parts = three_number_list(text))
        variants.push_back({1.1, cardinal_layout(*tl_say_digit_string((*parts)[0]) + ", " +
                                                 *tl_say_digit_string((*parts)[1]) + ", " +
                                                 *tl_say_digit_string((*parts)[2]))});
    return variants;
}

std::vector<std::int64_t> tl_cardinal_variant_costs(std::string_view text)
{
    std::vector<std::int64_t> costs;
    // Leaves early for ordinary numbers such as "42". The test must let through whatever a later
    // check accepts: 16 here matches the "more than 15" of digit_string_variant.
    const bool marked =
        text.find_first_of(",-:") != std::string_view::npos || text.find(tl_en_dash) != std::string_view::npos;
    if (!marked && !(text.size() >= 2 && (text.front() == '0' || text.size() >= 16)))
        return costs;
    const auto whole_sides = [&](std::string_view separator) {
        const auto sides = split_first(text, separator);
        return sides && whole_side(sides->before) && whole_side(sides->after);
    };
    if (whole_sides("-"))
        costs.push_back(1'100'000);
    if (whole_sides(tl_en_dash))
        costs.push_back(1'100'000);
    if (whole_sides(":"))
        costs.push_back(1'200'000);
    // "3:15" costs 1'200'000 and 1'300'000; "3:05" costs just 1'300'000, as "05" is no whole side
    // but is all digits.
    if (const auto sides = split_first(text, ":"))
        if (whole_side(sides->before) && !sides->after.empty() && all_ascii_digits(sides->after))
            costs.push_back(1'300'000);
    if (digit_string_variant(text))
        costs.push_back(1'100'000);
    if (three_number_list(text))
        costs.push_back(1'100'000);
    return costs;
}

} // namespace tavro::normaliser::tl
