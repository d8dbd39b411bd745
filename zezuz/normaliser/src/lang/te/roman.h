#pragma once
// What the span proposer and the verbaliser use of the Roman numeral reader.

#include <array>
#include <optional>
#include <string_view>

namespace tavro::normaliser::te {

// The seventeen words that make a Roman numeral next to them read as one.
extern const std::array<std::string_view, 17> te_roman_context_words;
// The cardinal words of a numeral I..XCIX, or none.
std::optional<std::string_view> te_roman_cardinal_lookup(std::string_view numeral);

} // namespace tavro::normaliser::te
