#pragma once

// What a tagger proposes at one position of a text, asked alone or at
// every start before it as the lattice walks the text.

#include "language.h"
#include "text/utf8.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tavro::normaliser::testing {

inline std::vector<SpanCandidate> proposed_at(const Tagger& tagger, std::span<const char32_t> chars,
                                              std::size_t pos = 0)
{
    std::vector<SpanCandidate> out;
    tagger.propose(chars, pos, out);
    return out;
}

inline std::vector<SpanCandidate> proposed_at(const Tagger& tagger, std::string_view text, std::size_t pos = 0)
{
    return proposed_at(tagger, to_code_points(text), pos);
}

// Asked at every start from the first on, so that what the tagger keeps of
// a text between starts is what it keeps in a walk.
inline std::vector<SpanCandidate> proposed_in_walk(const Tagger& tagger, std::span<const char32_t> chars,
                                                   std::size_t pos)
{
    std::vector<SpanCandidate> out;
    for (std::size_t p = 0; p <= pos; ++p) {
        out.clear();
        tagger.propose(chars, p, out);
    }
    return out;
}

} // namespace tavro::normaliser::testing
