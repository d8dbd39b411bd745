#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One-dimensional float32 NumPy files: the speaker embeddings kept beside
// saved voices.
namespace tavro::voices {

std::vector<std::uint8_t> encodeNpyF32(std::span<const float> values);
// None unless the bytes are exactly a little-endian float32 vector file.
std::optional<std::vector<float>> decodeNpyF32(std::span<const std::uint8_t> bytes);

}  // namespace tavro::voices
