#pragma once
// Numbers with a decimal separator ("1.5", "١٫٥", "12,5 مليون"): the whole
// part as a cardinal, the fraction as tenths to ten-thousandths, and an
// optional quantity word after the number.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

void ar_decimal_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                        std::vector<SpanCandidate>& out);
void ar_decimal_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule decimal_module{ar_decimal_propose, ar_decimal_render};

// Optional negative, integer_part, fractional_part, optional quantity.
std::optional<std::string> ar_decimal_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
