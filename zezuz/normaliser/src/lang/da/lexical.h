#pragma once
// Danish readings of words: abbreviations, numbers after "nr." or "§",
// letter-and-digit codes, versions, and Roman numerals after a regent's
// name, a section word or as a century.

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

std::vector<std::string> da_lexical_readings(std::string_view text);
std::vector<std::string> da_roman_readings(std::string_view text);

} // namespace tavro::normaliser::da
