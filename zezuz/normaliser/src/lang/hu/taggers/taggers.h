#pragma once
// The fifteen Hungarian readers the tagger runs at a word start, in their
// fixed order (the order gives each its band of ranks), and the weights
// their readings start from.

#include "lang/common/reading_sink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavro::normaliser::hu {

// Reports every reading that starts at pos: bare spans while collecting,
// the text of the one asked for while rendering.
using SubTagger = void (*)(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);

enum class SubTaggerIndex : std::size_t {
    whitelist, composite, roman, measure, time, fraction, cardinal, date,
    ordinal, decimal, money, telephone, electronic, serial, word,
};
inline constexpr std::size_t sub_tagger_count = 15;

inline constexpr std::int64_t whitelist_weight = 1010000;
inline constexpr std::int64_t composite_weight = 1050000;
inline constexpr std::int64_t roman_weight = 1060000;
inline constexpr std::int64_t measure_weight = 1080000;
inline constexpr std::int64_t time_weight = 1090000;
inline constexpr std::int64_t fraction_weight = 1090000;
inline constexpr std::int64_t number_weight = 1100000;
inline constexpr std::int64_t minor_after_amount_weight = 1099900;
inline constexpr std::int64_t word_weight = 200000000;

// The words after a range that join its two ends with "és" ("8 és 16 óra
// között").
inline constexpr std::array<std::u32string_view, 3> between_words = {U"között", U"közötti", U"közé"};

void whitelist_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void composite_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void roman_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void measure_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void time_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void fraction_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void cardinal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void date_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void ordinal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void decimal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void money_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void telephone_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void electronic_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void serial_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
void word_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);

} // namespace tavro::normaliser::hu
