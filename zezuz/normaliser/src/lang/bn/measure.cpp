#include "lang/bn/measure.h"

#include "built_once.h"
#include "lang/bn/chars.h"
#include "lang/bn/number_words.h"
#include "lang/bn/numeric.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t unit_weight = 1050000;
constexpr std::int64_t dimension_weight = 1200000;
constexpr std::array<std::string_view, 3> dimension_signs{"x", "X", "*"};
constexpr std::array<std::string_view, 3> range_dashes{"-", "–", "—"};

// The units longest key first (equal lengths in table order), by their
// last and their first character.
struct UnitIndex {
    std::vector<BnPair> by_length;
    std::unordered_map<char32_t, std::vector<const BnPair*>> by_last;
    std::unordered_map<char32_t, std::vector<const BnPair*>> by_first;
};

UnitIndex build_unit_index()
{
    UnitIndex index;
    const auto units = bn_units();
    index.by_length.assign(units.begin(), units.end());
    std::stable_sort(index.by_length.begin(), index.by_length.end(),
                     [](const BnPair& a, const BnPair& b) { return a.written.size() > b.written.size(); });
    for (const BnPair& unit : index.by_length) {
        const std::u32string key = code_point_string(unit.written);
        index.by_last[key.back()].push_back(&unit);
        index.by_first[key.front()].push_back(&unit);
    }
    return index;
}

const UnitIndex& unit_index()
{
    return built_once<UnitIndex, build_unit_index>();
}

// The units whose key ends with the text's last character, longest first.
std::span<const BnPair* const> units_ending_like(std::string_view text)
{
    if (text.empty())
        return {};
    const auto& by_last = unit_index().by_last;
    const auto found = by_last.find(last_code_point(text));
    if (found == by_last.end())
        return {};
    return found->second;
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if (!bn_is_digit(decode_at(text, at, length)))
            return false;
    return true;
}

// A decade written with an "s" ("90s", "1990s"), which is no count of
// seconds.
bool is_decade(std::string_view text)
{
    if (text.starts_with('\''))
        text.remove_prefix(1);
    const std::u32string chars = code_point_string(text);
    if (!all_digits(text))
        return false;
    if (chars.size() == 2)
        return chars[1] == U'0';
    static constexpr std::u32string_view thousands = U"12১২";
    return chars.size() == 4 && thousands.find(chars[0]) != std::u32string_view::npos &&
           (chars[3] == U'0' || chars[3] == U'০');
}

// The words of one end of a range: a number with at most one point.
std::optional<std::string> range_end_words(std::string_view text)
{
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return bn_spell_number(text);
    const auto whole = bn_spell_number(text.substr(0, point));
    const auto fraction = bn_spell_digits(text.substr(point + 1));
    if (!whole || !fraction)
        return std::nullopt;
    return *whole + " দশমিক " + *fraction;
}

class MeasureSpan : public BnSpanReading<BnKind::measure> {
public:
    using BnSpanReading::BnSpanReading;

    void read()
    {
        dimensions();
        for (const BnPair* unit : units_ending_like(span_))
            with_unit(*unit);
    }

private:
    // 10x20: a measure of "বাই" and a second token, the other number.
    void dimensions()
    {
        for (std::string_view sign : dimension_signs) {
            const std::size_t at = span_.find(sign);
            if (at == std::string_view::npos)
                continue;
            const auto left_split = bn_split_sign(span_.substr(0, at));
            const auto right_split = bn_split_sign(span_.substr(at + sign.size()));
            const std::optional<std::string_view> left_sign = left_split.first;
            const std::optional<std::string_view> right_sign = right_split.first;
            const std::string_view left = left_split.second;
            const std::string_view right = right_split.second;
            const auto left_weight = bn_spelling_weight(left);
            const auto right_weight = bn_spelling_weight(right);
            if (!left_weight || !right_weight)
                continue;
            emit(dimension_weight + *left_weight + *right_weight, [&] {
                std::string first = bn_sign_fields(left_sign);
                bn_add_field(first, "integer", *bn_spell_number(left));
                std::string second = bn_sign_fields(right_sign);
                bn_add_field(second, "integer", *bn_spell_number(right));
                return "measure { " + bn_token("cardinal", first) + " units: \"বাই\" } } tokens { " +
                       bn_token("cardinal", second);
            });
        }
    }

    void with_unit(const BnPair& unit)
    {
        if (!span_.ends_with(unit.written))
            return;
        std::string_view number = span_.substr(0, span_.size() - unit.written.size());
        while (number.ends_with(' '))
            number.remove_suffix(1);
        if (number.empty() || (unit.written == "s" && is_decade(number)))
            return;
        const auto split = bn_split_sign(number);
        const std::optional<std::string_view> sign = split.first;
        const std::string_view rest = split.second;
        if (ranges(sign, rest, unit))
            return;
        decimal(sign, rest, unit);
        if (const auto weight = bn_spelling_weight(rest))
            emit(unit_weight + *weight, [&] {
                std::string fields = bn_sign_fields(sign);
                bn_add_field(fields, "integer", *bn_spell_number(rest));
                return measure_token(bn_token("cardinal", fields), unit);
            });
    }

    bool ranges(std::optional<std::string_view> sign, std::string_view rest, const BnPair& unit)
    {
        bool found = false;
        for (std::string_view dash : range_dashes) {
            const std::size_t at = rest.find(dash);
            if (at == std::string_view::npos)
                continue;
            const std::string_view left = rest.substr(0, at);
            const std::string_view right = rest.substr(at + dash.size());
            if (!range_end_words(left) || !range_end_words(right))
                continue;
            found = true;
            emit(unit_weight, [&] {
                std::string fields = bn_sign_fields(sign);
                bn_add_field(fields, "integer", *range_end_words(left) + " থেকে " + *range_end_words(right));
                return measure_token(bn_token("cardinal", fields), unit);
            });
        }
        return found;
    }

    void decimal(std::optional<std::string_view> sign, std::string_view rest, const BnPair& unit)
    {
        const std::size_t point = rest.find('.');
        if (point == 0 || point == std::string_view::npos)
            return;
        const std::string_view whole = rest.substr(0, point);
        const std::string_view fraction = rest.substr(point + 1);
        const auto weight = bn_spelling_weight(whole);
        if (!all_digits(fraction) || !weight)
            return;
        emit(unit_weight + *weight, [&] {
            std::string fields = bn_sign_fields(sign);
            bn_add_field(fields, "integer_part", *bn_spell_number(whole));
            bn_add_field(fields, "fractional_part", *bn_spell_digits(fraction));
            return measure_token(bn_token("decimal", fields), unit);
        });
    }

    static std::string measure_token(const std::string& number, const BnPair& unit)
    {
        std::string fields = number + " ";
        bn_add_field(fields, "units", unit.spoken);
        return bn_token("measure", fields);
    }
};

} // namespace

void bn_propose_measure(std::string_view span, std::size_t end, ReadingSink& sink)
{
    MeasureSpan(span, end, sink).read();
}

std::optional<std::size_t> bn_unit_key_end(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return std::nullopt;
    std::size_t length = 0;
    const auto& by_first = unit_index().by_first;
    const auto found = by_first.find(decode_at(text, at, length));
    if (found == by_first.end())
        return std::nullopt;
    for (const BnPair* unit : found->second)
        if (text.substr(at).starts_with(unit->written))
            return at + unit->written.size();
    return std::nullopt;
}

bool bn_unit_keys_clean()
{
    static const BuiltOnce<bool> clean([] {
        static constexpr std::u32string_view refused = U" *,-.Xx~±–—−";
        return std::all_of(bn_units().begin(), bn_units().end(), [](const BnPair& unit) {
            if (unit.written.empty())
                return false;
            std::size_t length = 0;
            const char32_t first = decode_at(unit.written, 0, length);
            return !bn_is_digit(first) && refused.find(first) == std::u32string_view::npos;
        });
    });
    return clean.get();
}

bool bn_ends_with_unit(std::string_view text)
{
    const auto units = units_ending_like(text);
    return std::any_of(units.begin(), units.end(), [&](const BnPair* unit) { return text.ends_with(unit->written); });
}

bool bn_digits_before_unit(std::string_view text)
{
    for (const BnPair* unit : units_ending_like(text)) {
        if (!text.ends_with(unit->written))
            continue;
        std::string_view number = text.substr(0, text.size() - unit->written.size());
        while (number.ends_with(' '))
            number.remove_suffix(1);
        for (std::size_t at = 0, length = 0; at < number.size(); at += length)
            if (bn_is_digit(decode_at(number, at, length)))
                return true;
    }
    return false;
}

} // namespace tavro::normaliser::bn
