#pragma once
// One routine per reader serves both operations: it reports every reading
// at a position to a ReadingSink, which collects bare spans when proposing
// and builds the text of the chosen one when rendering.

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::es {

using Chars = std::span<const char32_t>;

template <class Scan>
void es_propose_with(Scan&& scan, Chars chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    ReadingSink sink = ReadingSink::collect(out);
    scan(chars, pos, sink);
}

template <class Scan>
void es_render_with(Scan&& scan, Chars chars, std::size_t start, SpanCandidate& candidate)
{
    render_by_rerun(candidate, [&](ReadingSink& sink) { scan(chars, start, sink); });
}

inline bool es_is_digit(char32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace tavro::normaliser::es
