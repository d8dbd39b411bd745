/*
 * Builds and splits fixed-width integers one byte at a time with shifts, so results do not depend
 * on the byte order of the machine. The put functions append to the end of a growing list, the
 * wider ones through the narrower ones; the reading functions index straight into the span and
 * leave the position to the caller.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Little- and big-endian integers in byte lists, shared by the file writers
// and readers. Readers check bounds before calling these.
namespace tavro::voices::bytes {

inline std::uint16_t u16le(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t u32le(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened before its shift; left as a signed int, a top byte of 0x80 or more would
  // be shifted into the sign bit.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::uint64_t u64le(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(u32le(b, at)) | (static_cast<std::uint64_t>(u32le(b, at + 4)) << 32);
}
inline bool textAt(std::span<const std::uint8_t> b, std::size_t at, std::string_view text) {
  // A text that would run past the end counts as no match, so callers can probe near the end of a
  // list.
  if (at + text.size() > b.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (b[at + i] != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

inline void putText(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
inline void putU8(std::vector<std::uint8_t>& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
inline void putU16le(std::vector<std::uint8_t>& out, unsigned v) {
  putU8(out, v & 0xFF);
  putU8(out, (v >> 8) & 0xFF);
}
inline void putU32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) putU8(out, (v >> (8 * i)) & 0xFF);
}
inline void putU64le(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) putU8(out, static_cast<unsigned>((v >> (8 * i)) & 0xFF));
}
inline void putU16be(std::vector<std::uint8_t>& out, unsigned v) {
  putU8(out, (v >> 8) & 0xFF);
  putU8(out, v & 0xFF);
}
// The top 8 bits of v are dropped: 0x00012345 is written as 01 23 45.
inline void putU24be(std::vector<std::uint8_t>& out, std::uint32_t v) {
  putU8(out, (v >> 16) & 0xFF);
  putU16be(out, v & 0xFFFF);
}
inline void putU32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
  putU16be(out, v >> 16);
  putU16be(out, v & 0xFFFF);
}

}  // namespace tavro::voices::bytes
