#include "staged_folder.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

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

StagedFolder::StagedFolder(std::string root, std::size_t filesPerRound)
    : root_(std::move(root)),
      filesPerRound_(std::max<std::size_t>(filesPerRound, 1)),
      rootFd_(beneath::openRoot(root_)) {
  if (!rootFd_.valid()) failErrno("Cannot open", root_);
  flusher_ = std::thread([this] { flushBeside(); });
}

StagedFolder::~StagedFolder() {
  if (flusher_.joinable()) {
    {
      const std::lock_guard guard(lock_);
      closing_ = true;
      abandoned_ = true;
      queued_.clear();
    }
    changed_.notify_all();
    flusher_.join();
  }
  {
    const std::lock_guard guard(roundLock_);
    helpersStop_ = true;
  }
  roundChanged_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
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
  std::unique_lock guard(lock_);
  // Few files wait, so that not many more are open than a round holds.
  changed_.wait(guard, [this] { return queued_.size() + takenNotHeld_ < kQueuedFiles || failure_; });
  if (failure_) std::rethrow_exception(failure_);
  queued_.emplace_back(std::move(file), path);
  const bool handOver = queued_.size() >= kHandedTogether;
  guard.unlock();
  if (handOver) changed_.notify_all();
}

void StagedFolder::hold(File file) {
  // Starts the data on its way to the disk, so that the flush later waits
  // for little; should the kernel refuse the hint, fsync still does it all.
  ::sync_file_range(file.first.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  held_.push_back(std::move(file));
  if (held_.size() >= filesPerRound_) flushHeld();
}

std::size_t StagedFolder::defaultFilesPerRound() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMaxFilesPerRound;
  const rlim_t half = limit.rlim_cur / 2;
  const rlim_t room = half > kQueuedFiles ? half - kQueuedFiles : 0;
  return std::clamp<std::size_t>(static_cast<std::size_t>(room), kMinFilesPerRound, kMaxFilesPerRound);
}

// The held files are flushed from several threads at once: each flush
// waits for a commit of the file system's journal, and flushes that wait
// together share one commit instead of waiting for one each.
void StagedFolder::flushHeld() {
  std::unique_lock guard(roundLock_);
  // Started before the round is, so that none is left half begun.
  while (helpers_.size() + 1 < std::min(kFlushThreads, held_.size())) {
    helpers_.emplace_back([this] { helpFlush(); });
  }
  roundFiles_ = held_.size();
  roundNext_ = 0;
  roundLeft_ = held_.size();
  roundFailure_ = nullptr;
  roundChanged_.notify_all();
  flushTaken(guard);
  roundChanged_.wait(guard, [this] { return roundLeft_ == 0; });
  roundFiles_ = 0;
  const std::exception_ptr failure = std::exchange(roundFailure_, nullptr);
  guard.unlock();
  if (failure) std::rethrow_exception(failure);
  for (auto& [file, path] : held_) file.close(shown(path));
  held_.clear();
}

void StagedFolder::flushTaken(std::unique_lock<std::mutex>& guard) {
  while (roundNext_ < roundFiles_) {
    const File& file = held_[roundNext_++];
    guard.unlock();
    std::exception_ptr failed;
    try {
      fsyncOrFail(file.first.get(), shown(file.second));
    } catch (...) {
      failed = std::current_exception();
    }
    guard.lock();
    if (failed && !roundFailure_) roundFailure_ = failed;
    if (--roundLeft_ == 0) roundChanged_.notify_all();
  }
}

void StagedFolder::helpFlush() {
  std::unique_lock guard(roundLock_);
  while (true) {
    roundChanged_.wait(guard, [this] { return roundNext_ < roundFiles_ || helpersStop_; });
    if (helpersStop_) return;
    flushTaken(guard);
  }
}

// The flushing thread takes the written files in order, all that wait at
// once, until it is told to close, then flushes the last batch; the first
// failure stops it.
void StagedFolder::flushBeside() {
  try {
    std::unique_lock guard(lock_);
    while (true) {
      changed_.wait(guard, [this] { return queued_.size() >= kHandedTogether || closing_; });
      if (queued_.empty()) break;
      std::deque<File> taken = std::exchange(queued_, {});
      takenNotHeld_ = taken.size();
      guard.unlock();
      for (File& file : taken) {
        hold(std::move(file));
        guard.lock();
        --takenNotHeld_;
        guard.unlock();
        changed_.notify_all();
      }
      guard.lock();
    }
    const bool abandoned = abandoned_;
    guard.unlock();
    if (abandoned) {
      held_.clear();
    } else {
      flushHeld();
    }
  } catch (...) {
    const std::lock_guard guard(lock_);
    failure_ = std::current_exception();
    queued_.clear();
  }
  changed_.notify_all();
}

void StagedFolder::flush() {
  // A second flush finds the thread gone, and only the folders to flush.
  if (flusher_.joinable()) {
    {
      const std::lock_guard guard(lock_);
      closing_ = true;
    }
    changed_.notify_all();
    flusher_.join();
  }
  if (failure_) std::rethrow_exception(failure_);
  for (const std::string& folder : folders_) {
    beneath::FileDescriptor fd = beneath::openFolder(rootFd_.get(), folder, folder, false);
    if (!fd.valid()) failErrno("Cannot open", shown(folder));
    fsyncOrFail(fd.get(), shown(folder));
  }
  fsyncOrFail(rootFd_.get(), root_);
}

}  // namespace tavro::data
