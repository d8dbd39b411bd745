#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// NPY files and stored ZIP archives built byte by byte, so that tests can
// hand the readers well-formed and broken archives alike.
namespace tavro::tinyvoca::test {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& out, std::uint64_t value, int width) {
  for (int k = 0; k < width; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

inline void put(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// An NPY file as numpy writes it: magic, version, header length, header
// padded with spaces, then the data.
inline Bytes npy(const std::string& dict, std::vector<float> values, int version = 1) {
  Bytes out{0x93};
  put(out, "NUMPY");
  out.push_back(static_cast<std::uint8_t>(version));
  out.push_back(0);
  std::string header = dict;
  const std::size_t prefix = version == 1 ? 10 : 12;
  while ((prefix + header.size() + 1) % 64 != 0) header += ' ';
  header += '\n';
  put(out, header.size(), version == 1 ? 2 : 4);
  put(out, header);
  for (float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(out, bits, 4);
  }
  return out;
}

inline Bytes floats(const char* shape, std::vector<float> values, int version = 1) {
  return npy("{'descr': '<f4', 'fortran_order': False, 'shape': " + std::string(shape) + ", }", std::move(values),
             version);
}

struct ZipEntry {
  std::string name;
  Bytes data;
  int method = 0;
  int flags = 0;
  bool zip64 = false;
};

// Local headers of stored entries, then a stand-in central directory.
inline Bytes zip(const std::vector<ZipEntry>& entries) {
  Bytes out;
  for (const ZipEntry& e : entries) {
    put(out, 0x04034B50, 4);
    put(out, 20, 2);
    put(out, e.flags, 2);
    put(out, e.method, 2);
    put(out, 0, 4);  // time and date
    put(out, 0, 4);  // crc, never checked
    put(out, e.zip64 ? 0xFFFFFFFF : e.data.size(), 4);
    put(out, e.zip64 ? 0xFFFFFFFF : e.data.size(), 4);
    put(out, e.name.size(), 2);
    put(out, e.zip64 ? 20 : 0, 2);
    put(out, e.name);
    if (e.zip64) {
      put(out, 1, 2);
      put(out, 16, 2);
      put(out, e.data.size(), 8);
      put(out, e.data.size(), 8);
    }
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  put(out, 0x02014B50, 4);
  put(out, "central directory follows");
  return out;
}

}  // namespace tavro::tinyvoca::test
