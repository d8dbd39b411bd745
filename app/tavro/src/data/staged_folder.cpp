#include "staged_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace tavro::data {

namespace beneath = format::beneath;

namespace {

[[noreturn]] void failErrno(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

void fsyncOrFail(int fd, const std::string& shown) {
  if (::fsync(fd) != 0) failErrno("Cannot flush", shown);
}

}  // namespace

StagedFolder::StagedFolder(std::string root) : root_(std::move(root)), rootFd_(beneath::openRoot(root_)) {
  if (!rootFd_.valid()) failErrno("Cannot open", root_);
}

beneath::FileDescriptor StagedFolder::create(const std::string& path) {
  auto [folder, name] = beneath::splitLast(path);
  if (!folderFd_.valid() || folder != folder_) {
    folderFd_ = beneath::openFolder(rootFd_.get(), folder, path, true, beneath::NewFolders::unflushed);
    if (!folderFd_.valid()) {
      errno = ENOTDIR;  // a file stands where a folder of the path should be
      failErrno("Cannot create the folder of", shown(path));
    }
    // The folder and each one above it gained an entry to flush.
    for (std::string part = folder; !part.empty() && folders_.insert(part).second;) {
      part = beneath::splitLast(part).first;
    }
    folder_ = std::move(folder);
  }
  return beneath::createFileIn(folderFd_.get(), name, path, shown(path), beneath::Existing::refuse);
}

void StagedFolder::written(beneath::FileDescriptor file, const std::string& path) {
  // Starts the data on its way to the disk, so that the flush later waits
  // for little; should the kernel refuse the hint, fsync still does it all.
  ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  held_.emplace_back(std::move(file), path);
  if (held_.size() == kHeldFiles) flushFiles();
}

// The held files are flushed from several threads at once: each flush
// waits for a commit of the file system's journal, and flushes that wait
// together share one commit instead of waiting for one each.
void StagedFolder::flushFiles() {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto flushSome = [&] {
    for (std::size_t i; (i = next++) < held_.size();) {
      try {
        fsyncOrFail(held_[i].first.get(), shown(held_[i].second));
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> flushers;
    for (std::size_t t = 1; t < std::min(kFlushThreads, held_.size()); ++t) flushers.emplace_back(flushSome);
    flushSome();
  }
  if (failure) std::rethrow_exception(failure);
  for (auto& [file, path] : held_) file.close(shown(path));
  held_.clear();
}

void StagedFolder::flush() {
  flushFiles();
  for (const std::string& folder : folders_) {
    beneath::FileDescriptor fd = beneath::openFolder(rootFd_.get(), folder, folder, false);
    if (!fd.valid()) failErrno("Cannot open", shown(folder));
    fsyncOrFail(fd.get(), shown(folder));
  }
  fsyncOrFail(rootFd_.get(), root_);
}

}  // namespace tavro::data
