#pragma once
// The plain-word fallback: every prefix of the word at a position, at
// weights far above every real reading.

#include "language.h"

namespace tavro::normaliser::vi {

// Never part of a plain word: digits, currency and other signs, U+00A0.
bool vi_is_symbol_char(char32_t c);
// Whitespace of the Vietnamese taggers: tab, line feed, carriage return, space.
inline bool vi_is_space(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
inline bool vi_is_word_char(char32_t c) { return !vi_is_space(c) && !vi_is_symbol_char(c); }

// Forgets what the word tagger keeps for the text being tagged.
void vi_word_begin_text();

class ViWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
