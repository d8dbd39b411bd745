#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavro::data {

// The calls the journal's copies and the backups make of the file system, so
// that tests can make one that fills up. The defaults are the system's own calls.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
  virtual ssize_t pread(int fd, void* data, std::size_t size, off_t offset);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
  virtual int mkdir(const std::string& path, mode_t mode);
  // The file's size, or -1.
  virtual off_t size(int fd);
  // Takes the room for the file's first `length` bytes; 0 or an error number.
  virtual int allocate(int fd, off_t length);
  // The bytes still free on the file system of the folder, or none.
  virtual std::optional<std::uint64_t> freeBytes(const std::string& folder);
};

FileLayer& systemFiles();

}  // namespace tavro::data
