#include "lang/he/dispatch.h"

#include "built_once.h"
#include "lang/common/number_signs.h"
#include "lang/common/span_white.h"
#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "lang/he/text_helpers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"
#include "tag/fields.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t approximate_lowering = 2'000'000;
constexpr std::int64_t word_weight = 100'000'000;
constexpr std::int64_t approximate_word_weight = 98'000'000;

constexpr std::u32string_view punctuation =
    U"!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~\u05BE\u05C0\u05C3\u05F3\u05F4\u00AB\u00BB\u2013\u2014\u2018\u2019\u201C\u201D\u201E\u2026";

bool is_dash(char32_t c) { return c == U'-' || c == 0x05BE || c == 0x2013 || c == 0x2014; }
bool is_sign(char32_t c) { return c == U'-' || c == 0x2212; }
bool is_approximation(char32_t c) { return c == U'~' || c == 0x00B1; }
bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Characters of the amount before a money or measure word begins.
bool is_numeric_part(char32_t c) { return is_ascii_digit(c) || c == U' ' || c == U',' || c == U'.' || is_dash(c) || c == 0x2212; }

constexpr std::u32string_view whitelist_signs = U"#&~§©®±™";
constexpr std::u32string_view whitelist_digit_growth = U" %+,-.=^¢‰\u2013\u2014\u05BE";
constexpr std::u32string_view whitelist_markers = U"%+=^¢‰";
// A whitelist reading of a span that does not start with a digit is a
// written form, a symbol, a letter pair or a word and a number of at most
// twelve digits with their commas: none is longer than this.
constexpr std::size_t longest_whitelist_word = 24;
constexpr std::u32string_view currency_signs = U"$£¥֏৳฿₦₩₪₫€₱₴₹₺₽";

// The words of the approximation mark a span starts with.
std::string_view approximation_words(char32_t mark) { return mark == U'~' ? "בערך" : "פלוס\u00A0מינוס"; }

// Where the span proper begins after an approximation mark and one space.
std::size_t after_prefix(std::span<const char32_t> chars, std::size_t s)
{
    if (!is_approximation(chars[s]))
        return s;
    return s + 1 < chars.size() && chars[s + 1] == U' ' ? s + 2 : s + 1;
}

bool starts_a_word_of(const WordTable& words, std::span<const char32_t> chars, std::size_t at)
{
    return longest_prefix(words, chars, at).has_value();
}

bool fraction_start(char32_t e) { return is_ascii_digit(e) || is_vulgar_fraction(e); }

bool money_start(char32_t e) { return is_ascii_digit(e) || is_ascii_letter(e) || in(currency_signs, e); }

// Whether the character after a leading sign can begin a reading: every
// reading of a signed span reads what follows the sign, so a sign before
// anything else (a run of dashes) is refused at once.
bool signed_start(std::span<const char32_t> chars, std::size_t c, bool (*start)(char32_t))
{
    return c + 1 < chars.size() && start(chars[c + 1]);
}

bool first_character_runs(HeKind kind, std::span<const char32_t> chars, std::size_t c)
{
    const char32_t e = chars[c];
    switch (kind) {
    case HeKind::time:
        return is_ascii_digit(e);
    case HeKind::whitelist:
        return is_ascii_digit(e) || is_ascii_letter(e) || in(whitelist_signs, e) ||
               starts_a_word_of(he_whitelist_start_words(), chars, c);
    case HeKind::date:
        return is_ascii_digit(e) || starts_a_word_of(he_date_start_words(), chars, c);
    case HeKind::electronic:
        return is_ascii_digit(e) || is_ascii_letter(e);
    case HeKind::roman:
        return starts_a_word_of(he_roman_context_words(), chars, c);
    case HeKind::money:
        return money_start(e) || (is_sign(e) && signed_start(chars, c, money_start));
    case HeKind::measure:
    case HeKind::decimal:
    case HeKind::cardinal:
        return is_ascii_digit(e) || (is_sign(e) && signed_start(chars, c, is_ascii_digit));
    case HeKind::telephone:
        return is_ascii_digit(e) || e == U'(' || e == U'+';
    case HeKind::serial:
        return is_ascii_digit(e) || is_ascii_letter(e);
    case HeKind::fraction:
        return fraction_start(e) || (is_sign(e) && signed_start(chars, c, fraction_start));
    case HeKind::ordinal:
        return is_ascii_digit(e) || e == 0x05D4;
    }
    return false;
}

bool grows_over(HeKind kind, char32_t c, bool digit_led)
{
    switch (kind) {
    case HeKind::whitelist:
        return digit_led ? is_ascii_digit(c) || in(whitelist_digit_growth, c) : c != U':';
    case HeKind::time:
        return is_ascii_digit(c) || (c >= U'A' && c <= U'Z') || c == U' ' || c == U':' || is_dash(c);
    case HeKind::date:
    case HeKind::roman:
    case HeKind::money:
    case HeKind::measure:
        return c != U':';
    case HeKind::electronic:
        return is_ascii_digit(c) || is_ascii_letter(c) || in(digit_led ? U"-.@_" : U"&-./:=?@_", c);
    case HeKind::telephone:
        return is_ascii_digit(c) || c == U' ' || c == U'(' || c == U')' || c == U'+' || c == U'-' || c == U'.';
    case HeKind::serial:
        return is_ascii_digit(c) || is_ascii_letter(c) || c == U' ' || c == U'.' || c == U'^' || is_dash(c);
    case HeKind::fraction:
        return fraction_start(c) || c == U' ' || c == U',' || c == U'-' || c == U'/' || c == 0x2212;
    case HeKind::decimal:
        return is_ascii_digit(c) || c == U' ' || c == U',' || c == U'.' || c == U'B' || c == U'M' || c == U'k' || is_dash(c) ||
               c == 0x2212;
    case HeKind::ordinal:
        return is_ascii_digit(c) || c == U'-' || c == U'.' || c == 0x05D4;
    case HeKind::cardinal:
        return is_ascii_digit(c) || c == U',' || c == U':' || is_dash(c) || c == 0x2212;
    }
    return false;
}

bool is_marker(HeKind kind, char32_t c)
{
    switch (kind) {
    case HeKind::time:
        return c == U':';
    case HeKind::decimal:
        return c == U'.' || c == U'B' || c == U'M' || c == U'k';
    case HeKind::ordinal:
        return c == U'.';
    case HeKind::whitelist:
        return in(whitelist_markers, c);
    case HeKind::electronic:
        return c == U'.' || c == U':' || c == U'@';
    case HeKind::fraction:
        return c == U'/' || is_vulgar_fraction(c);
    case HeKind::telephone:
        return c == U' ' || c == U'(' || c == U')' || c == U'+' || c == U'-';
    default:
        return false;
    }
}

// What a serial code holds: a digit (1), a Latin letter (2), "^" or "." (4).
std::uint8_t serial_bits(char32_t c)
{
    if (is_ascii_digit(c))
        return 1;
    if (is_ascii_letter(c))
        return 2;
    return c == U'^' || c == U'.' ? 4 : 0;
}

// What a walk has seen so far, for the call gates.
struct WalkState {
    bool marker = false;
    std::size_t word_start = std::string::npos; // money and measure: where the word began
    bool currency = false;                      // money: a currency form was seen
    bool unit_whole = false;                    // measure: the word is a whole unit
    std::uint8_t serial = 0;                    // serial: what the code holds
    std::size_t digits = 0;                     // telephone: digits and group separators
    std::size_t separators = 0;
    bool plus_led = false;                      // telephone: the number starts with "+"
    bool digit_led = false;                     // the span proper starts with a digit
    std::size_t spaces = 0;
    std::size_t space_runs = 0;
    bool after_magnitude = false;               // decimal: a spaced magnitude letter was read
    bool digits_only = true;                    // nothing but digits so far
    bool unspaced = false;                      // date: its digits run into "-", ".", "/" or "s"
};

// Shapes past which no reading of the kind exists, for the span or any
// longer one, so that the walk stops there. A telephone number has at most
// fifteen digits when international (led by "+"), and at most four
// separators between its area code and groups. A clock time has its first
// colon within three characters. A decimal holds a space only right before
// a final magnitude letter. The amount of money or a measure loses at most
// one space at each end of each side of a range, a serial code at most
// one space between its halves or after a product name, and a fraction one
// space after the whole number. A date holds at most two runs of spaces
// (between three words, or a year, a space and a two-word era), and none
// when its leading digits run into "-", ".", "/" or "s" (only an era's year
// with thousands commas is followed by a space).
bool past_any_reading(HeKind kind, const WalkState& state, std::size_t walked, char32_t c, char32_t previous)
{
    switch (kind) {
    case HeKind::telephone:
        return state.separators > 4 && (state.digits > 15 || !state.plus_led);
    case HeKind::time:
        return walked >= 3 && !state.marker;
    case HeKind::decimal:
        return previous == U' ' ? !(c == U'B' || c == U'M' || c == U'k') : state.after_magnitude;
    case HeKind::money:
    case HeKind::measure:
        return state.word_start == std::string::npos && state.spaces > 4;
    case HeKind::serial:
        return state.spaces > 2;
    case HeKind::fraction:
        return state.spaces > 1;
    case HeKind::whitelist:
        return !state.digit_led && walked > longest_whitelist_word;
    case HeKind::date:
        return state.space_runs > 2 || (state.unspaced && c == U' ');
    default:
        return false;
    }
}

// Whether a span text less its approximation mark may be a date or begin
// one: not led by a digit, or its leading digits followed by a separator, or
// by spaces (or none) and a date word. A word may still be growing unless
// it must be whole.
bool date_shaped(std::string_view text, bool whole_word)
{
    if (text.empty() || !is_ascii_digit(static_cast<unsigned char>(text[0])))
        return true;
    std::size_t at = text.find_first_not_of("0123456789");
    if (at == std::string_view::npos)
        return false;
    if (std::string_view(",./s").find(text[at]) != std::string_view::npos || he_dash_length(text, at) > 0)
        return true;
    at = std::min(text.find_first_not_of(' ', at), text.size());
    const std::string_view rest = text.substr(at);
    if (rest.empty())
        return !whole_word;
    const auto* words = he_date_words_starting_with(rest);
    return words && std::any_of(words->begin(), words->end(), [&](const std::string& word) {
               return rest.starts_with(word) || (!whole_word && word.starts_with(rest));
           });
}

// Whether the reader is asked for a span text; text is the span less any
// approximation mark.
bool call_gate(HeKind kind, std::string_view text, const WalkState& state)
{
    switch (kind) {
    case HeKind::whitelist:
        return text.empty() || state.marker || !is_ascii_digit(static_cast<unsigned char>(text[0]));
    case HeKind::date:
        return text.find_first_of("0123456789") != std::string_view::npos && date_shaped(text, true);
    case HeKind::money:
        return state.currency;
    case HeKind::measure:
        return state.unit_whole;
    case HeKind::electronic:
    case HeKind::time:
    case HeKind::decimal:
    case HeKind::telephone:
    case HeKind::fraction:
        return state.marker;
    case HeKind::serial:
        return state.serial > 2;
    case HeKind::ordinal:
        return state.marker || (text.size() > 1 && text.starts_with("ה"));
    case HeKind::roman:
    case HeKind::cardinal:
        return true;
    }
    return false;
}

void read(HeKind kind, std::string_view text, std::u32string_view noun, bool with_words, HeReadings& out)
{
    switch (kind) {
    case HeKind::whitelist:
        return he_whitelist_readings(text, out);
    case HeKind::date:
        return he_date_readings(text, out);
    case HeKind::electronic:
        return he_electronic_readings(text, with_words, out);
    case HeKind::time:
        return he_time_readings(text, out);
    case HeKind::roman:
        return he_roman_readings(text, out);
    case HeKind::money:
        return he_money_readings(text, out);
    case HeKind::measure:
        return he_measure_readings(text, out);
    case HeKind::decimal:
        return he_decimal_readings(text, out);
    case HeKind::ordinal:
        return he_ordinal_readings(text, out);
    case HeKind::telephone:
        return he_telephone_readings(text, with_words, out);
    case HeKind::serial:
        return he_serial_readings(text, out);
    case HeKind::fraction:
        return he_fraction_readings(text, out);
    case HeKind::cardinal:
        return he_cardinal_readings(text, noun, with_words, out);
    }
}

// Byte length of the approximation mark and its space at the start of text.
std::size_t prefix_bytes(std::string_view text)
{
    std::size_t length = 0;
    if (text.starts_with("~"))
        length = 1;
    else if (text.starts_with("\u00B1"))
        length = 2;
    else
        return 0;
    return text.substr(length, 1) == " " ? length + 1 : length;
}

// The readings of a span in their binding order: those of the whole text,
// then, after an approximation mark, those of the rest, cheaper. Returns
// how many readings are of the whole text.
std::size_t readings_of(HeKind kind, std::string_view text, const WalkState& state, std::u32string_view noun,
                        bool with_words, HeReadings& out)
{
    if (call_gate(kind, text, state))
        read(kind, text, noun, with_words, out);
    const std::size_t plain = out.size();
    const std::size_t prefix = prefix_bytes(text);
    if (prefix == 0)
        return plain;
    const std::string_view rest = text.substr(prefix);
    if (call_gate(kind, rest, state))
        read(kind, rest, noun, with_words, out);
    for (std::size_t i = plain; i < out.size(); ++i)
        out[i].weight -= approximate_lowering;
    return plain;
}

struct SpanBuffer {
    std::string text;
    HeReadings readings;
    void clear()
    {
        text.clear();
        readings.clear();
    }
};

// Walks the span from s by the kind's rules and calls at(end, text, state)
// at every end where a boundary follows.
struct WalkBounds {
    std::size_t longest_span;
    bool stop_early;
};

template <class AtEnd>
void walk(HeKind kind, WalkBounds bounds, std::span<const char32_t> chars, std::size_t s, std::string& text, AtEnd at)
{
    const std::size_t p0 = after_prefix(chars, s);
    WalkState state;
    std::size_t proper_start = 0; // where the span proper begins in text
    for (std::size_t e = s + 1; e <= chars.size() && e - s <= bounds.longest_span; ++e) {
        const char32_t c = chars[e - 1];
        if (e - 1 >= p0) {
            if (e - 1 == p0) {
                state.plus_led = c == U'+';
                state.digit_led = is_ascii_digit(c);
            }
            if (!grows_over(kind, c, state.digit_led))
                return;
            const char32_t previous = e - 1 > p0 ? chars[e - 2] : U'\0';
            state.marker = state.marker || is_marker(kind, c);
            state.serial |= serial_bits(c);
            state.digits += is_ascii_digit(c) ? 1 : 0;
            state.separators += c == U' ' || c == U'-' ? 1 : 0;
            state.spaces += c == U' ' ? 1 : 0;
            state.space_runs += c == U' ' && previous != U' ' ? 1 : 0;
            if (state.digits_only && !is_ascii_digit(c)) {
                state.digits_only = false;
                state.unspaced = state.digit_led && c != U',' && (c == U'.' || c == U'/' || c == U's' || is_dash(c));
            }
            if (bounds.stop_early && past_any_reading(kind, state, e - p0, c, previous))
                return;
            state.after_magnitude = state.after_magnitude || previous == U' ';
        }
        const std::size_t before = text.size();
        if (e - 1 == p0)
            proper_start = before;
        append_utf8(text, c);
        // A date's shape is looked at after each character but the leading
        // digits: a digit after spaces begins no date word, so the walk ends
        // there rather than at the next space.
        if (kind == HeKind::date && e - 1 >= p0 && !state.digits_only &&
            !date_shaped(std::string_view(text).substr(proper_start), false))
            return;
        if (e - 1 >= p0 && (kind == HeKind::money || kind == HeKind::measure)) {
            if (state.word_start == std::string::npos && !is_numeric_part(c))
                state.word_start = before;
            if (kind == HeKind::money && !state.currency && !is_ascii_digit(c) && c != U' ') {
                const auto& index = he_money_ending_index();
                if (const auto forms = index.find(c); forms != index.end())
                    state.currency = std::any_of(forms->second.begin(), forms->second.end(),
                                                 [&](const std::string& form) { return text.ends_with(form); });
            }
            if (state.word_start != std::string::npos && (kind == HeKind::measure || !state.currency)) {
                const auto& prefixes = kind == HeKind::money ? he_money_prefix_set() : he_measure_unit_prefixes();
                const auto found = prefixes.find(text.substr(state.word_start));
                if (found == prefixes.end())
                    return;
                state.unit_whole = found->second;
            }
        }
        if (e == chars.size() || he_is_boundary(chars[e]))
            if (!at(e, std::string_view(text), state))
                return;
    }
}

std::string name_token(std::string_view words)
{
    return name_field(words).value_or(std::string());
}

bool is_hebrew_letter(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }

// The word one space after a span's end: the noun a number there counts.
std::u32string_view noun_after(std::span<const char32_t> chars, std::size_t end)
{
    if (end + 1 >= chars.size() || chars[end] != U' ')
        return {};
    std::size_t e = end + 1;
    while (e < chars.size() && is_hebrew_letter(chars[e]))
        ++e;
    return {chars.data() + end + 1, e - end - 1};
}

// A one-letter prefix (ב, ו, כ, ל, מ, ש) joined by a dash to what a
// reader reads: "ב-15", "ו-3", "ב-7:30". Its readings start after the dash
// and are said with the letter.
constexpr std::int32_t prefixed_rank = 1 << 20;
bool is_dashed_prefix(std::span<const char32_t> chars, std::size_t s)
{
    static constexpr std::u32string_view letters = U"בוכלמש";
    return (s == 0 || is_span_white(chars[s - 1])) && s + 2 < chars.size() && in(letters, chars[s]) &&
           (chars[s + 1] == U'-' || chars[s + 1] == 0x05BE) && is_ascii_digit(chars[s + 2]);
}

} // namespace

// Asked at every character of every span: a table for ASCII.
constexpr std::array<bool, 128> ascii_boundaries = [] {
    std::array<bool, 128> table{};
    for (const char32_t c : punctuation)
        if (c < 128)
            table[c] = true;
    for (const char32_t c : {U'\t', U'\n', U'\r', U' '})
        table[c] = true;
    return table;
}();

bool he_is_boundary(char32_t c)
{
    if (c < 128)
        return ascii_boundaries[c];
    return c == 0xA0 || (c >= 0x05BE && c <= 0x05F4 && in(punctuation, c)) || (c >= 0xAB && c <= 0xBB && in(punctuation, c)) ||
           (c >= 0x2013 && c <= 0x2026 && in(punctuation, c));
}

std::string_view he_punctuation_text()
{
    static const std::string text = [] {
        std::string out;
        for (const char32_t c : punctuation)
            append_utf8(out, c);
        return out;
    }();
    return text;
}

void HeFunctionTagger::propose(std::span<const char32_t> chars, std::size_t s, std::vector<SpanCandidate>& out) const
{
    std::int32_t rank_base = 0;
    if (is_dashed_prefix(chars, s)) {
        rank_base = prefixed_rank;
        s += 2;
    } else if (s > 0 && !he_is_boundary(chars[s - 1]))
        return;
    const std::size_t c = after_prefix(chars, s);
    // Only the whitelist reads a mark with nothing after it, or a mark before
    // what no reader starts with (the mark alone is one of its symbols).
    const bool runs = c < chars.size() ? first_character_runs(kind_, chars, c) : kind_ == HeKind::whitelist;
    if (!runs && !(kind_ == HeKind::whitelist && is_approximation(chars[s])))
        return;
    auto scratch = call_scratch<SpanBuffer>();
    walk(kind_, {longest_span_, stop_early_}, chars, s, scratch->text, [&](std::size_t end, std::string_view text, const WalkState& state) {
        scratch->readings.clear();
        readings_of(kind_, text, state, {}, false, scratch->readings);
        for (std::size_t k = 0; k < scratch->readings.size(); ++k)
            out.push_back({std::string(), static_cast<std::uint32_t>(end), scratch->readings[k].weight,
                           rank_base + static_cast<std::int32_t>(k)});
        return true;
    });
}

void HeFunctionTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    auto scratch = call_scratch<SpanBuffer>();
    const bool prefixed = candidate.rank >= prefixed_rank;
    std::string letter;
    if (prefixed) {
        append_utf8(letter, chars[start]);
        start += 2;
    }
    const std::int32_t rank = prefixed ? candidate.rank - prefixed_rank : candidate.rank;
    walk(kind_, {longest_span_, stop_early_}, chars, start, scratch->text, [&](std::size_t end, std::string_view text, const WalkState& state) {
        if (end != candidate.end)
            return true;
        const std::size_t plain = readings_of(kind_, text, state, noun_after(chars, end), true, scratch->readings);
        const std::size_t k = static_cast<std::size_t>(rank);
        if (rank < 0 || k >= scratch->readings.size())
            return false;
        // Dates write their own token text; the others are spoken words. A
        // prefix letter is said against the first word.
        std::string& words = scratch->readings[k].words;
        if (prefixed && kind_ != HeKind::date && k < plain)
            words.insert(0, letter);
        std::string token = kind_ == HeKind::date ? std::move(words) : name_token(words);
        if (prefixed && (kind_ == HeKind::date || k >= plain) && !token.empty()) {
            if (kind_ == HeKind::date && token.starts_with("name: \""))
                token.insert(7, letter);
            else
                token = "name: \"" + letter + "\" } tokens { " + token;
        }
        if (k >= plain && !token.empty())
            token = "name: \"" + std::string(approximation_words(chars[start])) + "\" } tokens { " + token;
        candidate.text = std::move(token);
        return false;
    });
}

void HeWordTagger::propose(std::span<const char32_t> chars, std::size_t s, std::vector<SpanCandidate>& out) const
{
    if (is_span_white(chars[s]) || (s > 0 && !he_is_boundary(chars[s - 1])))
        return;
    // Only a start that begins its word offers the word's end beyond the
    // longest span: a start inside a long dotted name would reach the same
    // end only behind punctuation, at a higher cost, and scanning to it from
    // every start would grow with the square of the name.
    const bool word_start = s == 0 || is_span_white(chars[s - 1]);
    const auto offer = [&](std::size_t from, std::int64_t weight, std::int32_t rank) {
        for (std::size_t e = from + 1; e <= chars.size(); ++e) {
            if (is_span_white(chars[e - 1]) || (!word_start && e - s > he_longest_span))
                return;
            const bool word_end = e == chars.size() || is_span_white(chars[e]);
            if ((word_end || (e - s <= he_longest_span && he_is_boundary(chars[e]))) &&
                quotable(chars.subspan(from, e - from)))
                out.push_back({std::string(), static_cast<std::uint32_t>(e), weight, rank});
            if (word_end)
                return;
        }
    };
    offer(s, word_weight, 0);
    if (is_approximation(chars[s])) {
        const std::size_t c = after_prefix(chars, s);
        if (c < chars.size() && !is_span_white(chars[c]))
            offer(c, approximate_word_weight, 1);
    }
}

void HeWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::size_t from = candidate.rank == 1 ? after_prefix(chars, start) : start;
    std::string token = name_field(chars.subspan(from, candidate.end - from)).value_or(std::string());
    if (candidate.rank == 1 && !token.empty())
        token = "name: \"" + std::string(approximation_words(chars[start])) + "\" } tokens { " + token;
    candidate.text = std::move(token);
}

} // namespace tavro::normaliser::he
