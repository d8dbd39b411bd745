/*
 * Reads the float32 arrays of an uncompressed .npz archive into a map keyed by array name. readNpz
 * walks the ZIP local headers from the first byte, stepping over each entry's data to the next
 * header, and stops at the first position without that signature; input with no entry there gives
 * an empty map. Each entry's bytes go to readNpy, which checks the text header, reads the shape
 * and copies the values. Lengths taken from the input are tested with fits before they are used,
 * and a broken entry raises a FormatException instead of being skipped.
 */
#include "tavro_tinyvoca/dizione/npz.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

namespace tavro::tinyvoca {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034B50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kSizeInZip64 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Record = 1;

[[noreturn]] void fail(const std::string& message) { throw FormatException(message, platform::toUtf16(message)); }

// Starts at the highest byte and shifts down, so the bytes 34 12 (hex) with width 2 give 0x1234.
// The caller must have checked that width bytes exist at this offset; more than 8 would not fit
// the result.
std::uint64_t little(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int k = width - 1; k >= 0; --k) value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
  return value;
}

// Whether count bytes from at lie inside bytes, without overflowing.
bool fits(std::span<const std::uint8_t> bytes, std::size_t at, std::uint64_t count) {
  // The first test keeps the subtraction from wrapping below zero. Adding at and count instead
  // could wrap for a huge count and pass.
  return at <= bytes.size() && count <= bytes.size() - at;
}

// The size kept in the ZIP64 record of an extra field, or fails.
std::uint64_t zip64Size(std::span<const std::uint8_t> extra, const std::string& name) {
  std::size_t at = 0;
  while (extra.size() - at >= 4) {
    const auto id = static_cast<std::uint16_t>(little(extra, at, 2));
    const std::uint64_t size = little(extra, at + 2, 2);
    if (!fits(extra, at + 4, size)) fail(name + " in the .npz has an extra field that runs past its end");
    if (id == kZip64Record) {
      // The record holds the uncompressed size in its first eight bytes and the compressed size in
      // the next eight, hence the offset of 4 + 8 below.
      if (size < 16) fail(name + " in the .npz has a ZIP64 record without its compressed size");
      return little(extra, at + 12, 8);
    }
    at += 4 + static_cast<std::size_t>(size);
  }
  fail(name + " in the .npz has no ZIP64 record for its size");
}

std::string latin1ToUtf8(std::span<const std::uint8_t> bytes) {
  std::u16string text(bytes.begin(), bytes.end());
  return platform::toUtf8(text);
}

// Empty parts between commas are skipped, so "(2, 3)" gives 2 and 3, the one-element form "(5,)"
// gives 5, and "()" gives no dimensions, which stands for a single value.
std::vector<std::int64_t> readShape(const std::string& header, std::string_view name) {
  static constexpr std::string_view kKey = "'shape': (";
  const std::size_t open = header.find(kKey);
  const std::size_t close = open == std::string::npos ? open : header.find(')', open + kKey.size());
  if (close == std::string::npos) fail(std::string(name) + ": the .npy header has no shape (" + header + ")");
  const std::string_view inside = std::string_view(header).substr(open + kKey.size(), close - open - kKey.size());
  std::vector<std::int64_t> shape;
  std::size_t at = 0;
  while (at <= inside.size()) {
    std::size_t comma = inside.find(',', at);
    if (comma == std::string_view::npos) comma = inside.size();
    std::string_view part = inside.substr(at, comma - at);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (!part.empty()) {
      std::int64_t dimension = -1;
      auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), dimension);
      // from_chars stops quietly at the first character that is no digit, so the end pointer is
      // compared too: "3x" is refused, as is a negative size.
      if (error != std::errc() || end != part.data() + part.size() || dimension < 0) {
        fail(std::string(name) + ": the .npy shape holds " + std::string(part) + ", not a size");
      }
      shape.push_back(dimension);
    }
    at = comma + 1;
  }
  return shape;
}

}  // namespace

NpArray readNpy(std::span<const std::uint8_t> bytes, std::string_view name) {
  static constexpr std::uint8_t kMagic[] = {0x93, 'N', 'U', 'M', 'P', 'Y'};
  if (bytes.size() < 10 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
    fail(std::string(name) + " is not a .npy array");
  }
  // Major version 1 stores the header length in two bytes, later ones in four, which moves the
  // start of the header from 10 to 12.
  const bool shortHeader = bytes[6] == 1;
  const std::size_t headerStart = shortHeader ? 10 : 12;
  if (!fits(bytes, 0, headerStart)) fail(std::string(name) + " is not a .npy array");
  const std::uint64_t headerLength = little(bytes, 8, shortHeader ? 2 : 4);
  if (!fits(bytes, headerStart, headerLength))
    fail(std::string(name) + ": the .npy header runs past the end of the array");
  const std::string header = latin1ToUtf8(bytes.subspan(headerStart, static_cast<std::size_t>(headerLength)));
  if (header.find("'descr': '<f4'") == std::string::npos ||
      header.find("'fortran_order': False") == std::string::npos) {
    fail(std::string(name) + ": only little-endian float32 arrays in C order are read (" + header + ")");
  }
  NpArray array;
  array.shape = readShape(header, name);
  const std::size_t dataStart = headerStart + static_cast<std::size_t>(headerLength);
  // Counts whole floats; up to three odd bytes at the end are ignored, and so are values beyond
  // the shape.
  const std::uint64_t available = (bytes.size() - dataStart) / 4;
  // A zero dimension means no values whatever the other sizes are. Handling it apart also avoids
  // dividing by zero in the loop.
  const bool empty = std::find(array.shape.begin(), array.shape.end(), 0) != array.shape.end();
  std::uint64_t count = empty ? 0 : 1;
  for (std::int64_t dimension : empty ? std::vector<std::int64_t>{} : array.shape) {
    const auto d = static_cast<std::uint64_t>(dimension);
    // Dividing instead of multiplying first keeps count from overflowing. Shape (2, 3) with 5
    // floats: 1 is within 5 / 2 = 2, so count becomes 2; then 2 exceeds 5 / 3 = 1 and the array is
    // refused.
    if (count > available / d) fail(std::string(name) + ": the .npy data is shorter than its shape");
    count *= d;
  }
  // Needed for a shape without dimensions, where the loop does not run and count stays 1 even if
  // there is no data.
  if (count > available) fail(std::string(name) + ": the .npy data is shorter than its shape");
  array.values.resize(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < array.values.size(); ++k) {
    array.values[k] = std::bit_cast<float>(static_cast<std::uint32_t>(little(bytes, dataStart + 4 * k, 4)));
  }
  return array;
}

std::map<std::string, NpArray> readNpz(std::span<const std::uint8_t> bytes) {
  std::map<std::string, NpArray> arrays;
  std::size_t at = 0;
  while (fits(bytes, at, kLocalHeaderSize) && little(bytes, at, 4) == kLocalHeader) {
    const std::uint64_t flags = little(bytes, at + 6, 2);
    const std::uint64_t method = little(bytes, at + 8, 2);
    std::uint64_t size = little(bytes, at + 18, 4);
    const std::uint64_t nameLength = little(bytes, at + 26, 2);
    const std::uint64_t extraLength = little(bytes, at + 28, 2);
    const std::size_t nameStart = at + kLocalHeaderSize;
    if (!fits(bytes, nameStart, nameLength + extraLength)) {
      fail("the .npz entry at offset " + std::to_string(at) + " runs past the end of the archive");
    }
    const std::string_view rawName(reinterpret_cast<const char*>(bytes.data()) + nameStart, nameLength);
    std::string name(rawName);
    // Converting to UTF-16 and back changes ill-formed UTF-8, so a difference reveals it.
    if (platform::toUtf8(platform::toUtf16(name)) != name) {
      fail("the .npz entry at offset " + std::to_string(at) + " has a name that is not UTF-8");
    }
    const std::size_t extraStart = nameStart + static_cast<std::size_t>(nameLength);
    if (size == kSizeInZip64) size = zip64Size(bytes.subspan(extraStart, static_cast<std::size_t>(extraLength)), name);
    if (method != 0) fail(name + " in the .npz is compressed (method " + std::to_string(method) + ")");
    // With this flag the sizes may follow the data instead of standing in the local header, so the
    // next entry could not be found from here.
    if ((flags & 0x8) != 0) fail(name + " in the .npz has a data descriptor");
    const std::size_t dataStart = extraStart + static_cast<std::size_t>(extraLength);
    if (!fits(bytes, dataStart, size)) fail(name + " in the .npz runs past the end of the archive");
    const std::string arrayName = name.ends_with(".npy") ? name.substr(0, name.size() - 4) : name;
    // Of two entries with the same name the later one wins. Errors keep the full entry name, while
    // the key drops ".npy".
    arrays.insert_or_assign(arrayName, readNpy(bytes.subspan(dataStart, static_cast<std::size_t>(size)), name));
    at = dataStart + static_cast<std::size_t>(size);
  }
  return arrays;
}

}  // namespace tavro::tinyvoca
