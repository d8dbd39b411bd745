#pragma once
// Telephone numbers spelled digit by digit, ", " between groups: national
// numbers led by "0", "+" and a country code, and "(" an area code ")".

#include "language.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// The digit words of ASCII digits, apart by single spaces.
std::string vi_spell_digits(std::u32string_view digits);

class ViTelephoneTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

} // namespace tavro::normaliser::vi
