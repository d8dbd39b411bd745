#pragma once
// Roman numerals read only where the text says what they count: after a
// noun ("глава IV"), a ruler's name ("Пётр I"), before a century word
// ("XX век", "XIX–XX вв.") or after "§". The proposer offers exactly the
// spans the token writer reads.

#include "language.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ru {

inline constexpr std::int64_t ru_roman_weight = 1005000;

// The value of a canonical numeral of 1 to 100 in capitals; none otherwise.
std::optional<unsigned> ru_roman_value(std::string_view text);
// Roman spans starting at start (rank 0; the tagger adds its class code).
void ru_roman_propose(std::span<const char32_t> chars, std::size_t start, std::vector<SpanCandidate>& out);
// The spoken phrase of a chosen Roman span as a name token; empty when the
// span matches no pattern. before: the word one space before the span,
// whose case an abbreviated century takes ("в XIX в." is "в девятнадцатом
// веке"), or empty.
std::string ru_roman_token_text(std::string_view span, std::u32string_view before = {});

} // namespace tavro::normaliser::ru
