#pragma once
// Small scanning steps the Chinese readers share: digit runs, literal
// matches and the magnitude words that may follow a number.

#include "lang/common/word_start.h"
#include "text/ascii_chars.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser::zh {

using ZhText = std::span<const char32_t>;

// The first position at or after pos that holds no ASCII digit.
inline std::size_t zh_digit_run_end(ZhText text, std::size_t pos)
{
    while (pos < text.size() && is_ascii_digit(text[pos]))
        ++pos;
    return pos;
}

// The runs the readers keep for the text being read; the tagger empties
// them at each text's first position.
struct ZhHyphenRunEnd : KeptRun {};

// The first position at or after pos that holds no '-', or the text's end.
// Kept, so that the starts inside one long run of dashes find its end at
// once, where each walked to it.
inline std::size_t zh_hyphen_run_end(ZhText text, std::size_t pos)
{
    return kept_run_end<ZhHyphenRunEnd>(text, pos, [&](std::size_t at) { return text[at] == U'-'; });
}

// The run of digits and points a percentage with decimals reads, found
// once for every start inside it.
struct ZhPercentRunEnd : KeptRun {};

inline bool zh_at(ZhText text, std::size_t pos, char32_t c) { return pos < text.size() && text[pos] == c; }

// Whether the text continues with word at pos.
inline bool zh_starts_with(ZhText text, std::size_t pos, std::u32string_view word)
{
    if (pos > text.size() || text.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (text[pos + i] != word[i])
            return false;
    return true;
}

// The ends a number starting at pos may have: a leading 0 stands alone,
// otherwise 1 to 12 digits. Empty when no digit is at pos.
struct ZhNumberEnds {
    std::size_t first = 0;
    std::size_t last = 0; // inclusive; first > last: none
    bool empty() const { return first > last; }
};

inline ZhNumberEnds zh_number_ends(ZhText text, std::size_t pos)
{
    std::size_t run = pos;
    while (run < text.size() && run < pos + 12 && is_ascii_digit(text[run]))
        ++run;
    if (run == pos)
        return {1, 0};
    if (text[pos] == U'0')
        return {pos + 1, pos + 1};
    return {pos + 1, run < pos + 12 ? run : pos + 12};
}

// Whether the whole digit run at pos may be one amount: a leading 0 only
// alone, at most 12 digits.
inline bool zh_whole_run_is_number(ZhText text, std::size_t pos, std::size_t run_end)
{
    const std::size_t n = run_end - pos;
    return n >= 1 && n <= 12 && (text[pos] != U'0' || n == 1);
}

// Decimal numbers read one after another as one (12.53.75): a longer row
// reads no differently, and each more would read the whole row again from
// every one of its positions.
inline constexpr std::size_t zh_most_chained_decimals = 4;

inline bool zh_is_han(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// The characters after a digit run that may go on to a date, a fraction or
// a time.
inline constexpr std::u32string_view zh_date_after_digits = U"·号年日號月-./ABCabc";
inline constexpr std::u32string_view zh_fraction_after_digits = U"%./又分";
inline constexpr std::u32string_view zh_time_after_digits = U":：个個分刻小差点秒點";

// The characters magnitude words begin with.
inline constexpr std::u32string_view zh_magnitude_chars = U"十千拾萬百万亿仟佰億";

inline bool zh_is_magnitude_char(char32_t c) { return zh_magnitude_chars.find(c) != std::u32string_view::npos; }

// The magnitude words after a number, in the order they are tried.
inline constexpr std::array<std::u32string_view, 29> zh_magnitude_words{
    U"万",   U"十万", U"百万", U"千万", U"亿",   U"十亿", U"百亿", U"千亿", U"萬",   U"十萬",
    U"百萬", U"千萬", U"億",   U"十億", U"百億", U"千億", U"拾萬", U"佰萬", U"仟萬", U"拾億",
    U"佰億", U"仟億", U"拾万", U"佰万", U"仟万", U"仟亿", U"佰亿", U"万亿", U"萬億"};

// Calls f(word) for every magnitude word the text continues with at pos.
template <class F>
void zh_each_magnitude_word(ZhText text, std::size_t pos, F&& f)
{
    if (pos >= text.size() || !zh_is_magnitude_char(text[pos]))
        return;
    for (std::u32string_view word : zh_magnitude_words)
        if (zh_starts_with(text, pos, word))
            f(word);
}

} // namespace tavro::normaliser::zh
