/*
 * Takes an exclusive lock on a folder through a lock file, without waiting, and holds it while the
 * descriptor stays open.
 */
#include "tavro_format/folder_lock.hpp"

#include "local_files.hpp"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace tavro::format {

std::optional<FolderLock> FolderLock::tryTake(const std::string& root) {
  FolderLock lock(local_files::openLockFile(root, lockPath));
  while (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Someone else holds it; leaving here destroys lock, which closes the descriptor just opened.
    if (errno == EWOULDBLOCK) return std::nullopt;
    throw std::system_error(errno, std::generic_category(), "Cannot lock " + root + "/" + lockPath);
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  // The descriptor held before is closed when other is destroyed.
  std::swap(fd_, other.fd_);
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace tavro::format
