#include "lang/ka/amount.h"

#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::ka {
namespace {

constexpr double measure_weight = 0.9;
// A unit, a hyphen and a case ending of at most twelve Georgian letters.
constexpr std::size_t longest_ending_bytes = 1 + 12 * 3;

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::optional<std::string_view> find(const TextMap& table, std::string_view key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional<std::string_view>(found->second);
}

// A whole number or a range of two, and its cost.
std::optional<double> cardinal_test(std::string_view number)
{
    bool negative = false;
    const std::string_view digits = ka_strip_minus(number, negative);
    if (const auto cost = ka_is_grouped_integer(digits))
        return cost;
    for (std::string_view hyphen : {"-", "\u2013", "\u2014", "\u058A"}) {
        const std::size_t at = digits.find(hyphen);
        if (at == std::string_view::npos)
            continue;
        const auto left = ka_is_grouped_integer(digits.substr(0, at));
        const auto right = ka_is_grouped_integer(digits.substr(at + hyphen.size()));
        return left && right ? std::optional<double>(*left + *right) : std::nullopt;
    }
    return std::nullopt;
}

// The first unit word a measure is spoken with: time periods only after a
// whole number.
std::optional<std::string> unit_word(std::string_view unit, bool decimal)
{
    const StemAndEnding split = ka_split_hyphen_suffix(unit);
    const std::string lower = lowered(split.stem);
    std::optional<std::string_view> word;
    if (!decimal)
        word = find(ka_time_units(), lower);
    if (!word)
        word = find(ka_georgian_units(), lower);
    if (!word)
        word = find(ka_latin_units(), split.stem);
    if (!word)
        return std::nullopt;
    return split.ending ? ka_attach_case_suffix(*word, *split.ending) : std::string(*word);
}

std::string measure_text(std::string_view number, std::string_view unit, bool decimal)
{
    const auto words = unit_word(unit, decimal);
    if (!words)
        return std::string();
    if (decimal) {
        const auto fields = ka_decimal_fields(number);
        return fields ? "measure { decimal { " + fields->text + " } units: \"" + *words + "\" }" : std::string();
    }
    bool negative = false;
    const std::string_view digits = ka_strip_minus(number, negative);
    const auto reading = ka_is_grouped_integer(digits) ? ka_read_number_text(digits) : ka_range_words(digits);
    if (!reading)
        return std::string();
    return std::string("measure { cardinal { ") + (negative ? "negative: \"true\" " : "") + "integer: \"" + reading->words +
           "\" } units: \"" + *words + "\" }";
}

} // namespace

std::vector<std::string> ka_unit_words(std::string_view unit, bool with_time_units)
{
    const StemAndEnding split = ka_split_hyphen_suffix(unit);
    const std::string lower = lowered(split.stem);
    std::vector<std::string> out;
    const auto add = [&](std::optional<std::string_view> word) {
        if (!word)
            return;
        std::string text = split.ending ? ka_attach_case_suffix(*word, *split.ending) : std::string(*word);
        if (std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(std::move(text));
    };
    if (with_time_units)
        add(find(ka_time_units(), lower));
    add(find(ka_georgian_units(), lower));
    add(find(ka_latin_units(), split.stem));
    return out;
}

void ka_measure_readings(std::string_view span, const SpanPush& push)
{
    const std::size_t longest_unit_text = ka_unit_key_max_len() + longest_ending_bytes;
    // A unit's case ending is the span's: the text after the last hyphen.
    const StemAndEnding whole = ka_split_hyphen_suffix(span);
    const std::size_t ending_hyphen = whole.stem.size();
    for (std::size_t p = 1; p < span.size(); ++p) {
        // A unit starts a character after a digit or whitespace (the last
        // byte of a no-break space is 0xA0), and is looked up before the
        // number is tested.
        const char before = span[p - 1];
        const bool after_number = ka_is_digit(before) || before == ' ' || before == '\t' || before == '\n' ||
                                  before == '\r' || static_cast<unsigned char>(before) == 0xA0;
        if (!after_number || (static_cast<unsigned char>(span[p]) & 0xC0) == 0x80 || span.size() - p > longest_unit_text)
            continue;
        std::size_t length = 1;
        if (!ka_is_unit_first_char(decode_at(span, p, length)))
            continue;
        const std::string_view unit = span.substr(p);
        const std::string_view stem = whole.ending && p <= ending_hyphen ? span.substr(p, ending_hyphen - p) : unit;
        if (stem.size() > ka_unit_key_max_len())
            continue;
        const std::string lower = lowered(stem);
        const bool written_unit = find(ka_georgian_units(), lower) || find(ka_latin_units(), stem);
        const bool time_unit = !written_unit && find(ka_time_units(), lower);
        if (!written_unit && !time_unit)
            continue;
        const std::string_view number = ka_trim_trailing_whitespace(span.substr(0, p));
        const auto cardinal = cardinal_test(number);
        const auto decimal = ka_is_decimal_number(number);
        if (cardinal)
            push.push(rank::measure, *cardinal + measure_weight, [=] { return measure_text(number, unit, false); });
        if (decimal && written_unit)
            push.push(rank::measure, *decimal + measure_weight, [=] { return measure_text(number, unit, true); });
    }
}

} // namespace tavro::normaliser::ka
