#pragma once
// Fixed written forms with their spoken alternatives (abbreviations,
// symbols, unit keys), words of Latin letters spelled with Russian letter
// names, and the plain-word fallback.

#include "language.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::ru {

inline constexpr std::int64_t ru_first_alternative_weight = 1010000;
inline constexpr std::int64_t ru_later_alternative_weight = 1110000;
inline constexpr std::int64_t ru_plain_word_weight = 100000000;
inline constexpr std::int32_t ru_latin_letters_class = -1;

// Whitelist and Latin-letter candidates for spans starting at pos (rank:
// the alternative's index, or -1 for spelled letters).
void ru_propose_whitelist(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out);
// The largest alternative index of any written form.
std::int32_t ru_whitelist_max_alternative();
// The token text of a whitelist or Latin-letter candidate over span; empty
// when it has none.
std::string ru_whitelist_token_text(std::span<const char32_t> span, std::int32_t alternative);

// Plain words from pos to every word end before the next space.
void ru_propose_plain_words(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out);
std::string ru_plain_word_token_text(std::span<const char32_t> span);

} // namespace tavro::normaliser::ru
