#pragma once

#include <cstdint>
#include <span>
#include <string>

// Bytes of a package's small text files (binder, lock, synopsis, index) to
// UTF-8 text, by the encoding they declare or imply.
namespace tavro::scriv {

struct DecodedText {
  std::string text;
  // Set when bytes taken for UTF-8 were not valid and were read as ISO 8859-1.
  bool usedLatin1Fallback = false;
};

// Never fails.
DecodedText decodeText(std::span<const std::uint8_t> bytes);

// UTF-8 with invalid bytes replaced by U+FFFD and a leading byte-order mark
// dropped; for the package's settings files.
std::string decodeUtf8Lossy(std::span<const std::uint8_t> bytes);

}  // namespace tavro::scriv
