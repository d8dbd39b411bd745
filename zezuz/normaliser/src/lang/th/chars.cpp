/*
 * Sorts characters into classes and decides from them whether a position opens a written form. The
 * classes build on one another: is_th_break includes is_th_punct, and starts_span_scan includes
 * is_th_break. A sign added to the punctuation therefore also ends plain runs and starts scans.
 */
#include "lang/th/chars.h"

#include "lang/common/span_white.h"
#include "lang/th/number_words.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::th {
namespace {

// The start words of a scan, by their first character.
constexpr std::array<std::u32string_view, 12> start_words{
    U"ค.ศ.", U"คริสต์ศักราช", U"ดร.", U"ที่", U"บทที่", U"พ.ศ.", U"พุทธศักราช",
    U"ภาคที่", U"รัชกาลที่", U"วันที่", U"ศตวรรษที่", U"เล่มที่"};
constexpr std::u32string_view scan_signs = U"£¥±¼½¾֏৳฿₦₩₪₫€₱₴₹₺₽";

} // namespace

bool is_th_punct(char32_t c)
{
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~') ||
           c == 0x0E2F || c == 0x0E46 || c == 0x0E4F || c == 0x0E5A || c == 0x0E5B;
}

bool is_th_break(char32_t c)
{
    return is_th_digit(c) || is_span_white(c) || c == '"' || c == 0xA7 || c == 0xA9 || c == 0xAE || c == 0x2122 ||
           is_th_punct(c);
}

bool is_minus(char32_t c)
{
    return c == '-' || c == 0x2212;
}

// U+2212 is a minus but not a dash; the ASCII hyphen is both.
bool is_dash(char32_t c)
{
    return c == '-' || c == '~' || c == 0x2013 || c == 0x2014 || c == 0x301C || c == 0xFF5E;
}

// pos must lie inside chars. Whitespace is refused first, because the ASCII and break tests below
// would otherwise accept it.
bool starts_span_scan(std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    if (is_span_white(c))
        return false;
    if (c < 0x80 || is_th_break(c) || scan_signs.find(c) != std::u32string_view::npos || (c >= 0x2150 && c <= 0x215E))
        return true;
    // Comparing the first character spares the full holds_at comparison for words that can't
    // match.
    for (const std::u32string_view word : start_words)
        if (word.front() == c && holds_at(chars, pos, word))
            return true;
    return false;
}

} // namespace tavro::normaliser::th
