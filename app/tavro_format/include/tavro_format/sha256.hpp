#pragma once

#include "tavro_format/bytes.hpp"

#include <string>

namespace tavro::format {

// Lower-case hexadecimal SHA-256 of bytes.
std::string sha256Hex(const Bytes& bytes);

}  // namespace tavro::format
