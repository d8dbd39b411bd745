#pragma once
// Rows that several languages list alike, kept once: the chemical symbols
// and the file name endings their electronic-address readers know. Each is
// a table file in tables/shared/, read once on first use.

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// In file order.
const std::vector<std::string>& chemical_symbols();
bool is_chemical_symbol(std::string_view text);

const std::vector<std::string>& file_extensions();
bool is_file_extension(std::string_view text);

} // namespace tavro::normaliser
