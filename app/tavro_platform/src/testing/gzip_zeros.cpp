/*
 * Builds a gzip stream that inflates to a given number of zero bytes without compressing them all.
 * Three megabytes are fed to zlib: the first opens the stream, the second is the block to repeat,
 * and the third only confirms that the block repeats exactly. The copies are then joined, and a
 * trailer for the full size replaces zlib's own.
 */
#include "tavro_platform/testing/gzip_zeros.hpp"

#include <zlib.h>

#include <stdexcept>

namespace tavro::platform::testing {

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

class Deflater {
 public:
  Deflater() {
    // Adding 16 to the window bits of 15 asks zlib for a gzip wrapper instead of its own format.
    if (deflateInit2(&stream_, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("zlib could not start a gzip stream");
    }
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  std::string feed(const std::string& input, int flush) {
    // The extra 64 bytes leave room for what a flush adds beyond the bound.
    std::string output(deflateBound(&stream_, input.size()) + 64, '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream_.avail_in = static_cast<uInt>(input.size());
    stream_.next_out = reinterpret_cast<Bytef*>(output.data());
    stream_.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream_, flush);
    if ((result != Z_OK && result != Z_STREAM_END) || stream_.avail_in != 0) {
      throw std::runtime_error("zlib could not compress a megabyte of zeros");
    }
    output.resize(output.size() - stream_.avail_out);
    return output;
  }

 private:
  z_stream stream_{};
};

// Lowest byte first, as gzip wants: 0x00100000 is written as 00 00 10 00.
void appendLittleEndian32(std::string& text, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) text += static_cast<char>((value >> shift) & 0xff);
}

}  // namespace

std::string gzipOfZeros(std::uint64_t inflatedBytes) {
  const std::uint64_t megabytes = inflatedBytes / kMegabyte;
  if (megabytes < 1 || megabytes * kMegabyte != inflatedBytes) {
    throw std::invalid_argument("the inflated size must be a whole number of megabytes");
  }
  const std::string zeros(kMegabyte, '\0');
  Deflater deflater;
  // A full flush empties the compressor's history and aligns to a byte, so
  // every megabyte after the first (which carries the gzip header) deflates
  // to the same bytes.
  std::string stream = deflater.feed(zeros, Z_FULL_FLUSH);
  const std::string repeated = deflater.feed(zeros, Z_FULL_FLUSH);
  if (deflater.feed(zeros, Z_FULL_FLUSH) != repeated) throw std::logic_error("flushed megabytes differ");
  std::string ending = deflater.feed({}, Z_FINISH);
  ending.resize(ending.size() - 8);  // the trailer is for the three megabytes fed, not the whole

  // The first megabyte is already in the stream, so 5 megabytes need 4 copies; the 8 are the new
  // trailer.
  stream.reserve(stream.size() + repeated.size() * (megabytes - 1) + ending.size() + 8);
  const uLong megabyteCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
  uLong crc = megabyteCrc;
  for (std::uint64_t i = 1; i < megabytes; ++i) {
    stream += repeated;
    // Derives the checksum of the joined data from the two parts' checksums, without reading the
    // zeros again.
    crc = crc32_combine(crc, megabyteCrc, static_cast<z_off_t>(kMegabyte));
  }
  stream += ending;
  appendLittleEndian32(stream, static_cast<std::uint32_t>(crc));
  // The gzip size field is modulo 2^32, so 4096 megabytes are written as 0.
  appendLittleEndian32(stream, static_cast<std::uint32_t>(inflatedBytes));
  return stream;
}

}  // namespace tavro::platform::testing
