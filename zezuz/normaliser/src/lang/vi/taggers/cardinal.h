#pragma once
// Whole numbers in digits, with an optional "-": a plain run of up to 21
// digits, or "." groups of three (1.234.567), each prefix that has a
// reading proposed. The token builders also serve the readers of powers and
// ranges.

#include "lang/common/reading_sink.h"
#include "lang/vi/graph_utils.h"
#include "language.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// Every cardinal reading that begins at start, with its whole token text
// and its weight relative to the tagger's base: the grouped ends first,
// then the plain ones. An end tells the two apart (only a grouped span
// holds "."), so each end has one reading.
void vi_cardinal_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

class ViCardinalTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const ViCardinalTagger& vi_cardinal_tagger();

// Appends `cardinal { [negative: "true" ]integer: "words" }` with the
// cardinal reading of digits; when the result is invalid the text written
// is not a whole token and the caller drops it.
ViReading vi_cardinal_token(std::string_view digits, bool negative, std::string& out);
// The same with the grouped reading.
ViReading vi_cardinal_token_alt(std::string_view digits, bool negative, std::string& out);

} // namespace tavro::normaliser::vi
