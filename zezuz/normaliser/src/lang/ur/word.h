#pragma once
// Whole words: fixed abbreviations and signs ("Dr.", "ﷺ") and dotted
// capitals ("U.S.A.", "U. S. A."), and the plain name that lets any other
// word through as written.

#include "lang/common/reading_sink.h"
#include "lang/common/span_matcher.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ur {

inline constexpr std::int64_t ur_word_weight = 1'010'000;

// Reports the reading of the whole text, a span that ends at end.
void ur_word_tagger(std::string_view text, std::size_t end, ReadingSink& sink);
// Whether an abbreviation or sign of the table starts with c.
bool ur_abbreviation_starts_with(char32_t c);
// Running counts over a text, so that any span's counts are a difference.
struct UrTextCounts {
    std::vector<std::uint32_t> arabic_before;    // Arabic-script letters before each position
    std::vector<std::uint32_t> forbidden_before; // characters no plain name may hold
    std::vector<std::uint32_t> word_end;         // the next whitespace at or after each position
    void clear();
    void count(std::span<const char32_t> chars);
};

// The weight of passing the token chars[start, end) through as written,
// cheaper the more Arabic-script letters it holds; none when no core of it
// (the token without an opening or closing mark) may stand alone.
std::optional<std::int64_t> ur_plain_name_weight(const CharSet& punctuation, const UrTextCounts& counts,
                                                 std::span<const char32_t> chars, std::size_t start,
                                                 std::size_t end);

} // namespace tavro::normaliser::ur
