/*
 * Reads codes that mix letters, digits and symbols into one spoken name. en_serial_spell walks a
 * whole text item by item and decides whether it is a serial; en_serial_read tries a power first,
 * then the text as it stands, then the text with spaces put in where the kind of character
 * changes. SerialTagger::propose asks for a reading at each possible end of an unbroken run, and
 * render repeats the reading of one candidate in text mode. Symbol names come from a sorted list
 * built once, with an index into it for ASCII.
 */
#include "lang/en/taggers/serial.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/tagging_state.h"
#include "shared_tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::en {
namespace {

using SymbolNames = std::vector<std::pair<char32_t, std::string>>;

// The one-character symbols of the shared symbol names, first name winning,
// by code point.
SymbolNames build_serial_symbols()
{
    SymbolNames symbols;
    for (const TsvRow& row : symbol_name_pairs()) {
        const CodePoints cps = to_code_points(row.at(0));
        if (cps.size() != 1 || row.size() < 2)
            continue;
        if (std::none_of(symbols.begin(), symbols.end(), [&](const auto& s) { return s.first == cps[0]; }))
            symbols.emplace_back(cps[0], row[1]);
    }
    // symbol_name searches this list by binary search, so it must be in code point order. Code
    // points are unique by now, so names play no part in the order.
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

const SymbolNames& en_serial_symbol_chars()
{
    return built_once<SymbolNames, build_serial_symbols>();
}

// The place in en_serial_symbol_chars() of each ASCII character's name, -1
// for none: the serial reader asks of nearly every character it passes.
std::array<std::int32_t, 128> build_ascii_serial_symbols()
{
    // The values are positions in the sorted list, so this table holds only as long as that list
    // keeps its order.
    std::array<std::int32_t, 128> places;
    places.fill(-1);
    const auto& symbols = en_serial_symbol_chars();
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].first < places.size())
            places[symbols[i].first] = static_cast<std::int32_t>(i);
    return places;
}

// Returns a pointer into the shared list, or null for a character without a name. ASCII goes
// through the index, the rest through the binary search.
const std::string* symbol_name(char32_t c)
{
    const auto& symbols = en_serial_symbol_chars();
    if (c < 0x80) {
        const std::int32_t place = built_once<std::array<std::int32_t, 128>, build_ascii_serial_symbols>()[c];
        return place < 0 ? nullptr : &symbols[static_cast<std::size_t>(place)].second;
    }
    const auto it = std::lower_bound(symbols.begin(), symbols.end(), c,
                                     [](const auto& s, char32_t x) { return s.first < x; });
    return it != symbols.end() && it->first == c ? &it->second : nullptr;
}

// Digits and symbols share one value because the rules in en_serial_spell treat them alike as the
// item before. Where a symbol matters by itself, after_symbol_or_slash records it.
enum class Item { none, letters, digits_or_symbol };

std::size_t letter_run_end(Chars chars, std::size_t p)
{
    while (is_ascii_letter(peek(chars, p)))
        ++p;
    return p;
}

// "52" is read as a cardinal, while "007" and "123456" are spelled digit by digit. digits must not
// be empty, as its first character is looked at.
std::optional<std::string> digit_run_words(std::string_view digits)
{
    if (digits.size() <= 5 && digits[0] != '0')
        return en_cardinal_words(digits);
    return en_spell_digit_by_digit(digits);
}

bool is_separator(char32_t c)
{
    return c == ' ' || c == '-' || c == '/';
}

enum class CharClass { letter, digit, symbol, other };

CharClass class_of(char32_t c)
{
    return is_ascii_letter(c) ? CharClass::letter
           : is_ascii_digit(c)      ? CharClass::digit
           : symbol_name(c)   ? CharClass::symbol
                              : CharClass::other;
}

// Neither is "-", and letters or a symbol meet digits or a symbol.
bool is_transition(char32_t a, char32_t b)
{
    // A hyphen already separates items, so no space is put beside it. "A1" has a transition and
    // "12" has none, but two neighbouring symbols do.
    if (a == '-' || b == '-')
        return false;
    const CharClass x = class_of(a), y = class_of(b);
    const auto letter_or_symbol = [](CharClass k) { return k == CharClass::letter || k == CharClass::symbol; };
    const auto digit_or_symbol = [](CharClass k) { return k == CharClass::digit || k == CharClass::symbol; };
    return (letter_or_symbol(x) && digit_or_symbol(y)) || (digit_or_symbol(x) && letter_or_symbol(y));
}

std::string serial_name_token(std::string_view value)
{
    return name_field(value).value();
}

} // namespace

// Items must be parted by exactly one separator, except for letters directly after a digit run
// that is not the first item. The text must also mix kinds or have enough parts: "B-52", "12/34"
// and "1-2-3" pass, "A-B" and "12-34" do not. "A1" fails here for want of a separator and passes
// once en_serial_read has spaced it.
std::optional<std::string> en_serial_spell(Chars chars, bool write)
{
    const std::size_t n = chars.size();
    if (n == 0)
        return std::nullopt;
    std::string out;
    Item previous = Item::none, before = Item::none;
    bool after_symbol_or_slash = false, valid = false;
    std::size_t p = 0;
    // Shifts the two-item history. The validity tests read the history before the current item, so
    // they must come before the push.
    const auto push = [&](Item kind) {
        before = previous;
        previous = kind;
    };
    while (p < n) {
        const bool first = previous == Item::none;
        if (!first) {
            if (!is_separator(chars[p]))
                return std::nullopt;
            if (write)
                append_utf8(out, chars[p]);
            if (chars[p] == '/')
                after_symbol_or_slash = true;
            // A separator must be followed by another item, so a text ending in one is refused.
            if (++p == n)
                return std::nullopt;
        }
        const char32_t c = chars[p];
        if (is_ascii_letter(c)) {
            const std::size_t e = letter_run_end(chars, p);
            if (write)
                out += ascii_text(chars, p, e);
            if (previous == Item::digits_or_symbol)
                valid = true;
            p = e;
            push(Item::letters);
            after_symbol_or_slash = false;
        } else if (is_ascii_digit(c)) {
            const std::size_t e = digit_run_end(chars, p);
            const auto words = digit_run_words(ascii_text(chars, p, e));
            // The words are made even when write is false, so that the checking pass and the
            // writing pass accept the same texts.
            if (!words)
                return std::nullopt;
            if (write)
                out += *words;
            // Digits make the text valid after letters, after a slash or symbol, or as the third
            // number in a row. In "1-2-3" the 2 has just one number before it, and the 3 has two.
            if (!first && (previous == Item::letters || after_symbol_or_slash ||
                           (previous == Item::digits_or_symbol && before == Item::digits_or_symbol)))
                valid = true;
            p = e;
            push(Item::digits_or_symbol);
            after_symbol_or_slash = false;
            // In "A-5b" the "b" is taken in the same step and written after a space. The first run
            // is left out, so "5b" fails here and gets its space from en_serial_read.
            if (!first && is_ascii_letter(peek(chars, p))) {
                const std::size_t l = letter_run_end(chars, p);
                if (write)
                    out += " " + ascii_text(chars, p, l);
                valid = true;
                p = l;
                push(Item::letters);
            }
        } else if (const std::string* name = symbol_name(c)) {
            if (write)
                out += *name;
            if (!first)
                valid = true;
            ++p;
            push(Item::digits_or_symbol);
            after_symbol_or_slash = true;
        } else {
            return std::nullopt;
        }
    }
    if (!valid)
        return std::nullopt;
    return out;
}

std::optional<SerialReading> en_serial_read(Chars chars)
{
    const std::size_t n = chars.size();
    if (n < 2)
        return std::nullopt;
    const bool text = !in_propose_mode();
    const auto slash = std::find(chars.begin(), chars.end(), U'/');
    // Two plain words around a single slash, as in "and/or", are refused before any reading is
    // tried.
    if (slash != chars.end() && slash != chars.begin() && slash != chars.end() - 1 &&
        std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return c == '/' ? true : is_ascii_letter(c); }) &&
        std::count(chars.begin(), chars.end(), U'/') == 1)
        return std::nullopt;
    // A power's base is written as it stands, so it must be one a name can
    // quote with the word after it ("a.b\"" would end the quote).
    const Chars base = chars.first(n > 2 ? n - 2 : 0);
    // "x^2" becomes "x squared" with weight 0, against 100 for the spelled readings below.
    if (n > 2 && chars[n - 2] == '^' && (chars[n - 1] == '2' || chars[n - 1] == '3') && quotable(base) &&
        base.back() != '"')
        return SerialReading{text ? utf8_text(chars, 0, n - 2) + (chars[n - 1] == '2' ? " squared" : " cubed")
                                  : std::string(),
                             0};
    // The first pass writes nothing and just decides. The text is spelled out in a second pass,
    // and then in text mode alone.
    if (en_serial_spell(chars, false)) {
        auto value = text ? en_serial_spell(chars, true) : std::optional<std::string>(std::string());
        return SerialReading{value.value_or(std::string()), 100};
    }
    // Puts a space at each transition and tries again: "B52c" becomes "B 52 c". With no transition
    // the text would equal the one just refused, so the second try is skipped.
    std::vector<char32_t> spaced;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && is_transition(chars[i - 1], chars[i])) {
            spaced.push_back(' ');
            any = true;
        }
        spaced.push_back(chars[i]);
    }
    if (!any || !en_serial_spell(spaced, false))
        return std::nullopt;
    return SerialReading{text ? en_serial_spell(spaced, true).value_or(std::string()) : std::string(), 100};
}

void SerialTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        return;
    // No code worth reading is longer than a number run; the bound keeps a
    // long run of "1-1-1-…" (every "-" starts a word) from costing the cube
    // of its length.
    const std::size_t limit = std::min(chars.size(), pos + max_number_run);
    std::size_t run = pos;
    bool worth = false;
    while (run < limit && !is_span_white(chars[run])) {
        // Letters alone cannot make a valid serial, so a run without a digit or named symbol is
        // dropped before the costly loop over its ends.
        worth = worth || is_ascii_digit(chars[run]) || symbol_name(chars[run]) != nullptr;
        ++run;
    }
    if (!worth)
        return;
    // Starts at two characters because en_serial_read refuses anything shorter. Every end is read
    // afresh from pos, since a longer text may be valid where its beginning is not.
    for (std::size_t e = pos + 2; e <= run; ++e) {
        if (!wanted_end_allows(u32(e)) || (e < chars.size() && !en_is_boundary(chars, e)))
            continue;
        const auto reading = en_serial_read(chars.subspan(pos, e - pos));
        if (!reading || !quotable(reading->value))
            continue;
        // A power comes out at 1120000 and a spelled code at 1120100.
        out.push_back({in_propose_mode() ? std::string() : serial_name_token(reading->value), u32(e),
                       reading->weight + serial_base_weight, 0});
    }
}

void SerialTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    std::optional<SerialReading> reading;
    {
        // The reading must carry its value whatever mode the caller is in, so text mode is forced
        // here. The bounds test keeps the subspan inside chars.
        const ReadingModeScope text_mode(false, std::nullopt, 0);
        if (candidate.end <= chars.size() && candidate.end >= start)
            reading = en_serial_read(chars.subspan(start, candidate.end - start));
    }
    // Without a reading the candidate keeps the text it came with.
    if (reading)
        candidate.text = serial_name_token(reading->value);
}

} // namespace tavro::normaliser::en
