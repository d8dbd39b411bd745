#include "tavro_platform/testing/small_disk.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tavro::platform::testing {

bool mountSmallDisk(const std::string& folder, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Mounts made here must not reach the rest of the machine.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

std::size_t fillDisk(const std::string& folder, std::size_t leave) {
  auto freeBytes = [&] {
    struct statvfs info {};
    ::statvfs(folder.c_str(), &info);
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
  };
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return freeBytes();
  const std::vector<char> block(4096, 'f');
  while (freeBytes() > leave) {
    const std::size_t chunk = std::min(block.size(), freeBytes() - leave);
    if (::write(fd, block.data(), chunk) <= 0) break;
  }
  ::fsync(fd);
  ::close(fd);
  return freeBytes();
}

}  // namespace tavro::platform::testing
