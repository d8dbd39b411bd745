#pragma once

#include <string>
#include <string_view>

// Upper and lower case by the full Unicode case mappings, so one character
// may become several ("ß" upper-cases to "SS").
namespace tavro::platform {

std::u16string toUpperCase(std::u16string_view text);
std::u16string toLowerCase(std::u16string_view text);

// One character folded by its simple case mappings, so that two characters
// that differ only in case fold alike ("K", "k" and the Kelvin sign).
char32_t foldCase(char32_t c);

}  // namespace tavro::platform
