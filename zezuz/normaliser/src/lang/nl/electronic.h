#pragma once
// Dutch e-mail and web addresses and host names: letters as written, each
// digit by its word, symbols and known endings in words ("punt n l").

#include "lang/nl/reading.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nl {

// Appends every spoken form of text from position on, each after current
// (a working text the function extends and restores). The forms of one
// text stop at most_combined_readings: each place where two rows apply
// would double them.
void nl_electronic_spoken_forms(std::string_view text, std::size_t position, std::string& current,
                                std::vector<std::string>& out);
Readings nl_electronic_readings(std::string_view text);

} // namespace tavro::normaliser::nl
