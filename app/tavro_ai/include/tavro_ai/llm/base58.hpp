#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavro::ai {

// Base58 with the Bitcoin alphabet; each leading zero byte becomes one "1".
std::string base58Encode(std::span<const std::uint8_t> bytes);

}  // namespace tavro::ai
