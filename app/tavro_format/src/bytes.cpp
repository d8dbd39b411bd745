#include "tavro_format/bytes.hpp"

namespace tavro::format {

// Through pointers of the bytes' own type, so that the copy is one block move.
Bytes bytesOf(std::string_view text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return Bytes(data, data + text.size());
}

std::string stringOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace tavro::format
