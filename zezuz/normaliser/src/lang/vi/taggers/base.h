#pragma once
// What the Vietnamese taggers of this folder share: the base weight, the
// character classes and the small look-aheads their gates and readers make.

#include <cstdint>
#include <span>
#include <string_view>

namespace tavro::normaliser::vi {

inline constexpr std::int64_t vi_base_weight = 1'100'000;

inline bool vi_is_digit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool vi_is_ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the text at pos begins with the characters of word (UTF-8).
bool vi_text_has(std::span<const char32_t> chars, std::size_t pos, std::u32string_view word);

// "thứ " at pos, with at least one character after it.
bool vi_has_ordinal_head(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::vi
