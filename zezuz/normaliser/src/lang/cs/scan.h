#pragma once
// The Czech tagger's work: the scan that proposes readings at every token
// boundary, and the token text of the candidates it proposed without one.

#include "language.h"
#include "lang/cs/tables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

// Longest tokens the scan grows: one that begins with a digit, sign or
// symbol, or that holds whitespace, stops after longest_spaced_token
// characters; a letter-led token without whitespace after
// longest_word_token. No reading is longer.
inline constexpr std::size_t longest_spaced_token = 64;
inline constexpr std::size_t longest_word_token = 256;

// A plain word's weight, which `render` also reads to know one.
inline constexpr std::int64_t plain_word_weight = 100'000'000;

void cs_propose_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out);
void cs_scan_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out,
                   bool top_level);

// Appends the name field of the words (and of their optional-one
// variants) with the weight of the cost.
void cs_push_words_candidate(std::vector<SpanCandidate>& out, std::size_t end, const std::string& words,
                             std::int32_t rank, double cost);

// The counted amounts of the text being tagged, kept per thread for render.
void cs_unit_cache_push(std::size_t start, std::size_t end, const CsCurrency* currency, const CsUnit* unit,
                        std::uint32_t count);
void cs_unit_cache_clear();
// A measure or percentage after a preposition of the genitive, in the
// genitive ("do 50 km/h" is "do padesáti kilometrů za hodinu", "kolem 20
// °C" "kolem dvaceti stupňů Celsia"), or none.
std::optional<std::string> cs_genitive_amount(std::span<const char32_t> chars, std::size_t start, std::string_view token);
void cs_span_token_text(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);

} // namespace tavro::normaliser::cs
