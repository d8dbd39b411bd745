#pragma once

#include "tavro/data/file_layer.hpp"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro::data::backup_archive {

// Where libzip writes an archive: a new file at path, made when writing
// begins, the bytes gathered in memory and handed to the disk in large
// pieces whose writing out is begun at once, so that little is left for the
// flush at the end. libzip is told the archive is whole only once the file
// is flushed to the disk; a write that fails or is abandoned removes it.
class ArchiveOutput {
 public:
  ArchiveOutput(std::string path, FileLayer& files);
  ~ArchiveOutput();
  ArchiveOutput(const ArchiveOutput&) = delete;
  ArchiveOutput& operator=(const ArchiveOutput&) = delete;

  // A source for zip_open_from_source, which must not outlive this.
  zip_source_t* source(zip_error_t* error);

 private:
  // Large enough that an archive of novels goes out in a few pieces, small
  // enough that the disk starts on the first while the rest is made.
  static constexpr std::size_t kOutputPiece = std::size_t{256} << 10;

  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t fail(int code);
  bool flush();
  void abandon();

  std::string path_;
  FileLayer& files_;
  int fd_ = -1;
  zip_error_t error_;
  // The bytes from bufferStart_ on, not yet in the file.
  std::vector<char> buffer_;
  std::uint64_t bufferStart_ = 0;
  std::uint64_t position_ = 0;  // where libzip writes next
  std::uint64_t length_ = 0;    // of the whole archive so far
};

}  // namespace tavro::data::backup_archive
