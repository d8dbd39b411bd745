#pragma once

#include "tavro_format/bytes.hpp"

#include <string>

namespace tavro::format {

// Lower-case hexadecimal SHA-256 of bytes.
std::string sha256Hex(const Bytes& bytes);
// Lower-case hexadecimal SHA-1, for formats of other programs that ask for it.
std::string sha1Hex(const Bytes& bytes);

}  // namespace tavro::format
