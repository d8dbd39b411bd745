#pragma once
// Dates in digits, alone or with "ngày", "tháng", "năm" and "năm thứ";
// decades ("1990s", "'90s"); numbers with an era ("200 TCN"). Field values
// are already words: days and months from their tables (the day "4" is
// "bốn", the month "tư"), years as cardinals, eras as spoken.
// The fixed words are compared exactly, in precomposed form: "ngày"
// written with a combining accent is not read (the application sends NFC).

#include "lang/common/reading_sink.h"
#include "language.h"

#include <optional>
#include <span>
#include <string_view>

namespace tavro::normaliser::vi {

// Every date reading that begins at start, with its fields (no frame) and
// its weight relative to the tagger's base. The range reader reads one
// side of a range with it.
void vi_date_tagger(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

// The spoken era of one to three characters, or none: a key as written,
// or in one case throughout ("tcn", "BCE"), "CN" only as written.
std::optional<std::string_view> vi_era_lookup(std::string_view word);

class ViDateTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
