#include "lang/pa/commerce.h"

#include "lang/pa/affix_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <map>

namespace tavro::normaliser::pa {
namespace {

constexpr std::string_view singular_rupee = "ਰੁਪਇਆ";
constexpr std::array<std::string_view, 6> rupee_forms{"₹", "ਰੁ.", "ਰੁ", "Rs.", "Rs", "INR"};
constexpr std::string_view range_joint = " } tokens { name: \"ਤੋਂ\" } tokens { ";
constexpr std::int64_t range_bonus = -10000;
constexpr std::int64_t magnitude_bonus = -10000;
constexpr std::int64_t singular_bonus = -1000;
constexpr std::int64_t decimal_bonus = -500;
constexpr std::int64_t minor_bonus = -100000;

bool is_range_dash(char32_t c)
{
    return c == U'-' || c == U'–' || c == U'—';
}

// How reading an amount with one currency ends: with a token, with none
// for this currency (the next may still read), or with none at all.
enum class Outcome : std::uint8_t { read, next, refused };

struct Amount {
    Outcome outcome = Outcome::next;
    std::int64_t cost = 0;
};

struct Body {
    std::string_view currency;
    std::string integer;
    std::string fraction;
    std::string_view minor;
    enum Shape : std::uint8_t { whole, decimal, with_minor } shape = whole;
};

bool all_zero_digits(std::string_view text)
{
    for (char32_t c : pa_code_points(text))
        if (!pa_is_digit(c) || !pa_is_zero_digit(c))
            return false;
    return true;
}

Amount read_amount(std::string_view amount, Body& body)
{
    for (std::size_t index : pa_magnitude_entries_ending(amount, amount.size())) {
        const AffixEntry& magnitude = pa_magnitude_table().entries[index];
        if (!pa_ends_with(amount, magnitude.written))
            continue;
        const std::string_view number = pa_trim_end_spaces(amount.substr(0, amount.size() - magnitude.written.size()));
        std::string words;
        PaCost cost;
        if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
            cost = pa_number_words(number.substr(0, point), &words);
            const auto digits = cost ? pa_read_digits(number.substr(point + 1)) : std::nullopt;
            if (!digits)
                continue;
            words += " ਦਸ਼ਮਲਵ " + *digits;
        } else {
            cost = pa_number_words(number, &words);
            if (!cost)
                continue;
        }
        body.integer = words + " " + std::string(magnitude.spoken);
        return {Outcome::read, *cost + magnitude_bonus};
    }
    if (const PaCost cost = pa_number_words(amount, &body.integer))
        return {Outcome::read, *cost + (body.currency == singular_rupee ? singular_bonus : 0)};
    body.integer.clear();
    const std::size_t separator = amount.find_last_of(",.");
    if (separator == std::string_view::npos)
        return {};
    const PaCost integer_cost = pa_number_words(amount.substr(0, separator), &body.integer);
    if (!integer_cost) {
        body.integer.clear();
        return {};
    }
    const std::string_view fraction = amount.substr(separator + 1);
    const bool has_point = amount.find('.') != std::string_view::npos;
    const auto decimal = [&](std::string_view digits) -> Amount {
        const auto words = pa_read_digits(digits);
        if (!words)
            return {Outcome::refused};
        body.fraction = *words;
        body.shape = Body::decimal;
        return {Outcome::read, *integer_cost + decimal_bonus};
    };
    if (has_point && !fraction.empty() && all_zero_digits(fraction))
        return decimal(fraction);
    if (fraction.empty() || all_zero_digits(fraction))
        return {Outcome::read, *integer_cost};
    const auto minor = pa_lookup_word(table::minor_currencies(), body.currency);
    if (!minor) {
        if (has_point)
            return decimal(fraction);
        body.integer.clear();
        return {};
    }
    auto values = pa_digit_values(fraction);
    if (!values)
        return {Outcome::refused};
    while (!values->empty() && values->back() == 0)
        values->pop_back();
    if (values->size() >= 3)
        return decimal(fraction);
    const unsigned minor_amount = (*values)[0] * 10 + (values->size() == 2 ? (*values)[1] : 0);
    if (minor_amount < 10 && has_point)
        return decimal(fraction);
    pa_number_words(std::to_string(minor_amount), &body.fraction);
    body.minor = *minor;
    body.shape = Body::with_minor;
    return {Outcome::read, *integer_cost + (minor_amount >= 10 ? minor_bonus : 0)};
}

void write_body(const Body& body, bool currency_first, std::string* out)
{
    const auto field = [&](std::string_view key, std::string_view value) {
        if (!out->empty() && out->back() != ' ')
            out->push_back(' ');
        pa_write_field(out, key, value);
    };
    if (currency_first)
        field("currency_maj", body.currency);
    field("integer_part", body.integer);
    if (body.shape != Body::whole)
        field("fractional_part", body.fraction);
    if (!currency_first)
        field("currency_maj", body.currency);
    if (body.shape == Body::with_minor)
        field("currency_min", body.minor);
}

// One amount with its sign, currency and per-unit ending.
PaCost single_amount(std::string_view text, std::string* out)
{
    const PaSign sign = pa_split_sign(text);
    std::string_view rest = sign.rest;
    std::string_view per_unit;
    if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        const std::string_view unit = rest.substr(slash + 1);
        if (unit == "h" || unit == "hr")
            per_unit = "ਪ੍ਰਤੀ ਘੰਟਾ";
        else if (unit == "kg")
            per_unit = "ਪ੍ਰਤੀ ਕਿਲੋਗ੍ਰਾਮ";
        else
            return std::nullopt;
        rest = pa_trim_end_spaces(rest.substr(0, slash));
    }
    const AffixTable& currencies = pa_currency_table();
    for (std::size_t index : pa_currency_entries_around(rest)) {
        const AffixEntry& currency = currencies.entries[index];
        if (currency.written.size() > rest.size())
            continue;
        Body body{currency.spoken};
        std::string_view amount;
        const bool first = pa_starts_with(rest, currency.written);
        if (first) {
            amount = rest.substr(currency.written.size());
            while (!amount.empty() && (amount.front() == '.' || amount.front() == ' '))
                amount.remove_prefix(1);
            if (amount.empty())
                continue;
            if ((amount == "1" || amount == "੧") &&
                std::find(rupee_forms.begin(), rupee_forms.end(), currency.written) != rupee_forms.end())
                body.currency = singular_rupee;
        } else if (pa_ends_with(rest, currency.written)) {
            amount = pa_trim_end_spaces(rest.substr(0, rest.size() - currency.written.size()));
            if (amount.empty())
                continue;
        } else {
            continue;
        }
        const Amount read = read_amount(amount, body);
        if (read.outcome == Outcome::refused)
            return std::nullopt;
        if (read.outcome == Outcome::next)
            continue;
        if (out != nullptr) {
            out->append("money { ").append(sign.field);
            std::string fields;
            write_body(body, first, &fields);
            out->append(fields);
            if (!per_unit.empty())
                out->append(" morphosyntactic_features: \"").append(per_unit).append("\"");
            out->append(" }");
        }
        return read.cost;
    }
    return std::nullopt;
}

// Ranges are tried at every dash, and each side may hold dashes itself: the
// readings of the text's pieces are kept so that each is worked out once.
class MoneyRanges {
public:
    explicit MoneyRanges(std::string_view text) : text_(text)
    {
        for (std::size_t at = 0, length = 0; at < text.size(); at += length)
            if (is_range_dash(decode_at(text, at, length)) && at > 0)
                dashes_.push_back({at, length});
    }

    PaCost read(std::size_t begin, std::size_t end, std::string* out)
    {
        if (out == nullptr) {
            const auto [it, added] = costs_.try_emplace({begin, end});
            if (added)
                it->second = read_uncached(begin, end, nullptr);
            return it->second;
        }
        return read_uncached(begin, end, out);
    }

private:
    struct Dash {
        std::size_t at;
        std::size_t length;
    };

    PaCost read_uncached(std::size_t begin, std::size_t end, std::string* out)
    {
        for (const Dash& dash : dashes_) {
            if (dash.at <= begin || dash.at + dash.length > end)
                continue;
            const std::size_t left_end = begin + pa_trim_end_spaces(text_.substr(begin, dash.at - begin)).size();
            std::size_t right_begin = dash.at + dash.length;
            while (right_begin < end && text_[right_begin] == ' ')
                ++right_begin;
            const PaCost left = read(begin, left_end, nullptr);
            const PaCost right = left ? read(right_begin, end, nullptr) : std::nullopt;
            if (!right)
                continue;
            if (out != nullptr) {
                read(begin, left_end, out);
                out->append(range_joint);
                read(right_begin, end, out);
            }
            return *left + *right + range_bonus;
        }
        return single_amount(text_.substr(begin, end - begin), out);
    }

    std::string_view text_;
    std::vector<Dash> dashes_;
    std::map<std::pair<std::size_t, std::size_t>, PaCost> costs_;
};

bool affix_viable(const AffixTable& table, std::string_view rest)
{
    if (!pa_affix_can_start(table, pa_first_char(rest)))
        return false;
    if (table.prefixes.contains(rest))
        return true;
    for (std::size_t index : pa_affix_entries_by_first(table, rest))
        if (pa_starts_with(rest, table.entries[index].written))
            return true;
    return false;
}

} // namespace

PaCost pa_read_money(std::string_view text, std::string* out)
{
    MoneyRanges ranges(text);
    return ranges.read(0, text.size(), out);
}

bool pa_money_viable(std::string_view text)
{
    const std::string_view rest = pa_split_sign(text).rest;
    if (rest.empty() || affix_viable(pa_currency_table(), rest))
        return true;
    std::size_t number = 0;
    for (std::size_t length = 0; number < rest.size(); number += length) {
        const char32_t c = decode_at(rest, number, length);
        if (!pa_is_digit(c) && c != U',' && c != U'.')
            break;
    }
    if (number == 0)
        return false;
    const std::string_view after = pa_trim_start_spaces(rest.substr(number));
    return after.empty() || affix_viable(pa_magnitude_table(), after) || affix_viable(pa_currency_table(), after);
}

} // namespace tavro::normaliser::pa
