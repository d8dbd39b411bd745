#pragma once
// A number followed by a unit ("5 km", "1.000 km", "12,5 kWh", "80 km/h",
// "½ kg", "-3 °C"), read as `measure { … }` tokens whose number and units
// are already words. Units come whole from the extra units, or as an SI
// prefix and a base unit, optionally with "/" and a second unit.

#include "lang/common/reading_sink.h"
#include "language.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// The spoken units of one measure, borrowed from the unit tables.
struct UnitPhrase {
    std::string_view word;
    std::optional<std::string_view> prefix;
    std::optional<std::string_view> per_word;
    std::optional<std::string_view> per_prefix;
};

// "ki lô mét", "ki lô mét  trên  giờ": two spaces on each side of "trên".
void vi_fmt_unit_phrase(const UnitPhrase& phrase, std::string& out);

// Whether a slice of text is a written fraction: "½", "12½", "1 ½",
// "1.234½", "1/2", "1 1/2".
bool vi_is_fraction_text(std::span<const char32_t> slice);

// Every measure that begins at start (an optional "-" included), with its
// whole token text and its weight relative to the tagger's base. The range
// reader reads one side of a range with it.
void vi_measure_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

class ViMeasureTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
