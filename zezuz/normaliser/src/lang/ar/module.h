#pragma once
// One Arabic reader as the tagger list holds it: a propose operation that
// appends bare readings starting at a position (reading word edges with the
// given punctuation) and a render operation that writes the token text of
// one of them.

#include "lang/common/span_matcher.h"
#include "language.h"
#include "tag/token_text.h"

#include <span>
#include <vector>

namespace tavro::normaliser::ar {

struct ArModule {
    void (*propose)(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                    std::vector<SpanCandidate>& out);
    void (*render)(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
};

// Whether the fields from index on are only preserve_order flags and
// field_order fields of one character, as a token's order leaves them.
bool only_order_fields_from(const FieldList& fields, std::size_t index);

} // namespace tavro::normaliser::ar
