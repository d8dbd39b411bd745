#pragma once

#include <tavro_format/beneath.hpp>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavro::data {

// The files of a folder made whole before it is moved into place, as a
// restore stages a project. Files are made beneath the folder through no
// link; the folder of the last file stays open for the next, as archives
// list a folder's files together. Written files go, a few at a time, to a
// thread of their own that hands each one's data to the disk at once and
// holds it open; held files are flushed together in rounds as large as the
// process's limit of open files allows, while the next files are written.
// Few rounds matter: a flush writes its folder's entries and its file's
// record to the disk again whenever files made since have changed them.
// flush() then makes the files and every folder's entries durable, touching
// no other program's writes as a flush of the whole file system would.
class StagedFolder {
 public:
  // filesPerRound bounds the files held open until they are flushed.
  explicit StagedFolder(std::string root, std::size_t filesPerRound = defaultFilesPerRound());
  // Stops the flushing thread, leaving what it had not flushed.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // A new file at the relative path, open for writing; none may be there.
  format::beneath::FileDescriptor create(const std::string& path);
  // Takes a file that create() made once all of it is written. Throws what
  // flushing the files taken before it met.
  void written(format::beneath::FileDescriptor file, const std::string& path);
  // Every file taken and every folder made are on the disk when it returns.
  void flush();

  // As many as half of what the process may have open leaves beside the
  // files waiting to be taken, within bounds.
  static std::size_t defaultFilesPerRound();

 private:
  using File = std::pair<format::beneath::FileDescriptor, std::string>;
  // Written files waiting for the flushing thread, which holds them.
  static constexpr std::size_t kQueuedFiles = 128;
  static constexpr std::size_t kMinFilesPerRound = 32;
  static constexpr std::size_t kMaxFilesPerRound = 512;
  // Written files wait until this many can go to the flushing thread
  // together, which then has fewer wake-ups to take from the writing.
  static constexpr std::size_t kHandedTogether = 16;
  static constexpr std::size_t kFlushThreads = 16;
  // Starts the file's data on its way to the disk and holds it for the
  // round, flushing the round when it is full.
  void hold(File file);
  void flushHeld();
  // Flushes held files of the round until none is left to take; notes the
  // first failure.
  void flushTaken(std::unique_lock<std::mutex>& guard);
  void helpFlush();
  void flushBeside();
  std::string shown(const std::string& path) const { return root_ + "/" + path; }

  std::string root_;
  std::size_t filesPerRound_;
  format::beneath::FileDescriptor rootFd_;
  std::string folder_;
  format::beneath::FileDescriptor folderFd_;
  std::set<std::string> folders_;
  std::vector<File> held_;  // by whichever thread flushes

  // Files written and not yet taken by the flushing thread.
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<File> queued_;
  // Taken by the flushing thread and not yet held: still open, so counted
  // with the queued ones against kQueuedFiles.
  std::size_t takenNotHeld_ = 0;
  bool closing_ = false;
  bool abandoned_ = false;  // closed without a flush: the held files are dropped
  std::exception_ptr failure_;
  std::thread flusher_;

  // Threads that flush the held files with the one that holds them, started
  // with the first batch and kept for the next ones.
  std::mutex roundLock_;
  std::condition_variable roundChanged_;
  std::size_t roundFiles_ = 0;  // held files of the round being flushed
  std::size_t roundNext_ = 0;   // the first of them no thread has taken
  std::size_t roundLeft_ = 0;   // those not yet flushed
  std::exception_ptr roundFailure_;
  bool helpersStop_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace tavro::data
