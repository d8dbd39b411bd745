#include "tavro/data/file_layer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavro::data {

int FileLayer::open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }
ssize_t FileLayer::pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}
ssize_t FileLayer::pread(int fd, void* data, std::size_t size, off_t offset) { return ::pread(fd, data, size, offset); }
int FileLayer::fsync(int fd) { return ::fsync(fd); }
int FileLayer::close(int fd) { return ::close(fd); }
int FileLayer::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileLayer::unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileLayer::mkdir(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }
off_t FileLayer::size(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

int FileLayer::allocate(int fd, off_t length) { return ::posix_fallocate(fd, 0, length); }
std::optional<std::uint64_t> FileLayer::freeBytes(const std::string& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

FileLayer& systemFiles() {
  static FileLayer files;
  return files;
}

}  // namespace tavro::data
