/*
 * Gives tests a file system small enough to fill: one function mounts a tmpfs of a given size, the
 * other writes a filler file until little space is left.
 */
#include "tavro_platform/testing/small_disk.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tavro::platform::testing {

// Yields nullopt where the kernel refuses the mount, as it does without the needed privilege.
std::optional<std::string> makeSmallDisk(std::size_t bytes) {
  const int config = ::fsopen("tmpfs", FSOPEN_CLOEXEC);
  if (config < 0) return std::nullopt;
  const std::string size = std::to_string(bytes);
  int disk = -1;
  if (::fsconfig(config, FSCONFIG_SET_STRING, "size", size.c_str(), 0) == 0 &&
      ::fsconfig(config, FSCONFIG_CMD_CREATE, nullptr, nullptr, 0) == 0) {
    disk = ::fsmount(config, FSMOUNT_CLOEXEC, 0);
  }
  ::close(config);
  if (disk < 0) return std::nullopt;
  // The mount is attached to no folder and is reached through its descriptor, which stays open for
  // that reason. The path holds only within this process.
  return "/proc/self/fd/" + std::to_string(disk);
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
    // The last write is cut to the space still to be used; as disks hand out whole blocks, the
    // returned figure is the one to rely on.
    const std::size_t chunk = std::min(block.size(), freeBytes() - leave);
    if (::write(fd, block.data(), chunk) <= 0) break;
  }
  ::fsync(fd);
  ::close(fd);
  return freeBytes();
}

}  // namespace tavro::platform::testing
