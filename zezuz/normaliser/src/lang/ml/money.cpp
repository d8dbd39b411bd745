/*
 * Reads currency amounts, such as "₹10 ലക്ഷം", and offers money tokens for them. ml_money_readings
 * peels off a trailing rate ("/kg"), a sign and a currency at either end, then hands the remaining
 * number to the scaled, range and plain readers. Each of them pushes candidates on its own, so one
 * text can yield several, ranked by weight. money_token_text writes the token for all of them, and
 * ml_read_scaled_amount also serves the sides of a range.
 */
#include "lang/ml/chars.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/ml/amount.h"

#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "text/utf8.h"

#include <array>
#include <span>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

// Lower weights win, as the negative one_bonus shows: before number costs are added, scaled
// amounts and ranges come ahead of digit-by-digit decimals, and those ahead of plain amounts.
constexpr std::uint64_t scaled_weight = 1'078'000;
constexpr std::uint64_t plain_weight = 1'080'000;
constexpr std::uint64_t decimal_weight = 1'079'500;
// The reading of the amount one is preferred by this much.
constexpr std::int64_t one_bonus = -1'000;
constexpr std::size_t most_scaled_integer_chars = 6;
constexpr std::size_t most_scaled_fraction_chars = 4;

struct Pair {
    std::string_view written;
    std::string_view spoken;
};
constexpr std::array<Pair, 18> rate_words{{{"h", "മണിക്കൂറിൽ"},
                                           {"hr", "മണിക്കൂറിൽ"},
                                           {"min", "മിനിറ്റിൽ"},
                                           {"s", "സെക്കൻഡിൽ"},
                                           {"sec", "സെക്കൻഡിൽ"},
                                           {"d", "ദിവസത്തിൽ"},
                                           {"day", "ദിവസത്തിൽ"},
                                           {"wk", "ആഴ്ചയിൽ"},
                                           {"mo", "മാസത്തിൽ"},
                                           {"yr", "വർഷത്തിൽ"},
                                           {"L", "ലിറ്ററിൽ"},
                                           {"l", "ലിറ്ററിൽ"},
                                           {"g", "ഗ്രാമിൽ"},
                                           {"kg", "കിലോഗ്രാമിൽ"},
                                           {"mg", "മില്ലിഗ്രാമിൽ"},
                                           {"t", "ടണ്ണിൽ"},
                                           {"m", "മീറ്ററിൽ"},
                                           {"km", "കിലോമീറ്ററിൽ"}}};
constexpr std::array<Pair, 5> scale_letters{
    {{"K", "ആയിരം"}, {"k", "ആയിരം"}, {"M", "മില്യൺ"}, {"B", "ബില്യൺ"}, {"T", "ട്രിില്യൺ"}}};

// The match is exact and case-sensitive, so "M" is a scale letter and "m" is not.
std::optional<std::string_view> find_pair(std::span<const Pair> pairs, std::string_view written)
{
    for (const Pair& pair : pairs)
        if (pair.written == written)
            return pair.spoken;
    return std::nullopt;
}

bool is_one(std::string_view number) { return number == "1" || number == "൧"; }

struct Fraction {
    std::string words;
    std::string_view minor; // empty: none
};

// What every reading of one currency row in one match mode shares.
struct MoneyShape {
    bool currency_first;
    std::string_view sign;
    std::string_view name;
    std::optional<std::string_view> rate;
};

// Fields follow the written order: currency_maj comes before integer_part when the currency stood
// in front, and after the number otherwise. The rate is last either way.
std::string money_token_text(const MoneyShape& shape, std::string_view integer, const Fraction* fraction)
{
    std::string out = "money { ";
    out += shape.sign;
    if (shape.currency_first) {
        out += "currency_maj: \"" + std::string(shape.name) + "\" ";
    }
    out += "integer_part: \"" + std::string(integer) + "\"";
    if (fraction)
        out += " fractional_part: \"" + fraction->words + "\"";
    if (!shape.currency_first)
        out += " currency_maj: \"" + std::string(shape.name) + "\"";
    if (fraction && !fraction->minor.empty())
        out += " currency_min: \"" + std::string(fraction->minor) + "\"";
    if (shape.rate)
        out += " morphosyntactic_features: \"" + std::string(*shape.rate) + "\"";
    out += " }";
    return out;
}

// A side of a money range: a scaled amount, an integer, or an integer with
// decimals read digit by digit.
std::optional<NumberReading> range_side(std::string_view side)
{
    // Scaled amounts go first because the later steps know no scale: "2.5M" would leave "5M" as
    // the digits.
    if (auto scaled = ml_read_scaled_amount(side))
        return scaled;
    const std::size_t dot = side.find('.');
    if (dot == std::string_view::npos)
        return ml_read_integer(side);
    auto integer = ml_read_integer(side.substr(0, dot));
    const auto digits = ml_digit_words(side.substr(dot + 1));
    if (!integer || !digits)
        return std::nullopt;
    integer->words += " ദശാംശം " + *digits;
    return integer;
}

// Each separator found gives its own split at its first occurrence, and a split that fails to read
// does not stop the others.
void money_ranges(const MoneyShape& shape, const WordTableEntry& row, std::string_view number, MalayalamReadings& out)
{
    for (std::string_view separator : ml_range_separators) {
        const std::size_t at = number.find(separator);
        if (at == std::string_view::npos)
            continue;
        const auto left = range_side(number.substr(0, at));
        const std::string_view right = number.substr(at + separator.size());
        // The currency may be repeated after the separator: for "₹5-₹10" split at "-", the right
        // side is tried as "₹10" and as "10". Rows are matched by spoken name, so the second
        // currency may be written differently from the first.
        std::vector<std::string_view> right_forms{right};
        if (shape.currency_first)
            for (const WordTableEntry& other : ml_currency_words().entries)
                if (other.spoken == row.spoken && right.starts_with(other.written)) {
                    std::string_view form = right.substr(other.written.size());
                    form = drop_one_leading_space(form);
                    right_forms.push_back(form);
                }
        for (std::string_view form : right_forms) {
            const auto right_reading = range_side(form);
            if (!left || !right_reading)
                continue;
            out.push(left->cost + right_reading->cost + scaled_weight, kind::money, [&] {
                return money_token_text(shape, left->words + " മുതൽ " + right_reading->words + " വരെ", nullptr);
            });
        }
    }
}

std::optional<std::string_view> minor_unit(std::string_view key)
{
    // The first row with the key decides: if its third column is missing or empty, the answer is
    // none and later rows are not looked at.
    for (const TsvRow& row : ml_currency_units())
        if (!row.empty() && row[0] == key)
            return row.size() >= 3 && !row[2].empty() ? std::optional<std::string_view>(row[2]) : std::nullopt;
    return std::nullopt;
}

// Runs twice per matching currency, and the one_table run adds a cheaper candidate for the amount
// one. With an integer cost c, "1" is pushed at c + 1'080'000 and again at c + 1'079'000.
void plain(const MoneyShape& shape, const WordTableEntry& row, std::string_view number, bool one_table,
           MalayalamReadings& out)
{
    const std::size_t dot = number.find('.');
    const std::string_view integer = number.substr(0, dot);
    if (one_table && !is_one(integer))
        return;
    const auto i = ml_read_integer_attributive(integer);
    if (!i)
        return;
    const std::int64_t bonus = one_table ? one_bonus : 0;
    // The bonus can be negative, so it is added in signed arithmetic before the cast back.
    const auto weight = static_cast<std::uint64_t>(static_cast<std::int64_t>(i->cost + plain_weight) + bonus);
    // Holds references to i and shape, so it must not be called after plain returns.
    auto whole = [&] { return money_token_text(shape, i->words, nullptr); };
    if (dot == std::string_view::npos) {
        out.push(weight, kind::money, whole);
        return;
    }
    const std::string_view fraction = number.substr(dot + 1);
    const auto digits = ml_ascii_digits(fraction);
    // "5.00" also reads as the whole amount "5"; "5." has no fraction digits and does not.
    if (!fraction.empty() && digits && digits->find_first_not_of('0') == std::string::npos)
        out.push(weight, kind::money, whole);
    if (!digits)
        return;
    std::string trimmed = *digits;
    // Trailing zeros carry no value, so "2.500" is treated like "2.5" in the minor unit step.
    while (!trimmed.empty() && trimmed.back() == '0')
        trimmed.pop_back();
    const auto minor = minor_unit(row.written);
    if (minor && (trimmed.size() == 1 || trimmed.size() == 2)) {
        // One digit means tens: "5" becomes "50". "05" keeps its two digits and then loses the
        // leading zero to give "5". The trimmed text ends in a nonzero digit, so the search below
        // always finds one.
        std::string cents = trimmed.size() == 1 ? trimmed + "0" : trimmed;
        cents.erase(0, cents.find_first_not_of('0'));
        if (const auto c = ml_read_integer_attributive(cents))
            out.push(weight + c->cost, kind::money, [&] {
                const Fraction part{c->words, *minor};
                return money_token_text(shape, i->words, &part);
            });
    }
    // Taken when a nonzero digit stands past the second place: "1.255" qualifies, while "1.250"
    // does not.
    if (!one_table && digits->size() > 2 && digits->find_first_not_of('0', 2) != std::string::npos) {
        const auto d = ml_read_integer(integer);
        const auto f = ml_digit_words(fraction);
        if (d && f)
            out.push(d->cost + decimal_weight, kind::money, [&] {
                const Fraction part{*f, {}};
                return money_token_text(shape, d->words, &part);
            });
    }
}

} // namespace

void ml_money_readings(std::string_view text, MalayalamReadings& out)
{
    std::string_view amount = text;
    std::optional<std::string_view> rate;
    // The last slash counts, and only if a known rate word follows it; otherwise the slash stays
    // in the amount. "₹5/kg" gives the rate for "kg" and leaves "₹5".
    if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos) {
        std::string_view code = text.substr(slash + 1);
        code = drop_one_leading_space(code);
        if ((rate = find_pair(rate_words, code))) {
            amount = text.substr(0, slash);
            amount = drop_one_trailing_space(amount);
        }
    }
    // Comes after the rate split, which sets amount from text again and would bring back a sign
    // already taken.
    const bool negative = ml_take_sign(amount);
    const std::string_view sign = negative ? negative_field : std::string_view();
    for (const bool one_table : {false, true}) {
        for (const WordTableEntry& row : ml_currency_words().entries) {
            for (const bool currency_first : {true, false}) {
                std::string_view number;
                if (currency_first && amount.starts_with(row.written)) {
                    number = amount.substr(row.written.size());
                    number = drop_one_leading_space(number);
                } else if (!currency_first && amount.ends_with(row.written)) {
                    number = amount.substr(0, amount.size() - row.written.size());
                    number = drop_one_trailing_space(number);
                } else {
                    continue;
                }
                const MoneyShape shape{currency_first, sign, row.spoken, rate};
                // Scaled amounts and ranges belong to the first pass only; running them in both
                // would push each twice.
                if (!one_table) {
                    if (const auto r = ml_read_scaled_amount(number))
                        out.push(r->cost + scaled_weight, kind::money,
                                 [&] { return money_token_text(shape, r->words, nullptr); });
                    // A signed amount is not read as a range.
                    if (!negative)
                        money_ranges(shape, row, number, out);
                }
                plain(shape, row, number, one_table, out);
            }
        }
    }
}

// The cost returned is that of the integer alone; scale and fraction add nothing. Text without a
// scale gives no reading.
std::optional<NumberReading> ml_read_scaled_amount(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // The scale letters are single ASCII bytes, which never occur inside a multibyte UTF-8
    // character, so comparing the last byte is enough.
    std::optional<std::string_view> scale = find_pair(scale_letters, text.substr(text.size() - 1));
    std::string_view number = text.substr(0, text.size() - 1);
    // "₹10 ലക്ഷം", "₹2.5 കോടി": the scale written as its word.
    for (const std::string_view word : {std::string_view("ലക്ഷം"), std::string_view("കോടി")})
        if (!scale && text.size() > word.size() && text.ends_with(word)) {
            scale = word;
            number = text.substr(0, text.size() - word.size());
        }
    if (!scale)
        return std::nullopt;
    number = drop_one_trailing_space(number);
    const std::size_t dot = number.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view integer = number.substr(0, dot);
        const std::string_view fraction = number.substr(dot + 1);
        if (code_point_count(integer) > most_scaled_integer_chars || !ml_all_digits(integer) ||
            code_point_count(fraction) > most_scaled_fraction_chars)
            return std::nullopt;
        auto i = ml_read_integer(integer);
        const auto f = ml_digit_words(fraction);
        if (!i || !f)
            return std::nullopt;
        i->words += " ദശാംശം " + *f + " " + std::string(*scale);
        return i;
    }
    if (code_point_count(number) > most_scaled_integer_chars || !ml_all_digits(number))
        return std::nullopt;
    auto i = ml_read_integer_attributive(number);
    if (!i)
        return std::nullopt;
    // "1K" is spoken as the bare word for thousand, while "1M" keeps its word for one.
    if (*scale == "ആയിരം" && is_one(number))
        i->words = *scale;
    else
        i->words += " " + std::string(*scale);
    return i;
}

} // namespace tavro::normaliser::ml
