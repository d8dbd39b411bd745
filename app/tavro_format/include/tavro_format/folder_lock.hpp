#pragma once

#include <optional>
#include <string>

// Which process writes a project folder: an advisory lock (flock) on
// ".tavro/local/lock". The kernel drops it when its holder ends, however it
// ends, so a crash never leaves a project locked; a lock file left without a
// holder is simply taken.
namespace tavro::format {

class FolderLock {
 public:
  static constexpr const char* lockPath = ".tavro/local/lock";

  // The lock on the folder at root, or nothing while another holder has it.
  // Holders are open files, not processes: a second lock on the same folder
  // in one process is refused too. Throws when the lock file cannot be made.
  static std::optional<FolderLock> tryTake(const std::string& root);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace tavro::format
