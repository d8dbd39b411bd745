// Money: an amount with its currency after it ("5 руб.", "2,5 млн руб.")
// or before it ("$5", "$5k"), two-digit minor parts ("$5.50"), minor units
// ("50 коп.", "5 руб. 50 коп."), signs, approximation words, ranges and a
// rate after a slash ("100 руб./кг"). With the currency before the amount
// or a two-digit minor part the token keeps the written currency key and
// ends each amount with a form marker (U+E031 to U+E034) that the money
// verbaliser turns into the agreeing noun.

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/decimal.h"
#include "lang/ru/measure.h"
#include "lang/ru/number.h"
#include "lang/ru/scored.h"
#include "lang/ru/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::ru {
namespace {

// Reads a span as an amount of money and emits the lightest reading as a token. may_be_money first
// drops spans without a currency or minor unit key at an edge; MoneyReader::read then splits off
// the rate and the sign and lets its methods offer candidates to the shared best_. amount_readings
// supplies the number parts for both positions of the currency. As with measures, one read finds
// the weight and a second, with that weight as its target, gives the text. The adjustments below
// are added to this base, and a negative one makes a reading preferred.
constexpr double money_base = 1.06;
constexpr std::int64_t range_weight = 1060000;
// Makes "5,00" cost 1.06 - 0.05 = 1.01 before the number's own weight, below the 1.06 of the same
// text as a decimal.
constexpr double round_amount = -0.05;
constexpr double approx_adjustment = -0.05;
constexpr double scale_letter = -0.02;
// Two digits after an amount's mark are its minor units ("62,90 ₽" is
// roubles and kopecks), before a decimal of the major unit.
constexpr double minor_cents = -0.01;
// Replaces scale_letter when the number before the letter has a point: "2.5k" costs 1.09, "2,5k"
// 1.04.
constexpr double scale_letter_point = 0.03;

// none means there was no slash, rate that the key after it was known and phrase holds its words,
// rejected that a slash was followed by an unknown key. A rejected rate refuses the whole span.
struct Rate {
    enum class Kind { none, rate, rejected } kind = Kind::none;
    std::string phrase;
};

// Holds a sign in two wordings: spoken goes inside integer_part, field is a separate field of the
// token. They can differ: "~" is "около" in one and "приблизительно" in the other. Both are empty
// without a sign and otherwise end in a space, so they can be put in front unconditionally.
struct Sign {
    std::string_view spoken; // "минус ", "около ", "плюс-минус "
    std::string field;       // negative: "…" and a space
};

// One reading of an amount.
struct Amount {
    std::string words;
    std::uint8_t form = form_many;
    double adjustment = 0;
    std::int64_t number_weight = 0;
};

std::int64_t money_weight(std::int64_t number_weight, double adjustment)
{
    return weight_from_cost(static_cast<double>(number_weight) / 1e6 + adjustment + money_base);
}

// form is added to the first marker character, so it has to be 0 to 3 to stay within U+E031 to
// U+E034.
std::string marker(std::uint8_t form)
{
    std::string out;
    append_utf8(out, static_cast<char32_t>(0xE031 + form));
    return out;
}

std::pair<std::string_view, Rate> split_rate(std::string_view text)
{
    // Cuts at the last slash, so an earlier one stays in the amount's text.
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return {text, {}};
    const std::string_view key = text.substr(slash + 1);
    // The rate table is asked before the units, so its own phrase wins over the general "за"
    // phrase when a key is in both.
    if (const TsvRow* row = ru_find_row(ru_rate_units(), key); row != nullptr && row->size() >= 2)
        return {text.substr(0, slash), {Rate::Kind::rate, (*row)[1]}};
    for (const UnitEntry& unit : ru_units())
        if (unit.key == key)
            return {text.substr(0, slash), {Rate::Kind::rate, "за " + unit.forms[4]}};
    return {text, {Rate::Kind::rejected, {}}};
}

// The rate as words to follow the currency noun inside integer_part; rate_feature below gives the
// same phrase as a field of its own, for tokens that end amounts with a marker.
std::string rate_suffix(const Rate& rate)
{
    return rate.kind == Rate::Kind::rate ? ' ' + rate.phrase : std::string();
}

std::string rate_feature(const Rate& rate)
{
    return rate.kind == Rate::Kind::rate ? " morphosyntactic_features: \"" + rate.phrase + "\"" : std::string();
}

// Takes at most one sign off the front of text, changing the caller's view. A space after "~" or
// "±" goes with it, but a space after "-" stays.
Sign take_sign(std::string_view& text)
{
    const auto after_sign = [&text](std::size_t length) {
        text.remove_prefix(length);
        text = drop_one_leading_space(text);
    };
    if (text.starts_with('-')) {
        text.remove_prefix(1);
        return {"минус ", "negative: \"минус\" "};
    }
    if (text.starts_with('~')) {
        after_sign(1);
        return {"около ", "negative: \"приблизительно\" "};
    }
    if (text.starts_with("±")) {
        after_sign(std::string_view("±").size());
        return {"плюс-минус ", "negative: \"плюс-минус\" "};
    }
    return {};
}

std::optional<Amount> integer_amount(std::string_view text, double adjustment)
{
    const ParsedNumber n = ru_read_number(text, false);
    if (!n.ok())
        return std::nullopt;
    // The noun agrees with the number itself, so the form is taken from the parsed number.
    return Amount{ru_cardinal_words(n.value, false, false), n.form, adjustment, n.weight};
}

std::optional<Amount> decimal_amount(std::string_view text, bool point_allowed, double adjustment)
{
    const auto decimal = ru_read_simple_decimal(text, point_allowed);
    if (!decimal)
        return std::nullopt;
    return Amount{ru_simple_decimal_words(*decimal), form_genitive_one, adjustment, 0};
}

std::optional<Amount> scaled_amount(std::string_view text, const UnitEntry& scale, double adjustment)
{
    const ParsedNumber n = ru_read_number(text, false);
    if (!n.ok())
        return std::nullopt;
    // The number agrees with the scale word, and the currency after it is in form_many: "5 тыс.
    // руб." gives "пять тысяч" and then "рублей".
    return Amount{ru_count_with_unit(n.value, scale), form_many, adjustment, n.weight};
}

std::optional<Amount> scaled_decimal_amount(std::string_view text, const UnitEntry& scale, bool point_allowed,
                                            double adjustment)
{
    auto amount = decimal_amount(text, point_allowed, adjustment);
    if (!amount)
        return std::nullopt;
    // In "2,5 млн руб." the decimal puts the scale word in the genitive singular, and the scale
    // word puts the currency in form_many, replacing the form that decimal_amount set.
    amount->words += ' ' + scale.forms[form_genitive_one];
    amount->form = form_many;
    return amount;
}

// Every reading of the number part of an amount, in order.
template <class Offer>
void amount_readings(std::string_view a, Offer&& offer)
{
    const auto offer_if = [&offer](const std::optional<Amount>& amount) {
        if (amount)
            offer(*amount);
    };
    offer_if(integer_amount(a, 0));
    offer_if(decimal_amount(a, false, 0));
    // Cuts the mark and both zeros, three bytes, and reads what is left as a whole number.
    if (a.size() >= 3 && (a.ends_with(".00") || a.ends_with(",00")))
        offer_if(integer_amount(a.substr(0, a.size() - 3), round_amount));
    for (const UnitEntry* scale : ru_last_char_candidates(ru_scale_words_by_last_char(), a)) {
        if (!a.ends_with(scale->key))
            continue;
        const std::string_view n = ru_number_before_key(a, scale->key);
        offer_if(scaled_amount(n, *scale, 0));
        offer_if(scaled_decimal_amount(n, *scale, false, 0));
    }
    for (const TsvRow& row : ru_scale_letters()) {
        if (row.size() < 2 || !a.ends_with(row[0]))
            continue;
        // A scale letter stands for a scale word named in the row's second column. A row whose
        // word is not in ru_scale_words is skipped, as there would be no noun forms to use.
        const UnitEntry* scale = nullptr;
        for (const UnitEntry& s : ru_scale_words())
            if (s.key == row[1]) {
                scale = &s;
                break;
            }
        if (scale == nullptr)
            continue;
        const std::string_view n = ru_number_before_key(a, row[0]);
        offer_if(scaled_amount(n, *scale, scale_letter));
        const bool point = n.find('.') != std::string_view::npos;
        // Here a point is accepted as the decimal mark, unlike in the readings without a scale
        // letter.
        offer_if(scaled_decimal_amount(n, *scale, true, point ? scale_letter_point : scale_letter));
    }
}

// Collects the candidates of one span in best_, which is not reset between reads, so each read
// takes a new object.
class MoneyReader {
public:
    MoneyReader(bool output, std::int64_t target) : best_(output, target) {}

    std::optional<ScoredText> read(std::string_view text)
    {
        const auto [t0, rate] = split_rate(text);
        if (rate.kind == Rate::Kind::rejected)
            return std::nullopt;
        std::string_view t = t0;
        const Sign sign = take_sign(t);
        currency_readings(t, sign, rate);
        // The minor unit route has no place for a rate phrase. Running it for a span with a rate
        // would drop the rate from the words.
        if (rate.kind == Rate::Kind::none)
            minor_unit_readings(t, sign);
        two_digit_minor_readings(t, sign, rate);
        // These two routes get t0, with its sign still on: ru_approx_word needs to see the "~"
        // itself, and a leading minus makes the range test fail on an empty left side.
        approx_readings(t0, rate);
        if (t0.find('-') != std::string_view::npos || t0.find("\u2013") != std::string_view::npos)
            range_readings(t0, rate);
        return best_.result();
    }

private:
    void currency_readings(std::string_view t, const Sign& sign, const Rate& rate)
    {
        // The two tests are independent because an edge candidate may match at the start, at the
        // end or at both. With the key after the amount the noun is written out in agreement; with
        // the key before it, the token keeps the key and the marker carries the form.
        ru_for_each_edge_candidate(ru_currencies_by_edge_char(), t, [&](const UnitEntry& c) {
            if (t.ends_with(c.key))
                amount_readings(ru_number_before_key(t, c.key), [&](const Amount& amount) {
                    best_.offer(money_weight(amount.number_weight, amount.adjustment), [&] {
                        return "integer_part: \"" + std::string(sign.spoken) +
                               ru_agree_with_unit(amount.words, amount.form, c) + rate_suffix(rate) + "\"";
                    });
                });
            if (t.starts_with(c.key))
                amount_readings(after_key(t, c.key), [&](const Amount& amount) {
                    best_.offer(money_weight(amount.number_weight, amount.adjustment), [&] {
                        return sign.field + "currency: \"" + c.key + "\" integer_part: \"" + amount.words +
                               marker(amount.form) + "\"" + rate_feature(rate) + " preserve_order: true";
                    });
                });
            // Returning true goes on to the next candidate.
            return true;
        });
    }

    // Reads an amount in minor units alone, and one with a major amount before it. For "5 руб. 50
    // коп." the minor key leaves "5 руб. 50", the last space splits off "50", and the currency key
    // then leaves "5".
    void minor_unit_readings(std::string_view t, const Sign& sign)
    {
        for (const UnitEntry* minor : ru_last_char_candidates(ru_minor_units_by_last_char(), t)) {
            if (!t.ends_with(minor->key))
                continue;
            const std::string_view n = ru_number_before_key(t, minor->key);
            const ParsedNumber count = ru_read_number(n, false);
            if (count.ok())
                best_.offer(money_weight(count.weight, 0), [&] {
                    return "integer_part: \"" + std::string(sign.spoken) + ru_count_with_unit(count.value, *minor) + "\"";
                });
            const std::size_t space = n.rfind(' ');
            if (space == std::string_view::npos)
                continue;
            const std::string_view major_part = n.substr(0, space);
            const ParsedNumber cents = ru_read_number(n.substr(space + 1), false);
            if (!cents.ok())
                continue;
            for (const UnitEntry* major : ru_last_char_candidates(ru_currencies_by_last_char(), major_part)) {
                if (!major_part.ends_with(major->key))
                    continue;
                const ParsedNumber whole = ru_read_number(ru_number_before_key(major_part, major->key), false);
                if (!whole.ok())
                    continue;
                // Both numbers add their weights, so the pair costs more than one number with the
                // same base when both weigh something.
                best_.offer(money_weight(whole.weight + cents.weight, 0), [&] {
                    return "integer_part: \"" + std::string(sign.spoken) + ru_count_with_unit(whole.value, *major) + ' ' +
                           ru_count_with_unit(cents.value, *minor) + "\"";
                });
            }
        }
    }

    // Finds the currencies that have minor units and passes on the amount without its key: "$5.50"
    // gives "5.50" with before set, "62,90 ₽" gives "62,90" with it unset.
    void two_digit_minor_readings(std::string_view t, const Sign& sign, const Rate& rate)
    {
        ru_for_each_edge_candidate(ru_minor_units_by_major_by_edge_char(), t, [&](const UnitEntry& e) {
            if (t.starts_with(e.key))
                two_digit(after_key(t, e.key), e.key, true, sign, rate);
            if (t.ends_with(e.key)) {
                std::string_view a = t.substr(0, t.size() - e.key.size());
                a = drop_one_trailing_space(a);
                two_digit(a, e.key, false, sign, rate);
            }
            return true;
        });
    }

    void two_digit(std::string_view a, std::string_view key, bool before, const Sign& sign, const Rate& rate)
    {
        // A point is looked for first, and a comma counts only without one. "1.234,56" is
        // therefore cut at the point, leaves "234,56" as the cents and is refused for its length.
        std::size_t mark = a.find('.');
        if (mark == std::string_view::npos)
            mark = a.find(',');
        if (mark == std::string_view::npos)
            return;
        const ParsedNumber whole = ru_read_number(a.substr(0, mark), false);
        const std::string_view cents = a.substr(mark + 1);
        if (!whole.ok() || cents.size() != 2)
            return;
        const std::string whole_words = ru_cardinal_words(whole.value, false, false) + marker(whole.form);
        if (cents == "00") {
            // Zero cents are left unspoken. With the key in front, as in "$5.00", nothing is
            // offered here; currency_readings covers that order through the round amounts, at the
            // same adjustment.
            if (!before)
                best_.offer(money_weight(whole.weight, round_amount), [&] {
                    return sign.field + "integer_part: \"" + whole_words + "\" currency: \"" + std::string(key) + "\"" +
                           rate_feature(rate) + " preserve_order: true";
                });
            return;
        }
        // The arithmetic on the two bytes below is meaningful for digits alone.
        if (!all_ascii_digits(cents))
            return;
        // "05" gives 0 * 10 + 5 = 5, so a leading zero is not spoken.
        const std::uint64_t value = static_cast<std::uint64_t>((cents[0] - '0') * 10 + (cents[1] - '0'));
        best_.offer(money_weight(whole.weight, minor_cents), [&] {
            const std::string inner = "integer_part: \"" + whole_words + "\" fractional_part: \"" +
                                      ru_cardinal_words(value, false, false) + marker(ru_agreement_form(value, false)) + "\"";
            const std::string currency = "currency: \"" + std::string(key) + "\"";
            // The fields are written in the order of the text, the currency first when it stood
            // first, and preserve_order asks for that order to be kept.
            return sign.field + (before ? currency + ' ' + inner : inner + ' ' + currency) + rate_feature(rate) +
                   " preserve_order: true";
        });
    }

    // Covers a currency after the amount. "~5 руб." is also read by currency_readings with
    // "около", but there the number is not inflected; the adjustment of -0.05 favours this
    // reading, which asks for the form that follows "около".
    void approx_readings(std::string_view t0, const Rate& rate)
    {
        const auto approx = ru_approx_word(t0);
        if (!approx)
            return;
        for (const UnitEntry* c : ru_last_char_candidates(ru_currencies_by_last_char(), approx->rest)) {
            if (!approx->rest.ends_with(c->key))
                continue;
            const ParsedNumber n = ru_read_number(ru_number_before_key(approx->rest, c->key), true);
            if (n.ok())
                best_.offer(money_weight(n.weight, approx_adjustment), [&] {
                    return "integer_part: \"" + std::string(approx->word) + ' ' +
                           ru_agree_with_unit(ru_cardinal_words(n.value, false, true), n.form, *c) + rate_suffix(rate) + "\"";
                });
        }
    }

    // Passes on the span without its currency, written after the range or before it. Both orders
    // end in the same wording, with the noun after the second number.
    void range_readings(std::string_view t0, const Rate& rate)
    {
        ru_for_each_edge_candidate(ru_currencies_by_edge_char(), t0, [&](const UnitEntry& c) {
            if (t0.ends_with(c.key))
                range(ru_number_before_key(t0, c.key), c, false, rate);
            if (t0.starts_with(c.key))
                range(after_key(t0, c.key), c, true, rate);
            return true;
        });
    }

    void range(std::string_view a, const UnitEntry& c, bool before, const Rate& rate)
    {
        for (std::string_view dash : {"-", "\u2013"}) {
            const std::size_t at = a.find(dash);
            if (at == std::string_view::npos)
                continue;
            std::string_view left = a.substr(0, at);
            std::string_view right = a.substr(at + dash.size());
            left = drop_one_trailing_space(left);
            right = drop_one_leading_space(right);
            // The currency may be repeated, as in "$5-$7": the first key is already gone, leaving
            // "5-$7", and this removes the second.
            if (before && right.starts_with(c.key))
                right = after_key(right, c.key);
            // Both ends have to be whole numbers from 1 to 9999 without separators; otherwise the
            // span is no range.
            if (!ru_short_number(left) || !ru_short_number(right))
                continue;
            const ParsedNumber l = ru_read_number(left, true);
            const ParsedNumber r = ru_read_number(right, true);
            // The noun agrees with the right number, since it is spoken directly after it.
            best_.offer_fixed(range_weight, [&] {
                return "integer_part: \"от " + ru_cardinal_words(l.value, false, true) + " до " +
                       ru_agree_with_unit(ru_cardinal_words(r.value, false, true), r.form, c) + rate_suffix(rate) + "\"";
            });
        }
    }

    // text has to start with key. One space after the key goes too, so "$ 5" and "$5" both leave
    // "5".
    static std::string_view after_key(std::string_view text, std::string_view key)
    {
        std::string_view rest = text.substr(key.size());
        rest = drop_one_leading_space(rest);
        return rest;
    }

    BestReading best_;
};

// Whether a currency, a major currency with a minor unit or a minor unit
// starts or ends the text before its rate, its sign taken off.
bool may_be_money(std::string_view text)
{
    const auto split = split_rate(text);
    if (split.second.kind == Rate::Kind::rejected)
        return false;
    std::string_view t = split.first;
    take_sign(t);
    bool found = false;
    const auto key_at_edge = [&](const UnitEntry& e) {
        // found is overwritten for each candidate, so the walk has to stop at the first hit, which
        // returning !found does; a later miss would otherwise erase it.
        found = t.starts_with(e.key) || t.ends_with(e.key);
        return !found;
    };
    ru_for_each_edge_candidate(ru_currencies_by_edge_char(), t, key_at_edge);
    if (!found)
        ru_for_each_edge_candidate(ru_minor_units_by_major_by_edge_char(), t, key_at_edge);
    for (const UnitEntry* minor : ru_last_char_candidates(ru_minor_units_by_last_char(), t))
        found = found || t.ends_with(minor->key);
    return found;
}

} // namespace

void ru_money_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    if (!may_be_money(span))
        return;
    const auto scored = MoneyReader(false, 0).read(span);
    if (!scored)
        return;
    // The lambda refers to span and scored by reference and has to run before this function
    // returns.
    sink.emit(end, scored->weight, 0, [&] {
        const auto written = MoneyReader(true, scored->weight).read(span);
        return "money { " + (written ? written->text : std::string()) + " }";
    });
}

} // namespace tavro::normaliser::ru
