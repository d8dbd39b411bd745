#pragma once
// Electronic forms: codes ("AB-123"), versions ("v2.1"), dotted digit
// groups in the manner of an address ("10.0.0.1"), web addresses behind
// "http://", "https://" or "www.", domains with a known ending (".vn"),
// and e-mail addresses. Digit groups are spelled as cardinals; addresses
// are passed on as written for the verbaliser to spell.

#include "lang/common/reading_sink.h"
#include "language.h"

#include <span>

namespace tavro::normaliser::vi {

// The base weight of the electronic readings, above the other taggers'.
inline constexpr std::int64_t vi_electronic_base = 1'110'000;

// Every electronic reading that begins at start, with its fields (no
// frame) and its weight relative to vi_electronic_base.
void vi_electronic_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);
// Empties what the scan keeps of the text it reads, for a new text.
void vi_electronic_begin_text();

class ViElectronicTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
