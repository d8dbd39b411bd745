#include "lang/tr/dotted_frames.h"

#include "lang/common/span_white.h"
#include "lang/common/word_before.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavro::normaliser::tr {
namespace {

using Chars = std::span<const char32_t>;

// Beginnings of the words after a date ("tarihinde", "günü").
constexpr auto date_stems = std::to_array<std::u32string_view>({U"tarih", U"gün"});

bool word_begins(Chars chars, std::size_t at, std::u32string_view stem)
{
    if (at + stem.size() > chars.size())
        return false;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (lowercase_of(chars[at + i]).value_or(chars[at + i]) != stem[i])
            return false;
    return true;
}

unsigned value_of(Chars chars, std::size_t start, std::size_t end)
{
    unsigned value = 0;
    for (std::size_t i = start; i < end; ++i)
        value = value * 10 + static_cast<unsigned>(chars[i] - U'0');
    return value;
}

// Whether a case suffix is written after an apostrophe at pos ("20.45'te").
bool suffix_at(Chars chars, std::size_t pos)
{
    return pos + 1 < chars.size() && (chars[pos] == U'\'' || chars[pos] == U'\u2019') && is_alphabetic(chars[pos + 1]);
}

// Whether the word "saat" stands one space before pos.
bool after_saat(Chars chars, std::size_t pos)
{
    static constexpr std::array<std::u32string_view, 1> saat{U"saat"};
    return word_one_space_before_is(chars, pos, saat);
}

// Whether a clock time may end at e: at a blank or the text's end, before
// a sentence's mark that ends it, or before a case suffix ("14.30'da").
bool clock_ends(Chars chars, std::size_t e)
{
    if (e >= chars.size() || is_span_white(chars[e]))
        return true;
    const char32_t c = chars[e];
    if (c == U'\'' || c == U'\u2019')
        return suffix_at(chars, e);
    const bool mark = c == U'.' || c == U',' || c == U';' || c == U'!' || c == U'?' || c == U')';
    return mark && (e + 1 >= chars.size() || is_span_white(chars[e + 1]));
}

// Whether a blank and a word of dates ("tarihinde", "günü") follow e.
bool date_word_after(Chars chars, std::size_t e)
{
    if (e + 1 >= chars.size() || chars[e] != U' ')
        return false;
    return std::any_of(date_stems.begin(), date_stems.end(),
                       [&](std::u32string_view stem) { return word_begins(chars, e + 1, stem); });
}

} // namespace

std::optional<CodePoints> tr_frame_dotted_dates_and_clocks(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    const auto put = [&](std::size_t upto) {
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(upto));
        copied = upto;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!is_ascii_digit(chars[i]) || (i > 0 && !is_span_white(chars[i - 1]) && chars[i - 1] != U'('))
            continue;
        std::size_t dot = i;
        while (dot < chars.size() && is_ascii_digit(chars[dot]))
            ++dot;
        std::size_t end = dot + 1;
        while (end < chars.size() && is_ascii_digit(chars[end]))
            ++end;
        const std::size_t first = dot - i;
        const std::size_t second = end - dot - 1;
        const bool more = end + 1 < chars.size() && (chars[end] == U'.' || chars[end] == U',') &&
                          is_ascii_digit(chars[end + 1]);
        if (dot >= chars.size() || chars[dot] != U'.' || second == 0 || first > 2 || more) {
            i = dot;
            continue;
        }
        const unsigned left = value_of(chars, i, dot);
        const unsigned right = value_of(chars, dot + 1, end);
        // "Maç 20.45'te": a case suffix says it is a clock time too.
        if (second == 2 && left <= 23 && right < 60 && (after_saat(chars, i) || suffix_at(chars, end)) &&
            clock_ends(chars, end)) {
            put(dot);
            out->push_back(U':');
            copied = dot + 1;
        } else if (second == 1 && left >= 1 && left <= 31 && right >= 1 && date_word_after(chars, end)) {
            put(dot + 1);
            out->push_back(U'0');
        }
        i = end;
    }
    if (out)
        put(chars.size());
    return out;
}

} // namespace tavro::normaliser::tr
