// A number and a unit ("5 km", "5-10 km", "2,5 kg", "5 km/h", "5 km-t"), a
// number and "x" or a hyphen and letters ("3x", "5-fős"), and a word joined
// to a number ("COVID-19").

#include "built_once.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/decimal.h"
#include "lang/hu/taggers/fraction.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <array>
#include <unordered_set>

namespace tavro::normaliser::hu {
namespace {

enum MeasureKind : std::int32_t { with_unit = 0, with_letters = 1, word_and_number = 2, word_and_decimal = 3 };

struct UnitTables {
    WordTable main;  // the rows and their lower-case forms
    WordTable units; // the same and their case and plural forms
    std::size_t longest_main = 0;
};

std::string lower_case(std::string_view text)
{
    std::string out;
    for (char32_t c : to_code_points(text))
        append_utf8(out, lowercase_of(c).value_or(c));
    return out;
}

UnitTables build_units()
{
    FormPairs main, units;
    for (const bool lowered : {false, true})
        for (const TsvRow& row : unit_rows()) {
            const std::string written = lowered ? lower_case(row.at(0)) : row.at(0);
            // "a" after a number is the article ("van 5 a kosárban"), never
            // the ampere.
            if (lowered && written == "a")
                continue;
            const std::string& spoken = row.at(1);
            main.emplace_back(written, spoken);
            units.emplace_back(written, spoken);
            if (spoken.find(' ') == std::string::npos)
                for (auto& form : inflect(written, spoken, false))
                    units.push_back(std::move(form));
        }
    UnitTables t{first_wins_table(main), first_wins_table(units), 0};
    for (const auto& entry : t.main.entries)
        t.longest_main = std::max(t.longest_main, to_code_points(entry.written).size());
    return t;
}

const UnitTables& unit_tables()
{
    return built_once<UnitTables, build_units>();
}

struct UnitMatch {
    std::size_t end = 0;
    const std::string* main = nullptr;
    const std::string* per = nullptr;
    bool single_s = false;
};

// The written forms that start at start, longest first, each acceptable
// unless it ends in a letter that another letter follows.
template <class Visit>
void walk_units(const WordTable& table, std::span<const char32_t> chars, std::size_t start, Visit&& visit)
{
    std::array<PrefixMatch, 16> matches{};
    std::size_t count = 0;
    PrefixWalk walk = word_table_prefix_walk(table, chars, start);
    while (auto match = word_table_prefix_next(walk))
        if (count < matches.size())
            matches[count++] = *match;
    for (std::size_t i = count; i-- > 0;) {
        const std::size_t end = start + matches[i].consumed;
        if (end < chars.size() && is_hu_letter(chars[end]) && is_hu_letter(chars[end - 1]))
            continue;
        visit(end, &matches[i].entry->spoken);
    }
}

template <class Visit>
void unit_matches(std::span<const char32_t> chars, std::size_t e, Visit&& visit)
{
    const UnitTables& t = unit_tables();
    for (std::size_t s = e; s <= e + 1 && s < chars.size(); ++s) {
        if (s == e + 1 && chars[e] != ' ')
            break;
        bool slash_near = false;
        for (std::size_t i = s; i <= s + t.longest_main && i < chars.size(); ++i)
            slash_near = slash_near || chars[i] == '/';
        if (slash_near)
            walk_units(t.main, chars, s, [&](std::size_t m, const std::string* main) {
                if (m < chars.size() && chars[m] == '/')
                    walk_units(t.units, chars, m + 1, [&](std::size_t j, const std::string* per) {
                        visit(UnitMatch{j, main, per, false});
                    });
            });
        if (chars[s] == '/')
            walk_units(t.units, chars, s + 1,
                       [&](std::size_t j, const std::string* per) { visit(UnitMatch{j, nullptr, per, false}); });
        walk_units(t.units, chars, s, [&](std::size_t j, const std::string* main) {
            visit(UnitMatch{j, main, nullptr, j == s + 1 && chars[s] == 's'});
        });
    }
}

std::string unit_text(const UnitMatch& m)
{
    std::string text;
    if (m.main != nullptr)
        text = *m.main;
    if (m.per != nullptr)
        text += (text.empty() ? "per " : " per ") + *m.per;
    return no_break_spaces(text);
}

std::string cardinal_measure(bool negative, const std::string& words, const std::string& units)
{
    return std::string("measure { cardinal { ") + (negative ? "negative: \"true\" " : "") + "integer: \"" + words +
           "\" } units: \"" + units + "\" preserve_order: true }";
}

// The units after a whole number, a range or a decimal that ends at e.
template <class Text>
void emit_units(std::span<const char32_t> chars, std::size_t e, std::int64_t weight, bool decade_guard,
                ReadingSink& sink, Text&& text)
{
    unit_matches(chars, e, [&](const UnitMatch& m) {
        if (decade_guard && m.single_s && m.end == e + 1)
            return;
        sink.emit(m.end, weight, with_unit, [&] { return text(unit_text(m)); });
    });
}

bool is_decade_year(Value v) { return v % 10 == 0 && v / 100 >= 18 && v / 100 <= 20; }

void read_numbers(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    decimal_readings(chars, pos, [&](const DecimalReading& d) {
        const std::int64_t w = measure_weight + d.adjustment;
        const std::size_t e = d.end;
        if (!d.negative && d.separator != '.' && e < chars.size()) {
            if (chars[e] == 'x' || chars[e] == 'X')
                sink.emit(e + 1, w, with_letters, [&] {
                    return "measure { decimal { " + decimal_fields(d) + " } units: \"" + written(chars, e, e + 1) +
                           "\" preserve_order: true }";
                });
            std::size_t f = e + 1;
            while (chars[e] == '-' && f < chars.size() && is_hu_letter(chars[f]))
                ++f;
            if (chars[e] == '-' && f > e + 1)
                sink.emit(f, w, with_letters, [&] {
                    return "measure { decimal { " + decimal_fields(d) + " } units: \"" + written(chars, e + 1, f) +
                           "\" preserve_order: true }";
                });
        }
        emit_units(chars, e, w, false, sink, [&](const std::string& units) {
            return "measure { decimal { " + decimal_fields(d) + " preserve_order: true } units: \"" + units +
                   "\" preserve_order: true }";
        });
    });
    fraction_readings(chars, pos, [&](const FractionReading& f) {
        emit_units(chars, f.end, measure_weight + f.adjustment, false, sink, [&](const std::string& units) {
            return "measure { fraction { " + fraction_fields(f) + " } units: \"" + units + "\" preserve_order: true }";
        });
    });
    const bool negative = is_minus(chars[pos]);
    const std::size_t s = negative ? pos + 1 : pos;
    for (const NumberReading& r : read_number(chars, s)) {
        const std::int64_t w = measure_weight + number_adjustment(r.value);
        const std::size_t e = r.end;
        if (!negative && e < chars.size()) {
            if (chars[e] == 'x' || chars[e] == 'X')
                sink.emit(e + 1, w, with_letters,
                          [&] { return cardinal_measure(false, number_words(r.value), written(chars, e, e + 1)); });
            std::size_t f = e + 1;
            while (chars[e] == '-' && f < chars.size() && is_hu_letter(chars[f]))
                ++f;
            if (chars[e] == '-' && f > e + 1 && !has_row(case_suffix_rows(), written(chars, e + 1, f)))
                sink.emit(f, w, with_letters,
                          [&] { return cardinal_measure(false, number_words(r.value), written(chars, e + 1, f)); });
        }
        emit_units(chars, e, w, is_decade_year(r.value), sink, [&](const std::string& units) {
            return cardinal_measure(negative, number_words(r.value, true), units);
        });
        if (e >= chars.size() || !is_dash(chars[e]))
            continue;
        std::size_t t = e + 1;
        const bool second_negative = t < chars.size() && is_minus(chars[t]);
        if (second_negative)
            ++t;
        for (const NumberReading& second : read_number(chars, t))
            emit_units(chars, second.end, w + number_adjustment(second.value), false, sink,
                       [&](const std::string& units) {
                           return cardinal_measure(negative, range_words(false, r.value, second_negative, second.value),
                                                   units);
                       });
    }
}

void read_word_and_number(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    std::size_t h = pos;
    while (h < chars.size() && is_hu_letter(chars[h]))
        ++h;
    if (h >= chars.size() || chars[h] != '-')
        return;
    const std::string word = written(chars, pos, h);
    for (const NumberReading& r : read_number(chars, h + 1))
        sink.emit(r.end, measure_weight + number_adjustment(r.value), word_and_number, [&] {
            return "measure { units: \"" + word + "\" cardinal { integer: \"" + number_words(r.value) +
                   "\" } preserve_order: true }";
        });
    const bool second_hyphen = h + 1 < chars.size() && is_minus(chars[h + 1]);
    if (second_hyphen)
        return;
    decimal_readings(chars, h + 1, [&](const DecimalReading& d) {
        if (d.separator == '.')
            return;
        sink.emit(d.end, measure_weight + d.adjustment, word_and_decimal, [&] {
            return "measure { units: \"" + word + "\" decimal { " + decimal_fields(d) + " } preserve_order: true }";
        });
    });
}

} // namespace

void measure_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    if (is_hu_letter(chars[pos]))
        read_word_and_number(chars, pos, sink);
    else
        read_numbers(chars, pos, sink);
}

} // namespace tavro::normaliser::hu
