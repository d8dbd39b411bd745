#pragma once
// Where a language's checks find their tables.

#include <string>

namespace tavro::normaliser::harness {

// The language's data folder, test/lang/<code>.
std::string data_path(const std::string& file);

} // namespace tavro::normaliser::harness
