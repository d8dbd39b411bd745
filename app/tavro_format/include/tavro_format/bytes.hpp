#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::format {

// File content as stored: raw bytes. The text files of a project are UTF-8.
using Bytes = std::vector<std::uint8_t>;

// The largest file a project holds: far past any novel's text, yet small
// enough to read whole. Larger files are refused, never read into memory.
inline constexpr std::uint64_t maxProjectFileBytes = std::uint64_t{256} << 20;

Bytes bytesOf(std::string_view text);
std::string stringOf(const Bytes& bytes);

}  // namespace tavro::format
