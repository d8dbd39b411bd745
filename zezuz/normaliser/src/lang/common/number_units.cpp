#include "lang/common/number_units.h"

#include "tag/fields.h"
#include "text/utf8.h"

namespace tavro::normaliser {
namespace {

constexpr std::int64_t cents_advantage = 100000;

bool unit_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool unit_gap(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U'\u202F';
}

bool ascii_letter_or_digit(char32_t c)
{
    return unit_digit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The end of symbol (UTF-8) at pos when the text holds it there as a whole
// unit; compared byte by byte with the text's characters written as UTF-8.
std::optional<std::size_t> symbol_end(std::span<const char32_t> chars, std::size_t pos, std::string_view symbol)
{
    // Most characters differ from the symbol's first: reject them unread.
    if (symbol.empty() || pos >= chars.size())
        return std::nullopt;
    const unsigned char lead = static_cast<unsigned char>(symbol[0]);
    if (lead < 0x80 ? chars[pos] != lead : chars[pos] < 0x80)
        return std::nullopt;
    std::size_t at = pos;
    std::size_t byte = 0;
    std::string written;
    while (byte < symbol.size()) {
        if (at >= chars.size())
            return std::nullopt;
        written.clear();
        append_utf8(written, chars[at]);
        if (symbol.compare(byte, written.size(), written) != 0)
            return std::nullopt;
        byte += written.size();
        ++at;
    }
    if (at < chars.size() && ascii_letter_or_digit(chars[at]) && ascii_letter_or_digit(chars[at - 1]))
        return std::nullopt;
    return at;
}

// Where the unit after a number ending at end starts: right there or after
// one space.
std::size_t unit_start(std::span<const char32_t> chars, std::size_t end)
{
    return end < chars.size() && unit_gap(chars[end]) ? end + 1 : end;
}

// Whether the number before pos (its digits, and a decimal part after a
// comma or point) is below two, where the singular is said.
bool below_two(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t at = pos;
    if (at > 0 && unit_gap(chars[at - 1]))
        --at;
    std::size_t end = at;
    while (at > 0 && (unit_digit(chars[at - 1]) || chars[at - 1] == U',' || chars[at - 1] == U'.'))
        --at;
    // A group after a space ("2 000 €") ends a number of thousands.
    if (at > 1 && (chars[at - 1] == U' ' || chars[at - 1] == U'\u00A0' || chars[at - 1] == U'\u202F') &&
        unit_digit(chars[at - 2]))
        return false;
    // The integer part: digits from at up to a decimal mark.
    std::size_t integer_end = at;
    while (integer_end < end && unit_digit(chars[integer_end]))
        ++integer_end;
    std::size_t first = at;
    while (first + 1 < integer_end && chars[first] == U'0')
        ++first;
    return integer_end - first == 1 && (chars[first] == U'0' || chars[first] == U'1');
}

} // namespace

void NumberUnitTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!may_start_unit_reading(chars, pos))
        return;
    number_unit_readings(units_, chars, pos, [&](std::size_t end, const std::string& words, std::int64_t weight) {
        if (std::optional<std::string> text = name_field(words))
            out.push_back({std::move(*text), static_cast<std::uint32_t>(end), weight, 0});
    });
}

bool may_start_unit_reading(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size() || pos == 0)
        return false;
    const char32_t c = chars[pos];
    return unit_digit(chars[pos - 1]) || (pos >= 2 && unit_gap(chars[pos - 1]) && unit_digit(chars[pos - 2])) ||
           c == U'1' || c == U',' || c == U'.';
}

void number_unit_readings(const NumberUnits& units, std::span<const char32_t> chars, std::size_t pos,
                          const std::function<void(std::size_t end, const std::string& words, std::int64_t weight)>& each)
{
    if (!may_start_unit_reading(chars, pos))
        return;
    const auto push = [&](std::size_t end, const std::string& words, std::int64_t weight) {
        if (!units.keeps_word_rest) {
            each(end, words, weight);
            return;
        }
        std::string with_rest = words;
        std::size_t rest = end;
        while (rest < chars.size() && !unit_gap(chars[rest]) && chars[rest] != U' ')
            append_utf8(with_rest, chars[rest++]);
        each(rest, with_rest, weight);
    };
    // A unit after its number.
    const bool after_number = unit_digit(chars[pos - 1]) || (pos >= 2 && unit_gap(chars[pos - 1]) && unit_digit(chars[pos - 2]));
    if (after_number)
        for (const NumberUnit& unit : units.units)
            if (const std::optional<std::size_t> end = symbol_end(chars, pos, unit.symbol))
                push(*end, std::string(below_two(chars, pos) ? unit.singular : unit.plural), units.weight);
    // "1 h": one and a unit that it agrees with.
    if (chars[pos] == U'1' && !unit_digit(chars[pos - 1]) && chars[pos - 1] != U',' && chars[pos - 1] != U'.')
        for (const NumberUnit& unit : units.units)
            if (!unit.one.empty())
                if (const std::optional<std::size_t> end = symbol_end(chars, unit_start(chars, pos + 1), unit.symbol))
                    push(*end, std::string(unit.one), units.weight);
    // ",50 €": the cents of an amount, after its currency.
    if ((chars[pos] == U',' || chars[pos] == U'.') && unit_digit(chars[pos - 1]) && units.cents_words &&
        pos + 2 < chars.size() && unit_digit(chars[pos + 1]) && unit_digit(chars[pos + 2]) &&
        (pos + 3 >= chars.size() || !unit_digit(chars[pos + 3]))) {
        const std::string digits{static_cast<char>(chars[pos + 1]), static_cast<char>(chars[pos + 2])};
        for (const NumberUnit& unit : units.units) {
            if (!unit.money)
                continue;
            const std::optional<std::size_t> end = symbol_end(chars, unit_start(chars, pos + 3), unit.symbol);
            if (!end)
                continue;
            std::string words(below_two(chars, pos) ? unit.singular : unit.plural);
            if (digits != "00") {
                const std::optional<std::string> cents = units.cents_words(digits);
                if (!cents)
                    continue;
                words += " " + *cents;
            }
            // Below a decimal read whole and a unit after it.
            push(*end, words, units.weight - cents_advantage);
        }
    }
}

} // namespace tavro::normaliser
