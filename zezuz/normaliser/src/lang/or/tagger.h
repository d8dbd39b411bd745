#pragma once
// The Odia tagger: from each start after a boundary it grows a span one
// character at a time and, at every end before a boundary, reports every
// reading of the span. It runs over a space only while the words after it
// may still be known words.

#include "lang/common/reading_sink.h"
#include "lang/or/graph_utils.h"
#include "language.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tavro::normaliser::odia {

// The words a span may run over a space into, and their proper prefixes.
struct OdiaKnownWords {
    using Set = std::unordered_set<std::string, OrTextHash, std::equal_to<>>;
    Set words;
    Set prefixes;
};
const OdiaKnownWords& or_known_words();

// Reports the readings of every span from start; with a wanted end, only
// those of the span that ends there.
void or_scan(std::span<const char32_t> chars, std::size_t start, ReadingSink& sink,
             std::optional<std::size_t> wanted_end);

class OdiaTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::odia
