#pragma once
// Greek number readers: cardinals with signs, ranges and lists; grouped
// integers, decimals and scaled numbers; ordinals with a case ending; the
// ratio of two numbers. Each decides alike in both words modes.

#include "lang/common/one_space.h"
#include "lang/el/words_mode.h"
#include "text/ascii_chars.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::el {

// A leading "~", "±" or minus sign (one more minus after the first two)
// and its spoken prefix; none when the text starts with none of them.
struct SignPrefix {
    std::string_view spoken; // with its trailing space
    std::string_view rest;
};
std::optional<SignPrefix> el_sign_prefix(std::string_view text);

// The first of the separators in the text (in their order) that occurs
// neither at the very start nor at the very end of it, at its first place;
// with inner false, the first that occurs anywhere.
struct Split {
    std::string_view left;
    std::string_view right;
};
std::optional<Split> el_range_split(std::string_view text, bool inner);

Words el_recognize_cardinal(std::string_view span);
Words el_grouped_number_words(std::string_view text);
Words el_plain_decimal_words(std::string_view text);
Words el_decimal_words(std::string_view text);
Words el_recognize_approx_decimal(std::string_view span);
Words el_recognize_ordinal_suffix(std::string_view span);
// "3:2", "3 προς 2": the separators tried in the order given.
Words el_ratio_split_words(std::string_view span, bool spoken_separator_first);
// The text split at the first place of the separator, both sides read by
// the reader and joined by the middle words ("τρία προς δύο"); none when
// the separator is absent or a side is refused.
Words el_pair_words(std::string_view text, std::string_view separator, Words (*read)(std::string_view),
                    std::string_view middle);
// el_number_words, else el_grouped_number_words.
Words el_integer_words(std::string_view text);

// Text helpers of the readers.
// The texts with one space between each two.
inline std::string joined(std::string_view a, std::string_view b) { return std::string(a).append(" ").append(b); }
inline std::string joined(std::string_view a, std::string_view b, std::string_view c)
{
    return joined(a, b).append(" ").append(c);
}

// The sign the sentence's preparation puts between the two numbers of a
// score ("νίκησε 2-1" is "νίκησε δύο-ένα"), where a dash would join a range.
inline constexpr char32_t score_mark = U'\u2010';
inline constexpr std::string_view score_mark_utf8 = "\u2010";

// The dashes that join the two ends of a range, spaced ones first.
inline constexpr std::array<std::string_view, 6> range_separators{" - ", " – ", " — ", "-", "–", "—"};

} // namespace tavro::normaliser::el
