#include "lang/common/roman_context.h"

#include "lang/common/char_scan.h"
#include "lang/common/numbers.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

namespace tavro::normaliser {
namespace {

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
};

bool capital(char32_t c)
{
    return is_alphabetic(c) && lowercase_of(c).value_or(c) != c;
}

bool roman_blank(char32_t c)
{
    return c == U' ' || c == U'\u00A0';
}

// The word right before pos (after one space), or an empty span.
Span word_before(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos < 2 || !roman_blank(chars[pos - 1]))
        return {};
    std::size_t start = pos - 1;
    // "D. Pedro", "Sr." keep their full stop; the word is before it.
    while (start > 0 && is_alphabetic(chars[start - 1]))
        --start;
    return {start, pos - 1};
}

Span word_after(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size() || !roman_blank(chars[pos]))
        return {};
    std::size_t end = pos + 1;
    while (end < chars.size() && is_alphabetic(chars[end]))
        ++end;
    return {pos + 1, end};
}

bool is_word(std::span<const char32_t> chars, Span word, std::span<const std::u32string_view> list)
{
    const std::size_t length = word.end - word.start;
    for (std::u32string_view entry : list) {
        if (entry.size() != length)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = lowercase_of(chars[word.start + i]).value_or(chars[word.start + i]) == entry[i];
        if (same)
            return true;
    }
    return false;
}

// Whether one of marks begins at pos.
bool begins_mark(std::span<const char32_t> chars, std::size_t pos, std::span<const std::u32string_view> marks)
{
    for (std::u32string_view mark : marks)
        if (!mark.empty() && mark.size() <= chars.size() - pos &&
            std::u32string_view(chars.data() + pos, mark.size()) == mark)
            return true;
    return false;
}

// Whether the text ends at pos or a mark or "'s" follows there (the
// sentence's last mark parted by a space as sentences are prepared).
bool before_mark(std::span<const char32_t> chars, std::size_t pos)
{
    constexpr std::u32string_view marks = U".,;:!?)'\u2019";
    if (pos + 2 == chars.size() && chars[pos] == U' ')
        ++pos;
    return pos == chars.size() || marks.find(chars[pos]) != std::u32string_view::npos;
}

} // namespace

std::optional<CodePoints> rewrite_roman_numerals(std::span<const char32_t> chars, const RomanContexts& contexts)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // Numerals are read in capitals only: the search jumps from one capital
    // I, V, X, L, C, D or M to the next.
    const auto capital_numeral_letter = [](char32_t c) {
        return (c == U'I') | (c == U'V') | (c == U'X') | (c == U'L') | (c == U'C') | (c == U'D') | (c == U'M');
    };
    for (std::size_t i = next_char_of(chars, 0, capital_numeral_letter); i < chars.size();
         i = next_char_of(chars, i + 1, capital_numeral_letter)) {
        // Inside a word: a letter before, an ASCII one asked first as most
        // characters follow one.
        if (i > 0 && (is_ascii_letter(chars[i - 1]) || is_alphabetic(chars[i - 1])))
            continue;
        // Capitals run into a letter that begins no mark ("Der", "Mit",
        // "Viele"): a word, not a numeral, found without reading one.
        std::size_t run = i + 1;
        while (run < chars.size() && capital_numeral_letter(chars[run]))
            ++run;
        if (run < chars.size() && is_alphabetic(chars[run]) && !begins_mark(chars, run, contexts.suffixes)) {
            while (i + 1 < chars.size() && is_alphabetic(chars[i + 1]))
                ++i;
            continue;
        }
        const std::optional<RomanNumeral> numeral = read_roman(chars, i);
        if (!numeral) {
            while (i + 1 < chars.size() && is_alphabetic(chars[i + 1]))
                ++i;
            continue;
        }
        std::size_t end = numeral->end;
        std::u32string_view suffix;
        for (std::u32string_view mark : contexts.suffixes)
            if (mark.size() > suffix.size() && end + mark.size() <= chars.size() &&
                std::u32string_view(chars.data() + end, mark.size()) == mark &&
                (end + mark.size() == chars.size() || !is_alphabetic(chars[end + mark.size()])))
                suffix = mark;
        if (suffix.empty() && end < chars.size() && is_alphabetic(chars[end])) {
            i = end;
            continue;
        }
        // "M. Dupont": one letter and a full stop before more is an
        // abbreviation; the text's last stop ends its sentence.
        if (suffix.empty() && end == i + 1 && end + 1 < chars.size() && chars[end] == U'.')
            continue;
        const std::size_t after = end + suffix.size();
        const Span before = word_before(chars, i);
        std::string text;
        if (is_word(chars, word_after(chars, after), contexts.century_after) ||
            is_word(chars, before, contexts.century_before))
            text = contexts.century(numeral->value, suffix);
        else if (contexts.counted && is_word(chars, before, contexts.counted_before))
            text = contexts.counted(numeral->value);
        else if (before.end > before.start && capital(chars[before.start]) &&
                 !is_word(chars, before, contexts.not_rulers) && contexts.ruler &&
                 (contexts.rulers.empty() || is_word(chars, before, contexts.rulers)) &&
                 !(contexts.lone_one_before_mark && after == i + 1 && !before_mark(chars, after)))
            text = contexts.ruler(numeral->value, suffix);
        if (text.empty()) {
            i = end;
            continue;
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i));
        const CodePoints written = to_code_points(text);
        out->insert(out->end(), written.begin(), written.end());
        copied = after;
        i = after - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser
