/*
 * Writes and reads one-dimensional arrays of little-endian 32-bit floats in NumPy's .npy format.
 * The encoder builds a version 1 header and appends the values. The decoder accepts versions 1 to
 * 3, checks the header text by searching it, and returns nullopt for input it does not take, so
 * callers need no exception handling for malformed data.
 */
#include "tavro_voices/npy_file.hpp"

#include "byte_io.hpp"

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::voices {

namespace {

float floatAt(std::span<const std::uint8_t> data, std::size_t at) {
  return std::bit_cast<float>(bytes::u32le(data, at));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The digits of the first one-dimensional "'shape': (N,)" in the header,
// read in one pass: a pattern matcher recurses once per character, so a
// long run in a header from outside would overflow the stack.
std::optional<std::string> shapeDigits(const std::string& header) {
  constexpr std::string_view key = "'shape':";
  for (std::size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1)) {
    std::size_t i = at + key.size();
    while (i < header.size() && isSpace(header[i])) ++i;
    // A match that does not fit sends the search on to the next "'shape':". "(12,)" and "(12)"
    // both give "12", while "(2, 3)" fails at the space after the comma.
    if (i >= header.size() || header[i] != '(') continue;
    const std::size_t first = ++i;
    while (i < header.size() && header[i] >= '0' && header[i] <= '9') ++i;
    if (i == first) continue;
    const std::size_t last = i;
    if (i < header.size() && header[i] == ',') ++i;
    if (i < header.size() && header[i] == ')') return header.substr(first, last - first);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> encodeNpyF32(std::span<const float> values) {
  std::string header = "{'descr': '<f4', 'fortran_order': False, 'shape': (" + std::to_string(values.size()) + ",), }";
  // Pads so that the data starts at a multiple of 64.
  const auto spaces = static_cast<std::size_t>(((-static_cast<long>(header.size()) - 11) % 64 + 64) % 64);
  // The 10 bytes before the header and the newline after it count too. For 5 values the text has
  // 57 characters and gets 60 spaces: 10 + 57 + 60 + 1 = 128. Adding 64 before the second modulo
  // is needed because % of a negative number is not positive in C++.
  header.append(spaces, ' ');
  header += '\n';
  std::vector<std::uint8_t> out;
  out.reserve(10 + header.size() + 4 * values.size());
  bytes::putU8(out, 0x93);
  bytes::putText(out, "NUMPY");
  bytes::putU8(out, 1);
  bytes::putU8(out, 0);
  bytes::putU16le(out, static_cast<unsigned>(header.size()));
  bytes::putText(out, header);
  for (float value : values) bytes::putU32le(out, std::bit_cast<std::uint32_t>(value));
  return out;
}

std::optional<std::vector<float>> decodeNpyF32(std::span<const std::uint8_t> data) {
  if (data.size() < 10 || data[0] != 0x93 || !bytes::textAt(data, 1, "NUMPY")) return std::nullopt;
  std::size_t headerStart = 0;
  std::size_t headerLength = 0;
  if (data[6] == 1) {
    headerStart = 10;
    headerLength = bytes::u16le(data, 8);
  } else if (data[6] == 2 || data[6] == 3) {
    if (data.size() < 12) return std::nullopt;
    headerStart = 12;
    // Versions 2 and 3 store the length in four bytes instead of two, which moves the header's
    // start from 10 to 12.
    headerLength = bytes::u32le(data, 8);
  } else {
    return std::nullopt;
  }
  // headerStart is at most data.size() by now, so the subtraction cannot wrap, as adding a large
  // headerLength to it might.
  if (headerLength > data.size() - headerStart) return std::nullopt;
  // Latin-1: every byte is one character.
  const std::string header(data.begin() + static_cast<std::ptrdiff_t>(headerStart),
                           data.begin() + static_cast<std::ptrdiff_t>(headerStart + headerLength));
  if (header.find("'<f4'") == std::string::npos || header.find("'fortran_order': True") != std::string::npos) {
    return std::nullopt;
  }
  const std::optional<std::string> digits = shapeDigits(header);
  // At most 15 digits fit easily in 64 bits, so stoull cannot throw out_of_range.
  if (!digits || digits->size() > 15) return std::nullopt;
  const std::size_t count = std::stoull(*digits);
  const std::size_t dataStart = headerStart + headerLength;
  // Dividing the byte count avoids the overflow that 4 * count could have. The exact match also
  // bounds the allocation below by the size of the input.
  if ((data.size() - dataStart) % 4 != 0 || (data.size() - dataStart) / 4 != count) return std::nullopt;
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = floatAt(data, dataStart + 4 * i);
  return values;
}

}  // namespace tavro::voices
