// Amounts of money: a currency code or sign before the amount ("$5",
// "USD 100"), a currency after it ("500 Ft", "5 dollárt"), and a major
// amount with its minor one ("$5.20", "5,20 Ft").

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/decimal.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <array>
#include <unordered_map>

namespace tavro::normaliser::hu {
namespace {

enum MoneyKind : std::int32_t {
    range_kind = 1, letter_kind = 2, quantity_kind = 3, major_minor_kind = 4, plain_kind = 5,
    amount_first = 10, minor_after_amount_kind = 14, cents_kind = 20,
};

struct Currency {
    std::string major;                // spoken, spaces as U+00A0
    std::optional<std::string> minor; // spoken, spaces as U+00A0
    bool is_symbol = false;
};

struct CurrencyTables {
    WordTable keys; // spoken: the index of the currency in list
    std::vector<Currency> list;
};

bool three_capitals(std::string_view key)
{
    return key.size() == 3 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

CurrencyTables build_currencies()
{
    std::unordered_map<std::string, std::string> minors;
    for (const TsvRow& row : currency_minor_rows())
        minors.emplace(row.at(0), row.at(1));
    // A later key replaces an earlier one's currency.
    std::vector<std::pair<std::string, std::size_t>> keys;
    CurrencyTables t;
    const auto add = [&](const std::string& key, Currency currency) {
        keys.emplace_back(key, t.list.size());
        t.list.push_back(std::move(currency));
    };
    std::unordered_map<std::string, bool> present;
    for (const TsvRow& row : currency_rows()) {
        const std::string& code = row.at(0);
        const std::string& name = row.at(1);
        const auto minor = minors.find(code);
        add(code, {no_break_spaces(name), minor != minors.end() ? std::optional(no_break_spaces(minor->second)) : std::nullopt,
                   true});
        present[code] = true;
        if (!present[name]) {
            add(name, {no_break_spaces(name), std::nullopt, false});
            present[name] = true;
        }
        for (const auto& [w, s] : inflect(code, name, false)) {
            add(w, {no_break_spaces(s), std::nullopt, false});
            add(s, {no_break_spaces(s), std::nullopt, false});
            present[w] = present[s] = true;
        }
        if (three_capitals(code))
            for (const auto& [w, s] : inflect_by_letter_name(code, name, false)) {
                add(w, {no_break_spaces(s), std::nullopt, false});
                present[w] = true;
            }
    }
    std::vector<std::pair<std::string, std::string>> last_first;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        last_first.emplace_back(it->first, std::to_string(it->second));
    t.keys = first_wins_table(last_first);
    return t;
}

const CurrencyTables& currencies()
{
    return built_once<CurrencyTables, build_currencies>();
}

// Each currency key at start, shortest first.
template <class Visit>
void currency_keys(std::span<const char32_t> chars, std::size_t start, Visit&& visit)
{
    if (start >= chars.size())
        return;
    const CurrencyTables& t = currencies();
    PrefixWalk walk = word_table_prefix_walk(t.keys, chars, start);
    while (auto match = word_table_prefix_next(walk))
        visit(t.list[std::stoul(match->entry->spoken)], start + match->consumed);
}

struct PerUnit {
    std::u32string written;
    std::string spoken; // spaces as U+00A0
};

std::vector<PerUnit> build_per_units()
{
    std::vector<PerUnit> out;
    for (const TsvRow& row : money_per_unit_rows())
        out.push_back({code_point_string(row.at(0)), no_break_spaces(row.at(1))});
    return out;
}

// Reports a reading of money and, after it, the same reading per unit
// ("$5/h": "per óra" in its morphosyntactic_features field).
template <class Text>
void emit_money(std::span<const char32_t> chars, ReadingSink& sink, std::size_t end, std::int64_t weight,
                std::int32_t rank, Text&& text)
{
    sink.emit(end, weight, rank, text);
    if (end >= chars.size() || chars[end] != '/')
        return;
    static const BuiltOnce<std::vector<PerUnit>> per_units(build_per_units);
    for (const PerUnit& unit : per_units.get())
        if (holds_at(chars, end, unit.written))
            sink.emit(end + unit.written.size(), weight, rank, [&] {
                std::string whole = text();
                whole.resize(whole.size() - 2); // the closing " }"
                return whole + " morphosyntactic_features: \"" + unit.spoken + "\" }";
            });
}

// One amount of money before or after its currency.
struct Amount {
    enum class Shape { plain, range, letter, decimal, decimal_letter } shape = Shape::plain;
    Value value = 0, second = 0;
    bool first_negative = false, second_negative = false;
    char32_t letter = 0;
    DecimalReading decimal{};
};

Amount amount_of(Amount::Shape shape, Value value)
{
    Amount a;
    a.shape = shape;
    a.value = value;
    return a;
}

Amount decimal_amount(const DecimalReading& d)
{
    Amount a;
    a.shape = Amount::Shape::decimal;
    a.decimal = d;
    return a;
}

DecimalReading whole_number(Value value)
{
    DecimalReading d;
    d.integer = value;
    return d;
}

std::string_view letter_word(char32_t letter)
{
    return letter == 'M' ? "millió" : letter == 'B' ? "milliárd" : "ezer";
}

std::string amount_fields(const Amount& a)
{
    switch (a.shape) {
    case Amount::Shape::plain:
        return "integer_part: \"" + number_words(a.value, true) + "\"";
    case Amount::Shape::range:
        return "integer_part: \"" + range_words(a.first_negative, a.value, a.second_negative, a.second) + "\"";
    case Amount::Shape::letter:
        if (a.value == 1 && (a.letter == 'K' || a.letter == 'k'))
            return "integer_part: \"ezer\"";
        return "integer_part: \"" + number_words(a.value) + " " + std::string(letter_word(a.letter)) + "\"";
    case Amount::Shape::decimal:
        break;
    case Amount::Shape::decimal_letter:
        // The precision word follows the fraction's words without a space.
        return "integer_part: \"" + number_words(a.decimal.integer) + "\" fractional_part: \"" +
               number_words(a.decimal.fraction) + std::string(precision_word(a.decimal.precision)) +
               "\" quantity: \"" + std::string(letter_word(a.letter)) + "\"";
    }
    DecimalReading d = a.decimal;
    d.negative = false;
    return decimal_fields(d);
}

bool is_letter_of_scale(char32_t c) { return c == 'B' || c == 'K' || c == 'M' || c == 'k'; }

// Whether the "." at sep starts a group of three digits in an amount
// written before its currency ("2.000 Ft", "1.500 Ft"): a thousands
// separator there, never a decimal point ("$5.125" after its sign may be).
bool thousands_point(std::span<const char32_t> chars, std::size_t sep, bool amount_first)
{
    if (!amount_first || sep >= chars.size() || chars[sep] != '.' || sep + 4 > chars.size())
        return false;
    for (std::size_t i = sep + 1; i < sep + 4; ++i)
        if (!is_ascii_digit(chars[i]))
            return false;
    return sep + 4 == chars.size() || !is_ascii_digit(chars[sep + 4]);
}

// A reading, and the same reading over the zeros that follow it after ","
// or "." ("5,00" reads as five).
template <class Visit>
void with_trailing_zeros(std::span<const char32_t> chars, std::size_t end, const Amount& amount, std::int64_t adjustment,
                         std::int32_t kind, bool amount_first, Visit&& visit)
{
    visit(end, amount, adjustment, kind);
    if (end < chars.size() && (chars[end] == ',' || chars[end] == '.') && !thousands_point(chars, end, amount_first))
        for (std::size_t z = end + 1; z < chars.size() && chars[z] == '0'; ++z)
            visit(z + 1, amount, adjustment, kind);
}

// The ranges whose first bound is the reading r ("5-10", "5–-3").
template <class Visit>
void ranges_from(std::span<const char32_t> chars, const NumberReading& r, bool first_negative, bool amount_first,
                 Visit&& visit)
{
    if (r.end >= chars.size() || !is_dash(chars[r.end]))
        return;
    std::size_t t = r.end + 1;
    const bool second_negative = t < chars.size() && is_minus(chars[t]);
    if (second_negative)
        ++t;
    for (const NumberReading& second : read_number(chars, t)) {
        Amount range = amount_of(Amount::Shape::range, r.value);
        range.first_negative = first_negative;
        range.second = second.value;
        range.second_negative = second_negative;
        with_trailing_zeros(chars, second.end, range, number_adjustment(r.value) + number_adjustment(second.value),
                            range_kind, amount_first, visit);
    }
}

// The fraction digits after the separator at m, one by one: the index t of
// each, how many were read (n), the place of the last non-zero one (z, 0
// when all are zero) and the value of the first z digits.
template <class Visit>
void fraction_digits(std::span<const char32_t> chars, std::size_t m, Visit&& visit)
{
    Value all = 0, significant = 0;
    unsigned z = 0;
    for (std::size_t t = m + 1; t < chars.size() && is_ascii_digit(chars[t]); ++t) {
        const unsigned n = static_cast<unsigned>(t - m);
        if (n <= 23)
            all = all * 10 + (chars[t] - '0');
        if (chars[t] != '0') {
            z = n;
            significant = all;
        }
        visit(t, n, z, significant);
    }
}

// The end of the digits at a when they are directly followed by "," or ".",
// none otherwise.
std::optional<std::size_t> digits_then_separator(std::span<const char32_t> chars, std::size_t a)
{
    std::size_t m = a;
    while (m < chars.size() && is_ascii_digit(chars[m]))
        ++m;
    if (m == a || m >= chars.size() || (chars[m] != ',' && chars[m] != '.'))
        return std::nullopt;
    return m;
}

// "1,5M", "2.25 k": whole digits, a separator, fraction digits and, after
// one space at most, a letter of scale.
template <class Visit>
void decimals_with_letter(std::span<const char32_t> chars, std::size_t a, Visit&& visit)
{
    const auto m = digits_then_separator(chars, a);
    if (!m || *m - a > 24 || (*m - a > 1 && chars[a] == '0'))
        return;
    Value integer = 0;
    for (std::size_t i = a; i < *m; ++i)
        integer = integer * 10 + (chars[i] - '0');
    fraction_digits(chars, *m, [&](std::size_t t, unsigned n, unsigned z, Value significant) {
        const std::size_t l = t + 1 < chars.size() && chars[t + 1] == ' ' ? t + 2 : t + 1;
        if (l >= chars.size() || !is_letter_of_scale(chars[l]))
            return;
        const unsigned places = z != 0 ? z : n >= 2 ? 2 : 0;
        if (places == 0 || places > 23 || (places >= 3 && chars[*m + 1] == '0' && chars[*m + 2] == '0'))
            return;
        Amount amount;
        amount.shape = Amount::Shape::decimal_letter;
        amount.letter = chars[l];
        amount.decimal = whole_number(integer);
        amount.decimal.fraction = significant;
        amount.decimal.precision = places;
        visit(l + 1, amount, number_adjustment(integer) + number_adjustment(significant), quantity_kind);
    });
}

// The decimal that ends at the fraction digit t, when its digits can be
// spoken: not a lone zero, at most 23 places, no leading "00" before a
// third place.
std::optional<DecimalReading> fraction_reading(std::span<const char32_t> chars, const NumberReading& r, std::size_t t,
                                               unsigned z, Value significant)
{
    const std::size_t e = r.end;
    const unsigned n = static_cast<unsigned>(t - e);
    if ((z == 0 && n < 2) || z > 23 || (z > 2 && chars[e + 1] == '0' && chars[e + 2] == '0'))
        return std::nullopt;
    DecimalReading d = whole_number(r.value);
    d.has_fraction = true;
    d.fraction = z == 0 ? 0 : significant;
    d.precision = z == 0 ? 2 : z;
    d.end = t + 1;
    d.adjustment = number_adjustment(r.value) + number_adjustment(d.fraction);
    d.separator = chars[e];
    return d;
}

// Every amount at a: its end, weight adjustment and kind.
template <class Visit>
void amounts(std::span<const char32_t> chars, std::size_t a, bool amount_first, Visit&& visit)
{
    if (a >= chars.size())
        return;
    const NumberReadings readings = read_number(chars, a);
    for (const NumberReading& r : readings) {
        const std::size_t e = r.end;
        const std::int64_t adj = number_adjustment(r.value);
        with_trailing_zeros(chars, e, amount_of(Amount::Shape::plain, r.value), adj, plain_kind, amount_first, visit);
        ranges_from(chars, r, false, amount_first, visit);
        if (r.value != 0 && all_digits(chars, a, e)) {
            const std::size_t l = e < chars.size() && chars[e] == ' ' ? e + 1 : e;
            if (l < chars.size() && is_letter_of_scale(chars[l])) {
                Amount amount = amount_of(Amount::Shape::letter, r.value);
                amount.letter = chars[l];
                visit(l + 1, amount, adj, letter_kind);
            }
        }
    }
    const auto with_quantity = [&](std::size_t space, DecimalReading d) {
        if (space >= chars.size() || chars[space] != ' ')
            return;
        quantity_words(chars, space + 1, [&](std::size_t q, std::string_view word) {
            d.quantity = word;
            d.end = q;
            visit(q, decimal_amount(d), d.adjustment, quantity_kind);
        });
    };
    const bool run_then_separator = digits_then_separator(chars, a).has_value();
    for (const NumberReading& r : readings) {
        const std::size_t e = r.end;
        if (e - a <= 3 && r.value != 0 && all_digits(chars, a, e))
            with_quantity(e, whole_number(r.value));
        if (!run_then_separator || e + 1 >= chars.size() || !is_ascii_digit(chars[e + 1]) ||
            !(chars[e] == ',' ||
              (chars[e] == '.' && all_digits(chars, a, e) && !thousands_point(chars, e, amount_first))))
            continue;
        fraction_digits(chars, e, [&](std::size_t t, unsigned n, unsigned z, Value significant) {
            if (const auto d = fraction_reading(chars, r, t, z, significant)) {
                if (n >= 3 && z == 3)
                    visit(t + 1, decimal_amount(*d), d->adjustment, quantity_kind);
                with_quantity(t + 1, *d);
            }
        });
    }
    if (chars[a] == '0') {
        Value u = 0;
        for (std::size_t j = a; j < chars.size() && j < a + 3 && is_ascii_digit(chars[j]); ++j) {
            u = u * 10 + (chars[j] - '0');
            if (j > a && u != 0)
                with_quantity(j + 1, whole_number(u));
        }
    }
    decimals_with_letter(chars, a, visit);
}

std::string money_text(bool negative, const std::string& fields)
{
    return std::string("money { ") + (negative ? "negative: \"true\" " : "") + fields + " }";
}

// The minor value of the fraction digits from f up to last, when they hold
// one or two significant digits.
std::optional<unsigned> minor_value(std::span<const char32_t> chars, std::size_t f, std::size_t last)
{
    std::size_t significant = 0;
    for (std::size_t i = f; i <= last; ++i)
        if (chars[i] != '0')
            significant = i - f + 1;
    if (significant == 0 || significant > 2)
        return std::nullopt;
    const unsigned first = chars[f] - '0';
    return significant == 1 ? first * 10 : first * 10 + (chars[f + 1] - '0');
}

// Each major amount and minor amount at a ("5,20", "5.2", "0.50"): the
// whole digits (1 to 24, no leading zero unless alone), "," or ".", and
// fraction digits holding one or two significant digits; the end of each
// and its two values.
template <class Visit>
void major_and_minor_amounts(std::span<const char32_t> chars, std::size_t a, bool amount_first, Visit&& visit)
{
    std::size_t d = a;
    while (d < chars.size() && is_ascii_digit(chars[d]))
        ++d;
    if (d == a || d - a > 24 || (d - a > 1 && chars[a] == '0') || d + 1 >= chars.size() ||
        (chars[d] != ',' && chars[d] != '.') || thousands_point(chars, d, amount_first))
        return;
    Value major = 0;
    for (std::size_t i = a; i < d; ++i)
        major = major * 10 + (chars[i] - '0');
    for (std::size_t t = d + 1; t < chars.size() && is_ascii_digit(chars[t]); ++t)
        if (const auto minor = minor_value(chars, d + 1, t))
            visit(t + 1, major, *minor);
}

void major_minor(std::span<const char32_t> chars, std::size_t a, const Currency& c, bool negative, ReadingSink& sink)
{
    if (!c.minor)
        return;
    major_and_minor_amounts(chars, a, false, [&](std::size_t end, Value major, unsigned minor) {
        emit_money(chars, sink, end, number_weight + number_adjustment(major), major_minor_kind, [&] {
            const std::string minor_words = number_words(minor);
            if (major == 0)
                return money_text(negative, "currency_min: \"" + *c.minor + "\" fractional_part: \"" + minor_words + "\"");
            return money_text(negative, "currency_maj: \"" + c.major + "\" currency_min: \"" + *c.minor +
                                             "\" integer_part: \"" + number_words(major, true) +
                                             "\" fractional_part: \"" + minor_words + "\"");
        });
    });
}

void minor_after_amount(std::span<const char32_t> chars, std::size_t s, bool negative, ReadingSink& sink)
{
    major_and_minor_amounts(chars, s, true, [&](std::size_t after, Value major, unsigned minor) {
        const std::size_t k = after < chars.size() && chars[after] == ' ' ? after + 1 : after;
        currency_keys(chars, k, [&](const Currency& c, std::size_t end) {
            if (!c.minor)
                return;
            emit_money(chars, sink, end, minor_after_amount_weight + number_adjustment(major), minor_after_amount_kind, [&] {
                const std::string minor_words = number_words(minor);
                if (major == 0)
                    return money_text(negative, "fractional_part: \"" + minor_words + "\" currency_min: \"" +
                                                    *c.minor + "\" preserve_order: true");
                return money_text(negative, "integer_part: \"" + number_words(major, true) +
                                                "\" fractional_part: \"" + minor_words + "\" currency_maj: \"" +
                                                c.major + "\" currency_min: \"" + *c.minor + "\"");
            });
        });
    });
}

// "12,50 eurót", "2,5 dollár": a decimal amount with a decimal comma before
// a currency that has no minor unit here (a spoken name or an inflected
// form), whose fraction is spoken as a decimal.
void decimal_before_name(std::span<const char32_t> chars, std::size_t s, bool negative, ReadingSink& sink)
{
    if (!digits_then_separator(chars, s))
        return;
    for (const NumberReading& r : read_number(chars, s)) {
        const std::size_t e = r.end;
        if (e + 1 >= chars.size() || chars[e] != ',' || !is_ascii_digit(chars[e + 1]))
            continue;
        fraction_digits(chars, e, [&](std::size_t t, unsigned n, unsigned z, Value significant) {
            const auto d = fraction_reading(chars, r, t, z, significant);
            // The amounts already read a third place ending the fraction.
            if (!d || z == 0 || (n >= 3 && z == 3))
                return;
            std::size_t k = t + 1;
            while (k < chars.size() && is_span_white(chars[k]))
                ++k;
            currency_keys(chars, k, [&](const Currency& c, std::size_t key_end) {
                if (c.minor)
                    return;
                emit_money(chars, sink, key_end, number_weight + d->adjustment, quantity_kind + amount_first, [&] {
                    return money_text(negative, amount_fields(decimal_amount(*d)) + " currency_maj: \"" + c.major +
                                                    "\" preserve_order: true");
                });
            });
        });
    }
}

// "$5–$10": a sign, a plain number, a dash, the same sign and another plain
// number. Codes made of letters alone are not repeated this way.
void symbol_ranges(std::span<const char32_t> chars, std::size_t key, std::size_t key_end, std::size_t a,
                   const Currency& c, bool negative, ReadingSink& sink)
{
    bool has_other = false;
    for (std::size_t i = key; i < key_end; ++i)
        has_other = has_other || !((chars[i] < 128 && is_hu_letter(chars[i])) || (chars[i] >= 128 && is_alphabetic(chars[i])));
    if (!has_other)
        return;
    const std::span<const char32_t> key_text = chars.subspan(key, key_end - key);
    for (const NumberReading& first : read_number(chars, a)) {
        const std::size_t dash = first.end;
        if (!all_digits(chars, a, dash) || dash >= chars.size() || !is_dash(chars[dash]) ||
            !holds_at(chars, dash + 1, std::u32string_view(key_text.data(), key_text.size())))
            continue;
        std::size_t m = dash + 1 + key_text.size();
        if (m < chars.size() && chars[m] == ' ')
            ++m;
        for (const NumberReading& second : read_number(chars, m))
            if (all_digits(chars, m, second.end))
                emit_money(chars, sink, second.end,
                           number_weight + number_adjustment(first.value) + number_adjustment(second.value),
                           range_kind, [&] {
                               return money_text(negative, "currency_maj: \"" + c.major + "\" integer_part: \"" +
                                                               range_words(false, first.value, false, second.value) +
                                                               "\"");
                           });
    }
}

} // namespace

void money_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = is_minus(chars[pos]);
    const std::size_t s = !negative ? pos : pos + 1 + (pos + 1 < chars.size() && chars[pos + 1] == ' ' ? 1 : 0);
    if (s >= chars.size())
        return;
    currency_keys(chars, s, [&](const Currency& c, std::size_t k) {
        if (!c.is_symbol)
            return;
        const std::size_t a = k < chars.size() && chars[k] == ' ' ? k + 1 : k;
        const auto emit_after_key = [&](std::size_t end, const Amount& amount, std::int64_t adj, std::int32_t kind) {
            emit_money(chars, sink, end, number_weight + adj, kind, [&] {
                return money_text(negative, "currency_maj: \"" + c.major + "\" " + amount_fields(amount));
            });
        };
        if (a < chars.size() && is_minus(chars[a])) {
            for (const NumberReading& r : read_number(chars, a + 1))
                ranges_from(chars, r, true, false, emit_after_key);
        } else {
            amounts(chars, a, false, emit_after_key);
        }
        major_minor(chars, a, c, negative, sink);
        symbol_ranges(chars, s, k, a, c, negative, sink);
    });
    if (!is_ascii_digit(chars[s]))
        return;
    amounts(chars, s, true, [&](std::size_t end, const Amount& amount, std::int64_t adj, std::int32_t kind) {
        std::size_t k = end;
        while (k < chars.size() && is_span_white(chars[k]))
            ++k;
        currency_keys(chars, k, [&](const Currency& c, std::size_t key_end) {
            emit_money(chars, sink, key_end, number_weight + adj, kind + amount_first, [&] {
                return money_text(negative, amount_fields(amount) + " currency_maj: \"" + c.major +
                                                "\" preserve_order: true");
            });
        });
    });
    minor_after_amount(chars, s, negative, sink);
    decimal_before_name(chars, s, negative, sink);
    for (const NumberReading& r : read_number(chars, s)) {
        const std::size_t sign = r.end < chars.size() && chars[r.end] == ' ' ? r.end + 1 : r.end;
        if (sign < chars.size() && chars[sign] == U'¢')
            emit_money(chars, sink, sign + 1, number_weight + number_adjustment(r.value), cents_kind, [&] {
                return money_text(negative, "fractional_part: \"" + number_words(r.value, true) +
                                                "\" currency_min: \"cent\" preserve_order: true");
            });
    }
}

} // namespace tavro::normaliser::hu
