#pragma once
// A letter base, a caret and an exponent ("x^2", "ab^-3", "x^1.000") read as
// "<base> mũ <number>", with "bình phương" and "lập phương" for 2 and 3.

#include "language.h"

namespace tavro::normaliser::vi {

// One to four ASCII letters at pos directly followed by "^".
bool vi_has_power_head(std::span<const char32_t> chars, std::size_t pos);

class ViPowerTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

} // namespace tavro::normaliser::vi
