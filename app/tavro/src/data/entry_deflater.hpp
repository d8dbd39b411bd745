#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavro::data::backup_archive {

// Raw deflate of one file at a time, as a zip entry holds it, at zlib's
// usual level. One compressor serves every file of an archive: making a
// fresh one for each small file costs more than compressing it, its memory
// handed back and faulted in again each time.
class EntryDeflater {
 public:
  EntryDeflater();
  ~EntryDeflater();
  EntryDeflater(const EntryDeflater&) = delete;
  EntryDeflater& operator=(const EntryDeflater&) = delete;

  struct Totals {
    std::uint64_t size = 0;            // the bytes read
    std::uint64_t compressedSize = 0;  // the bytes given out
    std::uint32_t crc = 0;             // of the bytes read
  };

  // Begins the entry read from fd, dropping what was left of the one before.
  void start(int fd);
  // Up to size compressed bytes into out, reading the file as they are
  // needed; 0 once the entry is whole. -1 with errno when the file cannot be
  // read.
  std::int64_t read(void* out, std::size_t size);
  // Whether the entry begun last has been given out whole, and its totals.
  bool finished() const { return finished_; }
  const Totals& totals() const { return totals_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  int fd_ = -1;
  bool inputEnded_ = false;
  bool finished_ = false;
  Totals totals_;
};

}  // namespace tavro::data::backup_archive
