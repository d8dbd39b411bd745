/*
 * Pairs a number with a unit after it, with an x or a hyphen word, or with a letter code before
 * it, and emits each pairing as a reading. pre_test turns away most positions cheaply; tag then
 * runs the cardinal, decimal and fraction scans, and for the unit forms keeps only number ends
 * that a unit can follow. Each number travels as a variant to MeasureScan, which looks up the
 * units and builds the token. Weights are measure_weight plus the number's cost plus the weights
 * of the units used.
 */
#include "lang/de/taggers/taggers.h"

#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/decimal.h"
#include "lang/de/taggers/fraction.h"
#include "text/ascii_chars.h"
#include "text/replace.h"

#include <algorithm>
#include <functional>
#include <variant>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t measure_weight = 1100000;
constexpr std::size_t longest_number_run = 64;

// The span may begin with a minus sign, which de_cardinal_fields then receives along with the
// digits.
struct CardinalNumber {
    std::size_t start;
    std::size_t end;
    bool singular;
};
struct DecimalNumber {
    DeDecimalMatch match;
    // Written out only when inner_flags is set too.
    bool negative;
    bool inner_flags; // negative flag and preserve_order inside the decimal
};
using DeMeasureNumber = std::variant<CardinalNumber, DecimalNumber, DeFractionMatch>;

// Either pointer may be null, but not both: km sets first, /h sets per, km/h sets both. They point
// into the unit table and own nothing. The plural applies to first alone.
struct DeMeasureUnit {
    const WordTableEntry* first = nullptr;
    const WordTableEntry* per = nullptr;
    bool plural = false;
};

bool unit_key_at(Text text, std::size_t index)
{
    if (index >= text.size())
        return false;
    PrefixWalk walk = word_table_prefix_walk(de_unit_table(), text, index);
    return word_table_prefix_next(walk).has_value();
}

// A slash counts as a possible unit because a per unit such as /h may start there; whether one
// really does is settled later by per_unit.
bool de_unit_follows(Text text, std::size_t index)
{
    return index < text.size() && (text[index] == '/' || unit_key_at(text, index));
}

// Allows the same two places that match_units tries, directly after the number or after one space.
// The two must stay in step, or accepted numbers would find no unit.
bool unit_after(Text text, std::size_t end)
{
    return de_unit_follows(text, end) || (end < text.size() && text[end] == ' ' && de_unit_follows(text, end + 1));
}

// A true result only means that the scans are worth running; a false one ends tag without a
// reading.
bool pre_test(Text text, std::size_t pos)
{
    if (is_ascii_letter(text[pos])) {
        std::size_t l = pos;
        while (l < text.size() && is_ascii_letter(text[l]))
            ++l;
        return l + 1 < text.size() && text[l] == '-' && is_ascii_digit(text[l + 1]);
    }
    // A run longer than any number a measure reads may pass: the readings
    // themselves decide, and the test stays cheap inside long runs.
    std::size_t p = pos;
    while (p < text.size() && (is_ascii_digit(text[p]) || text[p] == ',' || text[p] == '-' || text[p] == '.')) {
        if (p - pos == longest_number_run)
            return true;
        ++p;
    }
    if (p >= text.size())
        return false;
    const char32_t c = text[p];
    if (c == '/' || c == 'x' || c == 'X')
        return true;
    // The run above takes in hyphens, so for 3-fach p stops at the f and the hyphen is the
    // character before it.
    if (p > pos && text[p - 1] == '-' && is_ascii_letter(c))
        return true;
    if (unit_key_at(text, c == ' ' ? p + 1 : p))
        return true;
    if (c == ' ') {
        // A large-number word may stand between number and unit. The unit behind it is not looked
        // at here but by the decimal scan's accept.
        PrefixWalk walk = word_table_prefix_walk(de_quantity_table(), text, p + 1);
        return word_table_prefix_next(walk).has_value();
    }
    return false;
}

std::string de_measure_number_fields(Text text, const DeMeasureNumber& number)
{
    std::string out;
    if (const auto* cardinal = std::get_if<CardinalNumber>(&number)) {
        std::string fields;
        de_cardinal_fields(text, cardinal->start, cardinal->end, fields);
        // Only a lone 1 before a unit is marked singular, so larger numbers that contain "eins"
        // keep it.
        if (cardinal->singular)
            replace_all(fields, "eins", "ein");
        out = "cardinal { " + fields + " }";
    } else if (const auto* decimal = std::get_if<DecimalNumber>(&number)) {
        out = "decimal { ";
        if (decimal->inner_flags && decimal->negative)
            out += "negative: \"true\" ";
        de_decimal_fields(decimal->match, text, out);
        out += decimal->inner_flags ? " preserve_order: true }" : " }";
    } else {
        out = "fraction { ";
        de_fraction_fields(std::get<DeFractionMatch>(number), text, out);
        out += " }";
    }
    return out;
}

std::string unit_text(const DeMeasureUnit& unit)
{
    std::string out;
    if (unit.first != nullptr) {
        out = unit.first->spoken;
        if (unit.plural) {
            // Rows are matched as endings of the spoken unit and the first that fits wins, so the
            // table's order decides between endings that overlap. Only the ending is replaced.
            for (const WordTableEntry& row : de_unit_plural_table().entries) {
                if (out.ends_with(row.written)) {
                    out.replace(out.size() - row.written.size(), row.written.size(), row.spoken);
                    break;
                }
            }
        }
    }
    // The parts are joined by no-break spaces. With no first unit the text begins with "pro"
    // directly.
    if (unit.per != nullptr) {
        if (!out.empty())
            out += "\u00A0";
        out += "pro\u00A0" + unit.per->spoken;
    }
    return out;
}

class MeasureScan {
public:
    MeasureScan(Text text, std::size_t pos, ReadingSink& sink) : text_(text), pos_(pos), sink_(sink) {}

    // Here a is the end of the number and k its weight. In 5 km/h, a is 1 and the unit is sought
    // at 1 and 2; from 2, km gives a reading that ends at 4, and the slash there leads to a second
    // one with h that ends at 6.
    void match_units(std::size_t a, const DeMeasureNumber& number, std::int64_t k, bool plural)
    {
        std::vector<std::size_t> starts{a};
        if (a < text_.size() && text_[a] == ' ')
            starts.push_back(a + 1);
        for (std::size_t b : starts) {
            if (b >= text_.size())
                continue;
            PrefixWalk walk = word_table_prefix_walk(de_unit_table(), text_, b);
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t e = b + match->consumed;
                per_unit(e, match->entry, number, k, plural);
                propose_unit(e, number, {match->entry, nullptr, plural}, measure_weight + k + match->entry->weight);
            }
            // Covers a slash with no unit before it, as in 5/h.
            per_unit(b, nullptr, number, k, plural);
        }
    }

    void propose_word(std::size_t end, const DeMeasureNumber& number, std::size_t word_start, std::int64_t weight)
    {
        sink_.emit(end, weight, [&] {
            std::string out = "measure { " + de_measure_number_fields(text_, number) + " units: \"";
            de_append_text(text_, word_start, end, out);
            return out + "\" preserve_order: true }";
        });
    }

    // The code comes before the number in the token, as it does in the text, and the hyphen
    // between them goes into neither field.
    void propose_code(std::size_t end, std::size_t code_end, const DeMeasureNumber& number, std::int64_t weight)
    {
        sink_.emit(end, weight, [&] {
            std::string out = "measure { units: \"";
            de_append_text(text_, pos_, code_end, out);
            return out + "\" " + de_measure_number_fields(text_, number) + " preserve_order: true }";
        });
    }

private:
    // Needs a slash at q and at least one character after it. A null first adds no weight and
    // leaves the unit with its "pro" part only.
    void per_unit(std::size_t q, const WordTableEntry* first, const DeMeasureNumber& number, std::int64_t k,
                  bool plural)
    {
        if (q >= text_.size() || text_[q] != '/' || q + 1 >= text_.size())
            return;
        PrefixWalk walk = word_table_prefix_walk(de_unit_table(), text_, q + 1);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::int64_t weight = measure_weight + k + (first != nullptr ? first->weight : 0) + match->entry->weight;
            propose_unit(q + 1 + match->consumed, number, {first, match->entry, plural}, weight);
        }
    }

    void propose_unit(std::size_t end, const DeMeasureNumber& number, const DeMeasureUnit& unit, std::int64_t weight)
    {
        sink_.emit(end, weight, [&] {
            return "measure { " + de_measure_number_fields(text_, number) + " units: \"" + unit_text(unit) +
                   "\" preserve_order: true }";
        });
    }

    Text text_;
    std::size_t pos_;
    ReadingSink& sink_;
};

} // namespace

bool DeMeasureTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c) || c == '-' || is_ascii_letter(c);
}

void DeMeasureTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!can_start(text[pos]) || !pre_test(text, pos))
        return;
    MeasureScan scan(text, pos, sink);
    const auto accept_unit = [&](std::size_t end) { return unit_after(text, end); };
    if (is_ascii_letter(text[pos])) {
        std::size_t l = pos;
        while (l < text.size() && is_ascii_letter(text[l]))
            ++l;
        if (l >= text.size() || text[l] != '-')
            return;
        // Each digit prefix is offered: in ab-12, l is 2, so o = 4 reads 1 and o = 5 reads 12.
        const std::size_t last = digit_run_end(text, l + 1, de_max_digits);
        for (std::size_t o = l + 2; o <= last; ++o)
            if (const auto k = de_cardinal_cost(text.subspan(l + 1, o - l - 1)))
                scan.propose_code(o, l, CardinalNumber{l + 1, o, false}, measure_weight + *k);
        de_scan_decimal(
            text, l + 1, [](std::size_t) { return true; },
            [&](std::size_t x, std::int64_t s, const DeDecimalMatch& match) {
                scan.propose_code(x, l, DecimalNumber{match, false, false}, measure_weight + s);
            });
        return;
    }
    const bool negative = text[pos] == '-';
    const std::size_t t = negative ? pos + 1 : pos;
    // The scanner takes digits only, so it starts after the minus and the sign travels as a flag.
    // Decimals ask for the plural unit whatever their value.
    de_scan_decimal(text, t, accept_unit, [&](std::size_t x, std::int64_t s, const DeDecimalMatch& match) {
        scan.match_units(x, DecimalNumber{match, negative, true}, s, true);
    });
    const std::size_t run = digit_run_end(text, t, de_max_digits + 1);
    // run may be one digit above the limit, hence the cap.
    for (std::size_t x = t + 1; x <= std::min(t + de_max_digits, run); ++x) {
        if (!unit_after(text, x))
            continue;
        const Text digits = text.subspan(t, x - t);
        if (const auto k = de_cardinal_cost(digits)) {
            const bool one = digits.size() == 1 && digits[0] == '1';
            // The span starts at pos to keep the minus, while the cost was taken from the digits
            // alone. Just 1 and -1 get the singular.
            scan.match_units(x, CardinalNumber{pos, x, one}, *k, !one);
        }
    }
    // The fraction scanner reads the minus itself, so it is given pos and not t.
    de_scan_fraction(text, pos, accept_unit, [&](std::size_t x, std::int64_t f, const DeFractionMatch& match) {
        scan.match_units(x, match, f, true);
    });
    // The x and hyphen forms take no sign. From here on t equals pos, which lets run serve again
    // as the end of the digits.
    if (negative)
        return;
    const auto word_forms = [&](std::size_t w, const DeMeasureNumber& number, std::int64_t k) {
        if (w >= text.size())
            return;
        if (text[w] == '-') {
            std::size_t f = w + 1;
            while (f < text.size() && is_ascii_letter(text[f]))
                ++f;
            // Each letter prefix is offered, without the hyphen: 3-fach has w = 1 and f = 6, which
            // gives ends 3 to 6.
            for (std::size_t end = w + 2; end <= f; ++end)
                scan.propose_word(end, number, w + 1, measure_weight + k);
        } else if (text[w] == 'x' || text[w] == 'X') {
            scan.propose_word(w + 1, number, w, measure_weight + k);
        }
    };
    const std::size_t w = run;
    // Only the whole run is tried, since the x or hyphen must touch its last digit.
    if (w > pos && w - pos <= 24)
        if (const auto k = de_cardinal_cost(text.subspan(pos, w - pos)))
            word_forms(w, CardinalNumber{pos, w, false}, *k);
    de_scan_decimal(
        text, pos,
        [&](std::size_t end) { return end < text.size() && (text[end] == '-' || text[end] == 'x' || text[end] == 'X'); },
        [&](std::size_t x, std::int64_t s, const DeDecimalMatch& match) {
            word_forms(x, DecimalNumber{match, false, false}, s);
        });
}

} // namespace tavro::normaliser::de
