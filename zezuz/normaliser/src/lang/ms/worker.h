#pragma once
// The Malay readings of one span, tried in a fixed order: each rank names
// one reading, so that rendering can run that reading alone again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ms {

namespace rank {
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t roman = 1000;
inline constexpr std::int32_t time = 2000;
inline constexpr std::int32_t date = 3000;
inline constexpr std::int32_t money = 4000;
inline constexpr std::int32_t money_range = 5000;
inline constexpr std::int32_t measure = 6000;
inline constexpr std::int32_t number = 7000;
inline constexpr std::int32_t fraction = 8000;
inline constexpr std::int32_t ordinal = 9000;
inline constexpr std::int32_t decimal = 10000;
inline constexpr std::int32_t telephone = 11000;
inline constexpr std::int32_t address = 12000;
inline constexpr std::int32_t serial = 13000;
inline constexpr std::int32_t plain_word = 14000;
} // namespace rank

inline constexpr std::int64_t ms_plain_word_weight = 100000000;

// What the characters of a span hold, folded in one at a time.
struct SpanFlags {
    bool digit = false;
    bool vulgar_fraction = false;
    bool superscript = false;
    bool whitespace = false;
    bool letter_like = false;
    bool word_like = false;
    bool time_like = false;
    bool unit_like = false;
    bool decimal_mark = false;

    void fold(char32_t c);
    static SpanFlags of(std::string_view text);
};

using EmitReading = std::function<void(std::int64_t weight, std::int32_t rank, std::string& text)>;

// Reports every reading of the span (only: the one rank rendering asks
// for). While proposing, a cheap enough reading stops the dearer ones.
void ms_tagger_worker(std::string_view span, const SpanFlags& flags, std::optional<std::int32_t> only,
                      const EmitReading& emit);

} // namespace tavro::normaliser::ms
