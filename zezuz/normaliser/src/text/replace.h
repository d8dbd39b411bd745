#pragma once
// Replacing every occurrence of a string in a text.

#include <string>
#include <string_view>

namespace tavro::normaliser {

// Every occurrence of from, left to right and never overlapping, becomes to;
// what to brings in is not searched again. An empty from changes nothing.
void replace_all(std::string& text, std::string_view from, std::string_view to);

} // namespace tavro::normaliser
