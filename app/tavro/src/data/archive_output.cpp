#include "archive_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tavro::data::backup_archive {

ArchiveOutput::ArchiveOutput(std::string path, FileLayer& files) : path_(std::move(path)), files_(files) {
  zip_error_init(&error_);
}

ArchiveOutput::~ArchiveOutput() {
  abandon();
  zip_error_fini(&error_);
}

zip_source_t* ArchiveOutput::source(zip_error_t* error) { return zip_source_function_create(call, this, error); }

zip_int64_t ArchiveOutput::call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  return static_cast<ArchiveOutput*>(state)->handle(data, length, command);
}

zip_int64_t ArchiveOutput::fail(int code) {
  zip_error_set(&error_, code, errno);
  return -1;
}

// Removes the file while it is not yet whole.
void ArchiveOutput::abandon() {
  if (fd_ < 0) return;
  files_.close(fd_);
  fd_ = -1;
  files_.unlink(path_);
}

bool ArchiveOutput::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n =
        files_.pwrite(fd_, buffer_.data() + done, buffer_.size() - done, static_cast<off_t>(bufferStart_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Only begun here; the flush at the end waits for it.
  if (!buffer_.empty()) {
    ::sync_file_range(fd_, static_cast<off_t>(bufferStart_), static_cast<off_t>(buffer_.size()), SYNC_FILE_RANGE_WRITE);
  }
  bufferStart_ += buffer_.size();
  buffer_.clear();
  return true;
}

zip_int64_t ArchiveOutput::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  switch (command) {
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    // No archive is there to read: libzip starts an empty one.
    case ZIP_SOURCE_STAT: errno = ENOENT; return fail(ZIP_ER_READ);
    case ZIP_SOURCE_BEGIN_WRITE:
      abandon();
      fd_ = files_.open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0) return fail(ZIP_ER_TMPOPEN);
      buffer_.clear();
      buffer_.reserve(kOutputPiece);
      bufferStart_ = position_ = length_ = 0;
      return 0;
    case ZIP_SOURCE_WRITE: {
      // Writing resumes where the buffer ends or inside it (libzip goes back
      // to finish an entry's header); anywhere else, the buffer goes out first.
      if (position_ < bufferStart_ || position_ > bufferStart_ + buffer_.size()) {
        if (!flush()) return fail(ZIP_ER_WRITE);
        bufferStart_ = position_;
      }
      const std::size_t at = static_cast<std::size_t>(position_ - bufferStart_);
      if (at + length > buffer_.size()) buffer_.resize(at + length);
      std::memcpy(buffer_.data() + at, data, length);
      position_ += length;
      length_ = std::max(length_, position_);
      if (buffer_.size() >= kOutputPiece && position_ == bufferStart_ + buffer_.size() && !flush()) {
        return fail(ZIP_ER_WRITE);
      }
      return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      const zip_int64_t to = zip_source_seek_compute_offset(position_, length_, data, length, &error_);
      if (to < 0) return -1;
      position_ = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(position_);
    case ZIP_SOURCE_COMMIT_WRITE: {
      if (!flush()) return fail(ZIP_ER_WRITE);
      if (files_.fsync(fd_) != 0) return fail(ZIP_ER_WRITE);
      const int fd = std::exchange(fd_, -1);
      if (files_.close(fd) != 0) {
        const int closing = errno;
        files_.unlink(path_);
        errno = closing;
        return fail(ZIP_ER_CLOSE);
      }
      return 0;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE: abandon(); return 0;
    case ZIP_SOURCE_REMOVE: abandon(); return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_FREE: return 0;
    default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

}  // namespace tavro::data::backup_archive
