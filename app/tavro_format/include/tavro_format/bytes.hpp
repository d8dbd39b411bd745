#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::format {

// File content as stored: raw bytes. The text files of a project are UTF-8.
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text);
std::string stringOf(const Bytes& bytes);

}  // namespace tavro::format
