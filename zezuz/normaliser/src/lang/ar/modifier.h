#pragma once
// A reader wrapped so that a sign before its text ("~5", "± 0.5", "§§ 12",
// "© 2020") is read with it: the sign becomes a word token of its own before
// the reader's token, and such a reading is 1,000,000 cheaper than the
// reader's own.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

class ArModifierTagger final : public Tagger {
public:
    explicit ArModifierTagger(ArModule module) : module_(module) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    ArModule module_;
};

inline constexpr std::int64_t modifier_discount = 1'000'000;

} // namespace tavro::normaliser::ar
