// Measures: a number with a unit ("5 км", "2,5 кг", "3 тыс. км", "100 км/ч"),
// an approximation before one ("около 5 км"), a range with one unit
// ("5-7 км") and, weaker, a number glued to a Russian word ("5шт",
// "Ту-154").

#include "lang/ru/measure.h"

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/decimal.h"
#include "lang/ru/number.h"
#include "lang/ru/scored.h"
#include "lang/ru/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ru {
namespace {

// Reads a span as a measure by trying several splits into number, scale word and unit, and keeps
// the lightest reading. read_measure calls match on the whole span and, where a unit follows a
// slash, on the part before it; match offers candidates from the unit, approximation, range and
// glued routes to one BestReading. ru_measure_readings runs this twice: once for the weight alone,
// then with output on and that weight as the target to get the words. The constants order the
// routes, a lower one being preferred, and the fixed weights are the same bases in millionths.
constexpr double unit_base = 1.08;
constexpr double approx_base = 1.03;
constexpr double glued_base = 1.18;
constexpr std::int64_t unit_fixed = 1080000;
constexpr std::int64_t glued_fixed = 1180000;

// Gives the spoken tail for the unit after a slash, with its leading space, or nothing when there
// is no such unit. Time units take "в", as in "100 км/ч", and other units take "на".
std::string per_unit_phrase(const UnitEntry* unit)
{
    if (unit == nullptr)
        return {};
    static constexpr std::array<std::string_view, 10> time_keys{"h", "s", "ч", "ms", "min", "sec", "мс", "мин", "сек", "сек."};
    const bool in_time = std::find(time_keys.begin(), time_keys.end(), unit->key) != time_keys.end();
    return (in_time ? " в " : " на ") + unit->forms[4];
}

bool is_ordinal_ending(std::string_view text)
{
    // Used to keep a number with an ordinal ending, such as "5е", out of the glued readings.
    return text == "е" || ru_find_row(ru_written_ordinal_endings(), text) != nullptr;
}

bool is_scale_key(std::string_view text)
{
    for (const UnitEntry& scale : ru_scale_words())
        if (scale.key == text)
            return true;
    return false;
}

// "1990s": a decade, not seconds.
bool is_decade(std::string_view number, std::string_view rest, const UnitEntry& unit)
{
    // The size test demands that the "s" directly follow the four digits, so "1990s" is held back
    // from the seconds reading while "1990 s", one byte longer, is not. "1995s" fails the final
    // zero test and stays a unit.
    return unit.key == "s" && rest.size() == number.size() + 1 && number.size() == 4 && number[3] == '0' &&
           (number.starts_with("18") || number.starts_with("19") || number.starts_with("20"));
}

// Visits each unit whose key ends the text, together with the number text before the key. One key
// may end another: "5ms" ends with both "ms" and "s", and the second leaves "5m" as the number.
// The visitor therefore has to check that the number text really reads as a number.
template <class Visit>
void each_unit_ending(std::string_view text, Visit&& visit)
{
    for (const UnitEntry* unit : ru_last_char_candidates(ru_units_by_last_char(), text))
        if (text.ends_with(unit->key))
            visit(*unit, ru_number_before_key(text, unit->key));
}

// Offers the readings of a number followed by a unit: a whole number, a decimal, and either of
// these with a scale word between number and unit. The prefix goes before the words and the phrase
// for per_unit after them.
void unit_readings(BestReading& best, std::string_view prefix, std::string_view rest, const UnitEntry* per_unit)
{
    const std::string per = per_unit_phrase(per_unit);
    each_unit_ending(rest, [&](const UnitEntry& unit, std::string_view number) {
        const ParsedNumber n = ru_read_number(number, false);
        if (n.ok() && !is_decade(number, rest, unit))
            best.offer(ru_number_reading_weight(n.weight, unit_base),
                       [&] { return std::string(prefix) + ru_count_with_unit(n.value, unit) + per; });
        if (const auto decimal = ru_read_simple_decimal(number, true))
            best.offer_fixed(unit_fixed, [&] {
                // A decimal governs the genitive singular, so the unit does not agree with its
                // digits: "2,5 кг" ends in "килограмма".
                return std::string(prefix) + ru_agree_with_unit(ru_simple_decimal_words(*decimal), form_genitive_one, unit) + per;
            });
        // For "3 тыс. км" the unit leaves "3 тыс." and the scale word then leaves "3". The count
        // agrees with the scale word, and the unit after a scale word stays in form_many: "три
        // тысячи километров".
        for (const UnitEntry* scale : ru_last_char_candidates(ru_scale_words_by_last_char(), number)) {
            if (!number.ends_with(scale->key))
                continue;
            const std::string_view count = ru_number_before_key(number, scale->key);
            const ParsedNumber m = ru_read_number(count, false);
            if (m.ok())
                best.offer(ru_number_reading_weight(m.weight, unit_base), [&] {
                    return std::string(prefix) + ru_count_with_unit(m.value, *scale) + ' ' + unit.forms[form_many] + per;
                });
            if (const auto decimal = ru_read_simple_decimal(count, false))
                best.offer_fixed(unit_fixed, [&] {
                    return std::string(prefix) + ru_simple_decimal_words(*decimal) + ' ' + scale->forms[form_genitive_one] +
                           ' ' + unit.forms[form_many] + per;
                });
        }
    });
}

// Tries each character boundary as the border between a number and a Russian word, in both orders,
// dropping one hyphen at the border. "5шт" splits at 1; "Ту-154" splits on either side of its
// hyphen and offers the same reading twice, which does no harm to the minimum.
void glued_readings(BestReading& best, std::string_view text)
{
    for (std::size_t p = 0; p < text.size();) {
        std::string_view right = text.substr(p);
        if (right.starts_with('-'))
            right.remove_prefix(1);
        std::string_view left = text.substr(0, p);
        if (left.ends_with('-'))
            left.remove_suffix(1);
        const std::string_view number_before = text.substr(0, p);
        // The last byte before the border has to be a digit, so a hyphen is accepted on the right
        // side alone. Ordinal endings and scale words are excluded because they change the number
        // itself instead of naming a thing.
        if (p > 0 && is_ascii_digit(static_cast<unsigned char>(text[p - 1])) && !right.empty() && all_cyrillic(right) &&
            !is_ordinal_ending(right) && !is_scale_key(right)) {
            const ParsedNumber n = ru_read_number(number_before, false);
            if (n.ok())
                best.offer(ru_number_reading_weight(n.weight, glued_base),
                           [&] { return ru_cardinal_words(n.value, false, false) + ' ' + std::string(right); });
            if (const auto decimal = ru_read_simple_decimal(number_before, false))
                best.offer_fixed(glued_fixed, [&] { return ru_simple_decimal_words(*decimal) + ' ' + std::string(right); });
        }
        if (!right.empty() && is_ascii_digit(static_cast<unsigned char>(right[0])) && !left.empty() && all_cyrillic(left)) {
            const ParsedNumber n = ru_read_number(right, false);
            if (n.ok())
                best.offer(ru_number_reading_weight(n.weight, glued_base),
                           [&] { return std::string(left) + ' ' + ru_cardinal_words(n.value, false, false); });
            if (const auto decimal = ru_read_simple_decimal(right, false))
                best.offer_fixed(glued_fixed, [&] { return std::string(left) + ' ' + ru_simple_decimal_words(*decimal); });
        }
        // Steps by whole UTF-8 characters; a step of one byte would cut Cyrillic letters in half.
        p += first_char_size(text.substr(p));
    }
}

// Offers the readings of text, which has already lost its slash and the unit after it when
// per_unit is set. The prefix is taken off rest, while text keeps it for the approximation and
// range routes below.
std::optional<ScoredText> match(std::string_view text, const UnitEntry* per_unit, bool output, std::int64_t target)
{
    BestReading best(output, target);
    std::string_view prefix;
    std::string_view rest = text;
    if (rest.starts_with('-')) {
        prefix = "минус ";
        rest.remove_prefix(1);
    } else if (rest.starts_with("±") || rest.starts_with('~')) {
        prefix = rest.starts_with('~') ? "приблизительно " : "плюс-минус ";
        rest.remove_prefix(first_char_size(rest));
        rest = drop_one_leading_space(rest);
    }
    // Before a slash the number may stand without a unit of its own, as in "100/ч".
    if (per_unit != nullptr) {
        const ParsedNumber n = ru_read_number(rest, false);
        if (n.ok())
            best.offer(ru_number_reading_weight(n.weight, unit_base), [&] {
                return std::string(prefix) + ru_cardinal_words(n.value, false, false) + per_unit_phrase(per_unit);
            });
    }
    unit_readings(best, prefix, rest, per_unit);
    const std::string per = per_unit_phrase(per_unit);
    // Works on text, not rest, so that "~" reaches ru_approx_word and is read as "около" with the
    // inflected number. Its base is 0.05 below that of the "приблизительно" reading from
    // unit_readings. No decimal is tried on this route.
    if (const auto approx = ru_approx_word(text))
        each_unit_ending(approx->rest, [&](const UnitEntry& unit, std::string_view number) {
            const ParsedNumber n = ru_read_number(number, true);
            if (n.ok())
                best.offer(ru_number_reading_weight(n.weight, approx_base), [&] {
                    return std::string(approx->word) + ' ' +
                           ru_agree_with_unit(ru_cardinal_words(n.value, false, true), n.form, unit) + per;
                });
        });
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::size_t at = text.find(dash);
        // A leading minus leaves an empty left side, which ru_short_number refuses, so a negative
        // number is not taken for a range.
        if (at == std::string_view::npos || !ru_short_number(text.substr(0, at)))
            continue;
        const ParsedNumber l = ru_read_number(text.substr(0, at), true);
        each_unit_ending(text.substr(at + dash.size()), [&](const UnitEntry& unit, std::string_view number) {
            if (!ru_short_number(number))
                return;
            const ParsedNumber n = ru_read_number(number, true);
            // In "5-7 км" the unit agrees with the second number, the one it stands next to. The
            // weight is fixed, whatever the two numbers weigh.
            best.offer_fixed(unit_fixed, [&] {
                return "от " + ru_cardinal_words(l.value, false, true) + " до " +
                       ru_agree_with_unit(ru_cardinal_words(n.value, false, true), n.form, unit) + per;
            });
        });
    }
    if (per_unit == nullptr && contains_cyrillic(text))
        glued_readings(best, text);
    return best.result();
}

// Reads the span whole first, so a unit key that contains a slash itself is tried before the span
// is cut at one.
std::optional<ScoredText> read_measure(std::string_view text, bool output, std::int64_t target)
{
    std::optional<ScoredText> best = match(text, nullptr, output, target);
    // With output on, a reading at the target weight is the one the first pass chose, so the
    // search can stop.
    if ((output && best && best->weight == target) || text.find('/') == std::string_view::npos)
        return best;
    for (const UnitEntry* unit : ru_last_char_candidates(ru_units_by_last_char(), text)) {
        const std::string& key = unit->key;
        // The size test comes first because the index of the byte before the key would otherwise
        // wrap around. The slash must directly precede the key, so the unit has to fill everything
        // after it.
        if (text.size() <= key.size() || !text.ends_with(key) || text[text.size() - key.size() - 1] != '/')
            continue;
        auto per = match(text.substr(0, text.size() - key.size() - 1), unit, output, target);
        if (!per)
            continue;
        if (output && per->weight == target)
            return per;
        if (!best || per->weight < best->weight)
            best = std::move(per);
    }
    return best;
}

} // namespace

std::int64_t ru_number_reading_weight(std::int64_t number_weight, double base)
{
    // Number weights are in millionths of a cost: 50000 with the base 1.08 gives the cost 1.13.
    return weight_from_cost(static_cast<double>(number_weight) / 1e6 + base);
}

std::string ru_count_with_unit(std::uint64_t n, const UnitEntry& unit)
{
    return ru_agree_with_unit(ru_cardinal_words(n, false, false), ru_agreement_form(n, false), unit);
}

// The returned rest is a view into text, so text has to outlive the result.
std::optional<ApproxWord> ru_approx_word(std::string_view text)
{
    if (text.starts_with('~')) {
        std::string_view rest = text.substr(1);
        rest = drop_one_leading_space(rest);
        return ApproxWord{"около", rest};
    }
    if (!is_cyrillic(first_code_point(text)))
        return std::nullopt;
    const auto word = ru_approx_prefix_at(text);
    if (!word)
        return std::nullopt;
    // Skips the word and the one byte after it. ru_approx_prefix_at must therefore return a word
    // that has a byte after it in text, since substr throws when its start lies past the end.
    return ApproxWord{*word, text.substr(word->size() + 1)};
}

bool ru_short_number(std::string_view text)
{
    return !text.empty() && text.size() <= 4 && all_ascii_digits(text) && text[0] != '0';
}

bool ru_is_counted_in_numbers(char32_t c)
{
    // "1.500" counts as 2, for the 1 and the 5.
    return c != U'0' && c != U'.' && c != U' ' && c != U'\u00A0' && !is_cyrillic(c);
}

std::size_t ru_most_counted_in_measures()
{
    // Computed on the first call and kept, so later changes to the tables would not show. If the
    // longest key counts 3, the limit is 24 + 4 * 3 + 4 = 40. A new table of keys for either
    // reader has to join the loops below, or the limit may become too low for its spans.
    static const std::size_t most = [] {
        const auto counted = [](std::span<const char32_t> key) {
            return static_cast<std::size_t>(std::count_if(key.begin(), key.end(), ru_is_counted_in_numbers));
        };
        std::size_t key = 0;
        for (const auto* entries :
             {&ru_units(), &ru_currencies(), &ru_minor_units(), &ru_minor_units_by_major(), &ru_scale_words()})
            for (const UnitEntry& entry : *entries)
                key = std::max(key, counted(entry.key_chars));
        for (const auto* rows : {&ru_scale_letters(), &ru_rate_units()})
            for (const TsvRow& row : *rows)
                if (!row.empty())
                    key = std::max(key, counted(to_code_points(row.front())));
        constexpr std::size_t digits = 24;
        constexpr std::size_t signs_and_marks = 4;
        return digits + 4 * key + signs_and_marks;
    }();
    return most;
}

void ru_measure_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto scored = read_measure(span, false, 0);
    if (!scored)
        return;
    // The words are built by a second read whose target is the weight just found. The lambda
    // refers to span and scored by reference, so it must not be kept beyond this call.
    sink.emit(end, scored->weight, 0, [&] {
        const auto written = read_measure(span, true, scored->weight);
        return "measure { cardinal { integer: \"" + (written ? written->text : std::string()) + "\" } }";
    });
}

} // namespace tavro::normaliser::ru
