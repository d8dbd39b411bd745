#pragma once

#include <string>
#include <string_view>

namespace tavro::scriv {

// Unicode default case mapping of the whole text; bytes that are not valid
// UTF-8 (possible in file names) are mapped as ASCII only.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

}  // namespace tavro::scriv
