#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The network's weights: an NPZ archive (a ZIP of stored, uncompressed
// entries) of NPY arrays of little-endian float32 in C order. The bytes
// are outside input: every size, offset and shape is checked against them
// and a malformed archive throws FormatException naming the entry.
namespace tavro::tinyvoca {

struct NpArray {
  std::vector<std::int64_t> shape;  // [] for a scalar
  std::vector<float> values;        // row-major, as many as the shape's product
};

// Array name (the entry name without ".npy") to array. The walk stops at
// the central directory.
std::map<std::string, NpArray> readNpz(std::span<const std::uint8_t> bytes);

// One NPY file; name is used in messages.
NpArray readNpy(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace tavro::tinyvoca
