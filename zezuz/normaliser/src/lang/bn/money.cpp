#include "lang/bn/money.h"

#include "lang/bn/number_words.h"
#include "lang/bn/numeric.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "built_once.h"
#include "lang/common/spaces.h"
#include "lang/common/unicode_white_space.h"
#include "text/utf8.h"

#include <array>
#include <cctype>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t money_base = 1100000;
constexpr std::int64_t scaled_money_weight = 1090000;
constexpr std::int64_t inner_range_bonus = -10000;
constexpr std::int64_t decimal_money_bonus = -500;
// Added to the weights of the two amounts of a range between two whole
// money expressions.
constexpr std::int64_t expression_range_weight = 1090000;

constexpr std::array<std::string_view, 3> money_range_separators{"-", "–", "—"};
// Between the two tokens of a range of two expressions, the word "to".
constexpr std::string_view range_joint = " } tokens { name: \"থেকে\" } tokens { ";
constexpr std::array<std::string_view, 4> zero_endings{".00", ".০০", ".0", ".০"};

struct ScaleLetter {
    char letter;
    std::string_view word;
};
constexpr std::array<ScaleLetter, 5> scale_letters{
    {{'k', "হাজার"}, {'K', "হাজার"}, {'M', "মিলিয়ন"}, {'B', "বিলিয়ন"}, {'T', "ট্রিলিয়ন"}}};

// Where the last character of a non-empty text starts.
std::size_t last_char_start(std::string_view text)
{
    std::size_t at = text.size() - 1;
    while (at > 0 && is_continuation_byte(text[at]))
        --at;
    return at;
}

std::string_view trim_spaces(std::string_view text)
{
    while (!text.empty()) {
        std::size_t length = 0;
        if (!is_unicode_white_space(decode_at(text, 0, length)))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t at = last_char_start(text);
        std::size_t length = 0;
        if (!is_unicode_white_space(decode_at(text, at, length)))
            break;
        text.remove_suffix(text.size() - at);
    }
    return text;
}

// The currency rows under the first and under the last character of their
// written forms, in list order, so a span is compared with the rows that
// can match it only.
struct CurrencyIndex {
    std::unordered_map<char32_t, std::vector<const BnPair*>> by_first;
    std::unordered_map<char32_t, std::vector<const BnPair*>> by_last;
};

CurrencyIndex build_currency_index()
{
    CurrencyIndex index;
    for (const BnPair& row : bn_currencies()) {
        std::size_t length = 0;
        index.by_first[decode_at(row.written, 0, length)].push_back(&row);
        index.by_last[decode_at(row.written, last_char_start(row.written), length)].push_back(&row);
    }
    return index;
}

const CurrencyIndex& currency_index()
{
    return built_once<CurrencyIndex, build_currency_index>();
}

// The rows of one side of the index under a character of the text.
std::span<const BnPair* const> currency_rows(const std::unordered_map<char32_t, std::vector<const BnPair*>>& side,
                                             std::string_view text, std::size_t at)
{
    std::size_t length = 0;
    const auto found = side.find(decode_at(text, at, length));
    if (found == side.end())
        return {};
    return found->second;
}

// The minor amount of a decimal part of one or two digits ("5" is fifty).
std::optional<std::string> minor_amount(std::string_view fraction)
{
    std::string digits;
    for (std::size_t at = 0, length = 0; at < fraction.size(); at += length)
        digits += static_cast<char>('0' + *bn_digit(decode_at(fraction, at, length)));
    if (digits.size() == 1)
        digits += '0';
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return std::nullopt;
    return digits.substr(first);
}

// One money expression. Each reading goes to report(weight, build), where
// build() writes the reading's token text; with ranges clear the range
// inside the amount is not read (each side of a range of two expressions).
template <class Report>
class MoneyExpression {
public:
    MoneyExpression(std::string_view text, bool ranges, Report report) : ranges_(ranges), report_(report)
    {
        const auto [sign, rest] = bn_split_sign(text);
        sign_ = sign;
        text_ = rest;
    }

    void read()
    {
        per_unit();
        if (!currency())
            return;
        if (ranges_)
            ranges();
        if (scaled())
            return;
        plain();
    }

private:
    void emit(std::int64_t weight, const auto& fields)
    {
        report_(weight, [&] {
            std::string text;
            if (sign_)
                bn_add_field(text, "negative", *sign_);
            bn_add_field(text, "currency_maj", major_);
            fields(text);
            if (!per_unit_.empty())
                bn_add_field(text, "morphosyntactic_features", per_unit_);
            return bn_token("money", text);
        });
    }

    void per_unit()
    {
        // Every per-unit ending follows a "/".
        if (text_.find('/') == std::string_view::npos)
            return;
        for (const BnPair& unit : bn_per_unit_words()) {
            if (text_.size() <= unit.written.size() || !text_.ends_with(unit.written))
                continue;
            std::string_view before = text_.substr(0, text_.size() - unit.written.size());
            if (before.ends_with("/ "))
                before.remove_suffix(2);
            else if (before.ends_with("/"))
                before.remove_suffix(1);
            else
                continue;
            text_ = trim_trailing_spaces(before);
            per_unit_ = unit.spoken;
            return;
        }
    }

    bool currency()
    {
        if (text_.empty())
            return false;
        for (const BnPair* found : currency_rows(currency_index().by_first, text_, 0)) {
            const BnPair& row = *found;
            if (!text_.starts_with(row.written))
                continue;
            std::string_view amount = text_.substr(row.written.size());
            // The full stop of an abbreviated code (Tk.); after a sign a point
            // starts the amount's decimal part.
            const bool abbreviation = std::isalpha(static_cast<unsigned char>(row.written.back())) != 0;
            if (abbreviation && amount.starts_with(". "))
                amount.remove_prefix(2);
            else if (abbreviation && amount.starts_with("."))
                amount.remove_prefix(1);
            amount_ = trim_leading_spaces(amount);
            major_ = row.spoken;
            return true;
        }
        // After the amount the longest row decides, so "100 US$" is not read
        // as "$" after "100 US".
        const BnPair* longest = nullptr;
        for (const BnPair* found : currency_rows(currency_index().by_last, text_, last_char_start(text_)))
            if (text_.ends_with(found->written) && (!longest || found->written.size() > longest->written.size()))
                longest = found;
        if (!longest)
            return false;
        amount_ = trim_trailing_spaces(text_.substr(0, text_.size() - longest->written.size()));
        major_ = longest->spoken;
        return true;
    }

    void ranges()
    {
        for (std::string_view separator : money_range_separators) {
            const std::size_t at = amount_.find(separator);
            if (at == std::string_view::npos)
                continue;
            const std::string_view left = trim_spaces(amount_.substr(0, at));
            const std::string_view right = trim_spaces(amount_.substr(at + separator.size()));
            const auto left_weight = bn_spelling_weight(left);
            const auto right_weight = bn_spelling_weight(right);
            if (left_weight && right_weight)
                emit(money_base + *left_weight + *right_weight + inner_range_bonus, [&](std::string& text) {
                    bn_add_field(text, "integer_part", *bn_spell_number(left) + " থেকে " + *bn_spell_number(right));
                });
        }
    }

    bool scaled()
    {
        std::string_view scale;
        std::string_view number;
        for (const ScaleLetter& letter : scale_letters)
            if (!amount_.empty() && amount_.back() == letter.letter) {
                scale = letter.word;
                number = amount_.substr(0, amount_.size() - 1);
                break;
            }
        if (scale.empty())
            for (const std::string& word : bn_scale_words())
                if (amount_.ends_with(word)) {
                    scale = word;
                    number = amount_.substr(0, amount_.size() - word.size());
                    break;
                }
        if (scale.empty())
            return false;
        number = trim_trailing_spaces(number);
        const std::size_t point = number.find('.');
        const std::string_view integer = number.substr(0, point);
        if (!bn_spelling_weight(integer))
            return false;
        std::optional<std::string> fraction;
        if (point != std::string_view::npos && !(fraction = bn_spell_digits(number.substr(point + 1))))
            return false;
        emit(scaled_money_weight, [&](std::string& text) {
            std::string words = *bn_spell_number(integer);
            if (fraction)
                (words += " দশমিক ") += *fraction;
            bn_add_field(text, "integer_part", words + " " + std::string(scale));
        });
        return true;
    }

    void plain()
    {
        std::string_view amount = amount_;
        if (amount == ".0")
            amount = {};
        else
            for (std::string_view ending : zero_endings)
                if (amount.ends_with(ending)) {
                    amount.remove_suffix(ending.size());
                    break;
                }
        const std::size_t point = amount.find('.');
        if (point == std::string_view::npos) {
            if (const auto weight = bn_spelling_weight(amount))
                emit(money_base + *weight,
                     [&](std::string& text) { bn_add_field(text, "integer_part", *bn_spell_number(amount)); });
            return;
        }
        const std::string_view integer = amount.substr(0, point);
        const std::string_view fraction = amount.substr(point + 1);
        const auto digit_words = bn_spell_digits(fraction);
        const auto weight = bn_spelling_weight(integer);
        if (integer.empty() || !digit_words || !weight)
            return;
        const auto minor = bn_minor_units().find(std::string(major_));
        std::size_t fraction_digits = 0;
        for (std::size_t at = 0, length = 0; at < fraction.size(); at += length, ++fraction_digits)
            decode_at(fraction, at, length);
        if (minor != bn_minor_units().end() && fraction_digits <= 2) {
            const auto cents = minor_amount(fraction);
            if (!cents)
                return;
            emit(money_base + *weight, [&](std::string& text) {
                bn_add_field(text, "integer_part", *bn_spell_number(integer));
                bn_add_field(text, "fractional_part", *bn_spell_number(*cents));
                bn_add_field(text, "currency_min", minor->second);
            });
            return;
        }
        emit(money_base + *weight + decimal_money_bonus, [&](std::string& text) {
            bn_add_field(text, "integer_part", *bn_spell_number(integer));
            bn_add_field(text, "fractional_part", *digit_words);
        });
    }

    std::optional<std::string_view> sign_;
    std::string_view text_;
    std::string_view amount_;
    std::string_view major_;
    std::string_view per_unit_;
    bool ranges_;
    Report report_;
};

template <class Report>
void read_expression(std::string_view text, bool ranges, Report report)
{
    MoneyExpression<Report>(text, ranges, report).read();
}

// The weights of the readings of one side of a range, in order.
std::vector<std::int64_t> side_weights(std::string_view side)
{
    std::vector<std::int64_t> weights;
    read_expression(side, false, [&](std::int64_t weight, const auto&) { weights.push_back(weight); });
    return weights;
}

// The token text of the reading at index of one side of a range.
std::string side_text(std::string_view side, std::size_t index)
{
    std::string text;
    std::size_t at = 0;
    read_expression(side, false, [&](std::int64_t, const auto& build) {
        if (at++ == index)
            text = build();
    });
    return text;
}

} // namespace

void bn_propose_money(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const std::int32_t rank = rank_of(BnKind::money);
    for (std::string_view separator : money_range_separators) {
        const std::size_t at = span.find(separator);
        if (at == std::string_view::npos)
            continue;
        const std::string_view left = trim_spaces(span.substr(0, at));
        const std::string_view right = trim_spaces(span.substr(at + separator.size()));
        const std::vector<std::int64_t> left_weights = side_weights(left);
        if (left_weights.empty())
            continue;
        const std::vector<std::int64_t> right_weights = side_weights(right);
        for (std::size_t l = 0; l < left_weights.size(); ++l)
            for (std::size_t r = 0; r < right_weights.size(); ++r)
                sink.emit(end, left_weights[l] + right_weights[r] + expression_range_weight, rank,
                          [&] { return side_text(left, l) + std::string(range_joint) + side_text(right, r); });
    }
    read_expression(span, true,
                    [&](std::int64_t weight, const auto& build) { sink.emit(end, weight, rank, build); });
}

} // namespace tavro::normaliser::bn
