/*
 * Finds the decimal and quantity numbers that can start at a position, and later writes a chosen
 * one as fields. it_decimal_readings rejects hopeless starts with a short scan, then fills one
 * cache slot per position through find_readings. That search asks it_fraction_words whether a run
 * of fractional digits can be spoken, and the writer asks it again for the words. The cache
 * belongs to the thread and holds one text at a time.
 */
#include "lang/it/taggers/decimal_readings.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/it/embedded_tables.h"
#include "lang/it/number_words.h"
#include "lang/it/tagger_group.h"
#include "per_thread.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"

#include <stdexcept>

namespace tavro::normaliser::it {

const WordTable& it_quantity_words()
{
    return embedded_word_table<tables::quantity_words_tsv>();
}

namespace {

// A null slot was not searched yet; a position searched in vain holds an empty list and is not
// searched again.
struct DecimalCache {
    std::vector<ItDecimalReadings> slots;
};

const ItDecimalReadings& no_readings()
{
    // Callers dereference the result without a test, so "nothing here" has to be an empty list and
    // not null.
    thread_local const ItDecimalReadings empty = std::make_shared<const std::vector<ItDecimalReading>>();
    return empty;
}

// Has a type of its own apart from DotSpaceRunEnd because the two runs end at different places:
// from the start of ". .5" one ends at 1, the other at 3.
struct DotRunEnd : KeptRun {};

// Where the full stops at pos end: readings skip them before the digits
// they read, and every start inside one long run of them finds its end at
// once, where each walked to it.
std::size_t past_leading_dots(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<DotRunEnd>(chars, pos, [&](std::size_t at) { return chars[at] == '.'; });
}

struct DotSpaceRunEnd : KeptRun {};

// Where the full stops and spaces at pos end: before a digit they hold no
// reading, and every start inside one long run of them finds its end at
// once, where each walked to it.
std::size_t past_dots_and_spaces(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<DotSpaceRunEnd>(chars, pos, [&](std::size_t at) { return chars[at] == '.' || chars[at] == ' '; });
}

// A "," after digits, or a space after digits followed by a quantity word.
bool may_hold_decimal(std::span<const char32_t> chars, std::size_t pos)
{
    if (!is_ascii_digit(chars[pos]) && chars[pos] != '.')
        return false;
    // The integer part holds at most 24 digits; no comma or quantity word
    // after more can start a reading here.
    std::size_t digits = 0;
    bool seen_digit = false;
    for (std::size_t i = past_dots_and_spaces(chars, past_leading_dots(chars, pos)); i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (is_ascii_digit(c)) {
            seen_digit = true;
            if (++digits > 24)
                return false;
        } else if (c == ',') {
            return seen_digit;
        } else if (c == ' ') {
            // A space with no quantity word behind it does not end the scan, so "1 234,5" still
            // reaches its comma.
            if (seen_digit) {
                PrefixWalk walk = word_table_prefix_walk(it_quantity_words(), chars, i + 1);
                if (word_table_prefix_next(walk))
                    return true;
            }
        } else if (c != '.') {
            return false;
        }
    }
    return false;
}

template <class Found>
void for_each_quantity(std::span<const char32_t> chars, std::size_t p, Found&& found)
{
    if (p >= chars.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(it_quantity_words(), chars, p);
    while (const auto match = word_table_prefix_next(walk))
        found(p + match->consumed);
}

// No fraction is spoken past this many digits: each longer one was read
// afresh at every is_ascii_digit, so a long run took time in the square of its length.
constexpr std::size_t most_fraction_digits = 40;

// Adds one reading for every end the fraction can have. With "3,14 " and integer "3" the ends are
// 3, 4 and 5, the last one taking in the space. White does not close the fraction, so "3,1 4" also
// reads as 3,14.
void fraction_scan(std::span<const char32_t> chars, std::size_t at, std::string_view integer,
                   std::vector<ItDecimalReading>& out)
{
    if (at >= chars.size() || chars[at] != ',')
        return;
    const auto integer_weight = it_cardinal_weight(integer);
    if (!integer_weight)
        return;
    std::string fraction;
    const auto push = [&](std::size_t end) {
        const auto words = it_fraction_words(fraction);
        if (!words)
            return;
        ItDecimalReading r;
        r.has_fraction = true;
        r.fraction_start = at + 1;
        r.fraction_end = end;
        r.end = end;
        r.weight = *integer_weight + words->weight;
        r.integer_digits = std::string(integer);
        r.fix_final_uno = true;
        out.push_back(std::move(r));
    };
    for (std::size_t i = at + 1; i < chars.size(); ++i) {
        if (is_ascii_digit(chars[i])) {
            if (fraction.size() == most_fraction_digits)
                return;
            fraction += static_cast<char>(chars[i]);
            push(i + 1);
        } else if (is_span_white(chars[i])) {
            if (!fraction.empty())
                push(i + 1);
        } else {
            return;
        }
    }
}

// Fills the list in a fixed order: fractions, the same fractions with a quantity, then whole
// numbers with a quantity.
std::vector<ItDecimalReading> find_readings(std::span<const char32_t> chars, std::size_t pos)
{
    std::vector<ItDecimalReading> out;
    // The walk reports an end after each digit and group, but only one with a comma right behind
    // it passes fraction_scan: "1.234,5" gives integer "1234" from end 5.
    it_walk_integer(chars, pos, [&](std::size_t end, std::string_view digits) { fraction_scan(chars, end, digits, out); });
    // The count is taken first because the loop appends to out and must not visit its own copies.
    // Elements are reached by index, as push_back can move them.
    const std::size_t with_fraction = out.size();
    for (std::size_t i = 0; i < with_fraction; ++i) {
        if (out[i].end >= chars.size() || chars[out[i].end] != ' ')
            continue;
        for_each_quantity(chars, out[i].end + 1, [&](std::size_t end) {
            ItDecimalReading copy = out[i];
            copy.has_quantity = true;
            copy.quantity_start = out[i].end + 1;
            copy.quantity_end = end;
            copy.end = end;
            out.push_back(std::move(copy));
        });
    }
    std::string digits;
    for (std::size_t i = past_leading_dots(chars, pos); i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (is_ascii_digit(c)) {
            // A seventh digit ends the search, so a whole number before a quantity word has at
            // most six; "1.234 milioni" gives "1234".
            if (digits.size() == 6)
                break;
            digits += static_cast<char>(c);
        } else if (c == '.') {
            continue;
        } else if (c == ' ') {
            if (digits.empty())
                continue;
            const auto weight = it_cardinal_weight(digits);
            for_each_quantity(chars, i + 1, [&](std::size_t end) {
                if (!weight)
                    return;
                ItDecimalReading r;
                r.has_quantity = true;
                r.quantity_start = i + 1;
                r.quantity_end = end;
                r.end = end;
                r.weight = *weight;
                r.integer_digits = digits;
                out.push_back(std::move(r));
            });
        } else {
            break;
        }
    }
    return out;
}

struct FractionChoice {
    enum class Form : std::uint8_t { single, two, three, pairs, digits } form;
    std::size_t pairs = 0;
    std::int64_t weight = 0;
};

bool zeros(std::string_view d)
{
    // True for an empty view too, which choose relies on when no digits follow the spoken ones.
    return d.find_first_not_of('0') == std::string_view::npos;
}

// Favours tens that lose their vowel before uno or otto, as in ventuno: '2' and '1' give -10000,
// '1' and '8' give 0.
std::int64_t elision(char a, char b)
{
    return a >= '2' && a <= '9' && (b == '1' || b == '8') ? -10000 : 0;
}

// Picks the form with the lowest weight; on a tie the first offer stays. "10" could be a single
// digit at -10 but goes to two digits at -20, and "125" fits only three digits at 10.
std::optional<FractionChoice> choose(std::string_view d)
{
    using Form = FractionChoice::Form;
    const std::size_t n = d.size();
    if (n == 0)
        return std::nullopt;
    // After a leading zero only two forms are left: "00" counts as a single digit with zeros
    // behind it, "05" is spoken digit by digit.
    if (d[0] == '0') {
        if (zeros(d.substr(1)))
            return FractionChoice{Form::single, 0, -10};
        return FractionChoice{Form::digits, 0, 0};
    }
    std::optional<FractionChoice> best;
    const auto offer = [&](FractionChoice c) {
        if (!best || c.weight < best->weight)
            best = c;
    };
    if (zeros(d.substr(1)))
        offer({Form::single, 0, -10});
    if (n >= 2 && zeros(d.substr(2)))
        offer({Form::two, 0, -20 + elision(d[0], d[1])});
    if (n >= 3 && zeros(d.substr(3)))
        offer({Form::three, 0, 10 + elision(d[1], d[2])});
    // The -20 is charged once, while elision adds up over the pairs: "1428" costs -10020 as two
    // pairs.
    std::int64_t pair_weight = -20;
    for (std::size_t k = 1; 2 * k <= n; ++k) {
        const char a = d[2 * k - 2];
        if (a == '0')
            break;
        pair_weight += elision(a, d[2 * k - 1]);
        // A single pair is left to the forms above, but its elision has to be counted before this
        // step.
        if (k < 2)
            continue;
        const std::string_view rest = d.substr(2 * k);
        // What follows the pairs must be short enough to speak by digit: "12345" is 12, 34 and 5;
        // "123405" is 12, 34, 0 and 5.
        if (zeros(rest) || rest.size() == 1 || (rest.size() == 2 && rest[0] == '0'))
            offer({Form::pairs, k, pair_weight});
    }
    // Nothing was offered for a run such as "1203": it is too long for three digits, and its
    // second pair starts with 0.
    return best;
}

void append_zeros(std::string& out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        it_append_digit_word('0', out);
}

} // namespace

std::optional<ItFractionWords> it_fraction_words(std::string_view d)
{
    const auto choice = choose(d);
    if (!choice)
        return std::nullopt;
    using Form = FractionChoice::Form;
    ItFractionWords w{{}, choice->weight};
    std::int64_t ignored = 0;
    switch (choice->form) {
    case Form::single:
        it_append_digit_word(d[0], w.words);
        append_zeros(w.words, d.size() - 1);
        break;
    case Form::two:
        it_tens_units(d[0], d[1], w.words, ignored);
        append_zeros(w.words, d.size() - 2);
        break;
    case Form::three:
        it_spell_hundreds(d.substr(0, 3), w.words, ignored);
        append_zeros(w.words, d.size() - 3);
        break;
    case Form::pairs:
        for (std::size_t k = 0; k < choice->pairs; ++k) {
            if (!w.words.empty())
                w.words += ' ';
            it_tens_units(d[2 * k], d[2 * k + 1], w.words, ignored);
        }
        for (std::size_t i = 2 * choice->pairs; i < d.size(); ++i)
            it_append_digit_word(d[i], w.words);
        break;
    case Form::digits:
        for (const char c : d)
            it_append_digit_word(c, w.words);
        break;
    }
    return w;
}

void it_reset_decimal_cache(std::size_t len)
{
    auto lease = PerThreadSlot<Exclusive<DecimalCache>>::get().borrow();
    lease->slots.assign(len + 1, nullptr);
    text_scratch<DotRunEnd>(0);
    text_scratch<DotSpaceRunEnd>(0);
}

ItDecimalReadings it_decimal_readings(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size() || !may_hold_decimal(chars, pos))
        return no_readings();
    auto lease = PerThreadSlot<Exclusive<DecimalCache>>::get().borrow();
    // Only a changed length is noticed here. A new text of equal length needs
    // it_reset_decimal_cache first, or it gets the old text's readings.
    if (lease->slots.size() != chars.size() + 1)
        lease->slots.assign(chars.size() + 1, nullptr);
    ItDecimalReadings& slot = lease->slots[pos];
    if (!slot)
        slot = std::make_shared<const std::vector<ItDecimalReading>>(find_readings(chars, pos));
    return slot;
}

void it_write_decimal_fields(const ItDecimalReading& reading, std::span<const char32_t> chars, std::string& out)
{
    out += "integer_part: \"";
    // out may already hold other text, so the fix is told where the integer's words begin.
    const std::size_t words_start = out.size();
    it_spell_cardinal(reading.integer_digits, out);
    if (reading.fix_final_uno)
        it_fix_final_uno(out, words_start);
    out += '"';
    if (reading.has_fraction) {
        std::string digits;
        // The span may hold white, so the digits are picked out again; chars must be the text the
        // reading was found in.
        for (std::size_t i = reading.fraction_start; i < reading.fraction_end; ++i)
            if (is_ascii_digit(chars[i]))
                digits += static_cast<char>(chars[i]);
        const auto words = it_fraction_words(digits);
        // fraction_scan keeps only digits that have words, so a reading used with its own text
        // does not get here.
        if (!words)
            throw std::logic_error("a fractional reading without words");
        out += " fractional_part: \"" + words->words + '"';
    }
    if (reading.has_quantity) {
        std::string quantity;
        for (std::size_t i = reading.quantity_start; i < reading.quantity_end; ++i)
            quantity += static_cast<char>(chars[i]);
        out += " quantity: \"" + quantity + '"';
    }
}

} // namespace tavro::normaliser::it
