#pragma once
// The 43 languages the normaliser serves, by two-letter code.

#include "language.h"

#include <array>
#include <optional>
#include <string_view>

namespace tavro::normaliser {

constexpr std::size_t language_slot_count = 43;

// The codes in slot order: en de es fr it pt ja zh ko nl pl tr uk cs da fi el
// nb ro sk bg he th tl ms ka ta gu kn ml pa or ru sv hu ar vi id hi bn te mr ur.
const std::array<std::string_view, language_slot_count>& language_codes();

// The slot of a code: exactly two bytes, compared byte for byte.
std::optional<std::size_t> language_slot(std::string_view code);

// The language's object, built on first use and shared; none for a code that
// is not one of the 43.
const Language* language_for_code(std::string_view code);

} // namespace tavro::normaliser
