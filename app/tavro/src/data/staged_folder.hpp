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
// list a folder's files together. Nothing is flushed while staging: each
// file's data is handed to the disk as soon as it is written, and flush()
// then makes the files and every folder's entries durable, touching no
// other program's writes as a flush of the whole file system would. With
// more than one processor the handing and flushing run on a thread of
// their own while the next files are written.
class StagedFolder {
 public:
  enum class Flushing { inline_, beside };
  // Flushing::beside when this process may run on more than one processor.
  static Flushing flushingHere();

  explicit StagedFolder(std::string root, Flushing flushing = flushingHere());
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

 private:
  using File = std::pair<format::beneath::FileDescriptor, std::string>;
  // Written files held open until they are flushed, a batch at a time.
  static constexpr std::size_t kHeldFiles = 128;
  static constexpr std::size_t kFlushThreads = 16;
  // Starts the file's data on its way to the disk and holds it for the
  // next batch, flushing the batch when it is full.
  void hold(File file);
  void flushHeld();
  // Flushes held files of the round until none is left to take; notes the
  // first failure.
  void flushTaken(std::unique_lock<std::mutex>& guard);
  void helpFlush();
  void flushBeside();
  std::string shown(const std::string& path) const { return root_ + "/" + path; }

  std::string root_;
  format::beneath::FileDescriptor rootFd_;
  std::string folder_;
  format::beneath::FileDescriptor folderFd_;
  std::set<std::string> folders_;
  std::vector<File> held_;  // by whichever thread flushes

  // Files written and not yet taken by the flushing thread.
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<File> queued_;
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
