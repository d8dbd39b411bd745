#include "entry_deflater.hpp"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <stdexcept>
#include <vector>

namespace tavro::data::backup_archive {

struct EntryDeflater::Stream {
  static constexpr int kLevel = 6;        // zlib's usual level, as zip writes
  static constexpr int kRawWindow = -15;  // the largest window, with no zlib header: a zip entry's own form
  static constexpr int kMemoryLevel = 8;  // zlib's default
  static constexpr std::size_t kInputBytes = std::size_t{64} << 10;

  z_stream z{};
  std::vector<Bytef> input = std::vector<Bytef>(kInputBytes);

  Stream() {
    if (deflateInit2(&z, kLevel, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~Stream() { deflateEnd(&z); }
};

EntryDeflater::EntryDeflater() : stream_(std::make_unique<Stream>()) {}

EntryDeflater::~EntryDeflater() = default;

void EntryDeflater::start(int fd) {
  if (deflateReset(&stream_->z) != Z_OK) throw std::logic_error("The compressor cannot start a file");
  stream_->z.next_in = nullptr;
  stream_->z.avail_in = 0;
  fd_ = fd;
  inputEnded_ = false;
  finished_ = false;
  totals_ = Totals{.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0))};
}

std::int64_t EntryDeflater::read(void* out, std::size_t size) {
  z_stream& z = stream_->z;
  const auto room = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
  z.next_out = static_cast<Bytef*>(out);
  z.avail_out = room;
  while (z.avail_out > 0 && !finished_) {
    if (z.avail_in == 0 && !inputEnded_) {
      ssize_t n;
      while (true) {
        n = ::read(fd_, stream_->input.data(), stream_->input.size());
        if (n >= 0) break;
        if (errno == EINTR) continue;
        // Files are opened without blocking, which an ordinary file never needs.
        if (errno != EAGAIN) return -1;
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
      }
      if (n == 0) {
        inputEnded_ = true;
      } else {
        totals_.crc = static_cast<std::uint32_t>(crc32(totals_.crc, stream_->input.data(), static_cast<uInt>(n)));
        totals_.size += static_cast<std::uint64_t>(n);
        z.next_in = stream_->input.data();
        z.avail_in = static_cast<uInt>(n);
      }
    }
    const int result = deflate(&z, inputEnded_ ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      finished_ = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      throw std::logic_error("The compressor failed");
    }
  }
  const std::uint64_t given = room - z.avail_out;
  totals_.compressedSize += given;
  return static_cast<std::int64_t>(given);
}

}  // namespace tavro::data::backup_archive
