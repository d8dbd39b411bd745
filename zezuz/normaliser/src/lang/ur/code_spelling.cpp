/*
 * Spells a written code by cutting it into runs of one kind, left to right, and turning each run
 * into words. The kind of the run before decides what may come next and whether a space goes in; a
 * separator clears it. A character or neighbour that does not fit makes the whole text fail, so
 * there is no partial result.
 */
#include "lang/ur/code_spelling.h"

#include "lang/ur/chars.h"

#include "lang/ur/state.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ur {
namespace {

// Indexed by the distance from "a", so the names must stay in alphabetical order.
constexpr std::array<std::string_view, 26> letter_names = {
    "اے", "بی", "سی", "ڈی", "ای", "ایف", "جی", "ایچ", "آئی", "جے", "کے", "ایل", "ایم",
    "این", "او", "پی", "کیو", "آر", "ایس", "ٹی", "یو", "وی", "ڈبلیو", "ایکس", "وائی", "زیڈ",
};

struct CodeSymbol {
    char32_t symbol;
    std::string_view word;
};

constexpr std::array<CodeSymbol, 4> code_symbols = {{{U'#', "ہیش ٹیگ"}, {U'%', "فیصد"}, {U'&', "اینڈ"}, {U'@', "ایٹ"}}};

// The Arabic letters, their marks and the Urdu letters.
bool is_arabic_letter(char32_t c)
{
    // The marks from U+064B to U+0655 count as letters here, so a word with vowel signs stays one
    // run.
    return (c >= U'\u0621' && c <= U'\u063A') || (c >= U'\u0641' && c <= U'\u0655') || c == U'\u0670' ||
           c == U'\u0679' || c == U'\u067E' || c == U'\u0686' || c == U'\u0688' || c == U'\u0691' ||
           c == U'\u0698' || c == U'\u06A9' || c == U'\u06AF' || c == U'\u06BA' || c == U'\u06BE' ||
           (c >= U'\u06C0' && c <= U'\u06C3') || c == U'\u06CC' || c == U'\u06D2' || c == U'\u06D3';
}

std::optional<std::string_view> symbol_word(char32_t c)
{
    for (const CodeSymbol& row : code_symbols)
        if (row.symbol == c)
            return row.word;
    return std::nullopt;
}

enum class Segment { none, digits, latin, arabic, symbol };

} // namespace

std::optional<std::string_view> ur_letter_name(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return letter_names[c - U'a'];
    if (c >= U'A' && c <= U'Z')
        return letter_names[c - U'A'];
    return std::nullopt;
}

std::optional<UrReading> ur_spell_code(std::u32string_view text)
{
    if (text.empty())
        return std::nullopt;
    // With rendering off the same checks run and the weight is still summed; only the words stay
    // empty.
    const bool words = ur_state().render;
    UrReading out{std::string(), 0};
    Segment previous = Segment::none;
    std::size_t segments = 0;
    const auto append = [&](std::string_view piece, bool space) {
        if (!words)
            return;
        if (space)
            out.words += " ";
        out.words += piece;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (c == U'-' || c == U'/') {
            // A separator needs a segment before it and something other than a separator after it:
            // "-A1", "A1-" and "A--1" all fail.
            if (previous == Segment::none || i + 1 >= text.size() || text[i + 1] == U'-' || text[i + 1] == U'/')
                return std::nullopt;
            append(c == U'-' ? "-" : "/", false);
            // Clearing the kind lets the next segment be of the same kind, as in "12-34", and
            // keeps a space from following the separator.
            previous = Segment::none;
            ++i;
            continue;
        }
        // After a symbol only a separator or the end of the text is accepted.
        if (previous == Segment::symbol)
            return std::nullopt;
        std::size_t end = i + 1;
        if (is_ascii_digit(c)) {
            if (previous == Segment::digits)
                return std::nullopt;
            while (end < text.size() && is_ascii_digit(text[end]))
                ++end;
            const std::string digits(text.begin() + i, text.begin() + end);
            const auto reading = ur_read_short_number(digits);
            if (!reading)
                return std::nullopt;
            append(reading->words, previous != Segment::none);
            out.weight += reading->weight;
            previous = Segment::digits;
        } else if (is_ascii_letter(c)) {
            // Latin and Arabic runs may not touch; a digit run or a separator has to part them.
            if (previous == Segment::arabic || previous == Segment::latin)
                return std::nullopt;
            while (end < text.size() && is_ascii_letter(text[end]))
                ++end;
            // For "A320" the letter's name goes in without a space, and the digit run then puts
            // one before its own words.
            for (std::size_t k = i; k < end; ++k)
                append(*ur_letter_name(text[k]), k > i || previous != Segment::none);
            previous = Segment::latin;
        } else if (is_arabic_letter(c)) {
            if (previous == Segment::latin || previous == Segment::arabic)
                return std::nullopt;
            while (end < text.size() && is_arabic_letter(text[end]))
                ++end;
            // One Arabic letter on its own fails the whole code.
            if (end - i < 2)
                return std::nullopt;
            std::string run;
            for (std::size_t k = i; k < end; ++k)
                append_utf8(run, text[k]);
            append(run, previous != Segment::none);
            previous = Segment::arabic;
        } else if (const auto word = symbol_word(c)) {
            if (previous != Segment::none)
                return std::nullopt;
            append(*word, false);
            previous = Segment::symbol;
        } else {
            return std::nullopt;
        }
        ++segments;
        i = end;
    }
    // "320" or "PIA" alone is a single segment and so not a code.
    if (segments < 2)
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::ur
