#include "lang/common/number_units.h"

#include "lang/common/reading_sink.h"
#include "lang/common/word_start.h"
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

// The code point a symbol (UTF-8) starts with, decoded in place: the readers
// ask it of every unit at every character after a number, and most differ
// at once. U+FFFFFFFF, which no text holds, for a symbol cut short.
char32_t symbol_lead(std::string_view symbol)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(symbol[i])); };
    const char32_t first = byte(0);
    if (first < 0x80)
        return first;
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (symbol.size() < length)
        return 0xFFFFFFFF;
    char32_t cp = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

// The end of symbol (UTF-8) at pos when the text holds it there as a whole
// unit, else 0 (a unit never ends at the text's start); compared code point
// by code point, the symbol decoded as it goes. Most characters differ from
// the symbol's first, so that test comes first and inline.
std::size_t symbol_end_slow(std::span<const char32_t> chars, std::size_t pos, std::string_view symbol)
{
    std::size_t at = pos;
    for (std::size_t byte = 0; byte < symbol.size(); ++at) {
        if (at >= chars.size())
            return 0;
        std::size_t length = 0;
        if (decode_at(symbol, byte, length) != chars[at])
            return 0;
        byte += length;
    }
    if (at < chars.size() && ascii_letter_or_digit(chars[at]) && ascii_letter_or_digit(chars[at - 1]))
        return 0;
    return at;
}

inline std::size_t symbol_end(std::span<const char32_t> chars, std::size_t pos, std::string_view symbol)
{
    if (symbol.empty() || pos >= chars.size() || chars[pos] != symbol_lead(symbol))
        return 0;
    return symbol_end_slow(chars, pos, symbol);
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

struct UnitWordRestEnd : KeptRun {};

// The end of the rest of a word written onto a unit that ends at end: the
// next space, or the text's end. Kept, so that the units after each number
// of one long word find it at once, where each walked to it.
std::size_t word_rest_end(std::span<const char32_t> chars, std::size_t end)
{
    return kept_run_end<UnitWordRestEnd>(chars, end,
                                         [&](std::size_t at) { return !unit_gap(chars[at]) && chars[at] != U' '; });
}

std::string with_word_rest(const std::string& words, std::span<const char32_t> chars, std::size_t end,
                           std::size_t rest_end)
{
    std::string with_rest = words;
    for (std::size_t at = end; at < rest_end; ++at)
        append_utf8(with_rest, chars[at]);
    return with_rest;
}

// Each reading of a unit at pos, to the unit's own end.
void unit_readings(const NumberUnits& units, std::span<const char32_t> chars, std::size_t pos,
                   const std::function<void(std::size_t end, const std::string& words, std::int64_t weight)>& push);

} // namespace

void NumberUnitTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    (void)text_scratch<UnitWordRestEnd>(pos);
    if (!may_start_unit_reading(chars, pos))
        return;
    if (!units_.keeps_word_rest) {
        number_unit_readings(units_, chars, pos, [&](std::size_t end, const std::string& words, std::int64_t weight) {
            if (std::optional<std::string> text = name_field(words))
                out.push_back({std::move(*text), static_cast<std::uint32_t>(end), weight, 0});
        });
        return;
    }
    ReadingSink sink = ReadingSink::collect(out);
    read_with_word_rest(chars, pos, sink);
}

void NumberUnitTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (candidate.text.empty())
        render_by_rerun(candidate, [&](ReadingSink& sink) { read_with_word_rest(chars, start, sink); });
}

// The text of a reading with the rest of its word is as long as the word:
// built only for the reading chosen, where each unit of a long word built
// it. The rest holds no space, so the words alone tell whether it can be
// quoted.
void NumberUnitTagger::read_with_word_rest(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    if (!may_start_unit_reading(chars, pos))
        return;
    unit_readings(units_, chars, pos, [&](std::size_t end, const std::string& words, std::int64_t weight) {
        if (!quotable(words))
            return;
        const std::size_t rest_end = word_rest_end(chars, end);
        sink.emit(rest_end, weight, [&] { return name_field(with_word_rest(words, chars, end, rest_end)).value(); });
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
    unit_readings(units, chars, pos, [&](std::size_t end, const std::string& words, std::int64_t weight) {
        if (!units.keeps_word_rest) {
            each(end, words, weight);
            return;
        }
        const std::size_t rest_end = word_rest_end(chars, end);
        each(rest_end, with_word_rest(words, chars, end, rest_end), weight);
    });
}

namespace {

void unit_readings(const NumberUnits& units, std::span<const char32_t> chars, std::size_t pos,
                   const std::function<void(std::size_t end, const std::string& words, std::int64_t weight)>& push)
{
    // A unit after its number. No symbol starts with a digit or a space, and
    // most characters after a digit are more of its number's.
    const bool after_number = unit_digit(chars[pos - 1]) || (pos >= 2 && unit_gap(chars[pos - 1]) && unit_digit(chars[pos - 2]));
    if (after_number && !unit_digit(chars[pos]) && !unit_gap(chars[pos]))
        for (const NumberUnit& unit : units.units)
            if (const std::size_t end = symbol_end(chars, pos, unit.symbol))
                push(end, std::string(below_two(chars, pos) ? unit.singular : unit.plural), units.weight);
    // "1 h": one and a unit that it agrees with.
    if (chars[pos] == U'1' && !unit_digit(chars[pos - 1]) && chars[pos - 1] != U',' && chars[pos - 1] != U'.')
        for (const NumberUnit& unit : units.units)
            if (!unit.one.empty())
                if (const std::size_t end = symbol_end(chars, unit_start(chars, pos + 1), unit.symbol))
                    push(end, std::string(unit.one), units.weight);
    // ",50 €": the cents of an amount, after its currency.
    if ((chars[pos] == U',' || chars[pos] == U'.') && unit_digit(chars[pos - 1]) && units.cents_words &&
        pos + 2 < chars.size() && unit_digit(chars[pos + 1]) && unit_digit(chars[pos + 2]) &&
        (pos + 3 >= chars.size() || !unit_digit(chars[pos + 3]))) {
        const std::string digits{static_cast<char>(chars[pos + 1]), static_cast<char>(chars[pos + 2])};
        for (const NumberUnit& unit : units.units) {
            if (!unit.money)
                continue;
            const std::size_t end = symbol_end(chars, unit_start(chars, pos + 3), unit.symbol);
            if (end == 0)
                continue;
            std::string words(below_two(chars, pos) ? unit.singular : unit.plural);
            if (digits != "00") {
                const std::optional<std::string> cents = units.cents_words(digits);
                if (!cents)
                    continue;
                words += " " + *cents;
            }
            // Below a decimal read whole and a unit after it.
            push(end, words, units.weight - cents_advantage);
        }
    }
}

} // namespace

} // namespace tavro::normaliser
