#pragma once
// A language's tagger that hands every call to a tagger object it shares
// with others (a group that tests and other languages reach through its
// accessor), so that the language object does not own that tagger.

#include "language.h"

namespace tavro::normaliser {

// shared: the accessor of the tagger every call goes to.
template <auto shared>
class ForwardingTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        shared().propose(chars, pos, out);
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        shared().render(chars, start, candidate);
    }
};

} // namespace tavro::normaliser
