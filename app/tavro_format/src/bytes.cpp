#include "tavro_format/bytes.hpp"

namespace tavro::format {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string stringOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace tavro::format
