#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Paths beneath a root folder, resolved without following a symbolic link
// in any of their parts. The root itself may be reached through links (the
// author chose where it lies); below it nothing is, and folders are only
// ever made below it. Everything that writes files named by outside content
// (a project's own files, restored snapshots and backups, imports) goes
// through here, so no planted link or ".." can send a write elsewhere.
namespace tavro::format::beneath {

// An owned file descriptor, closed when dropped.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes now, so that a failed close is reported (std::system_error).
  void close(const std::string& path);

 private:
  int fd_;
};

// The root folder; an invalid descriptor when it does not exist.
FileDescriptor openRoot(const std::string& root);

// Whether each folder made is fsynced into its parent at once, or left to a
// caller that flushes the whole tree it makes before anything relies on it.
enum class NewFolders { flushed, unflushed };

// The folder at the relative path folder ("" for root itself) beneath the
// open root. With create, missing folders are made, each new one's entry
// fsynced into its parent unless the caller takes that on. A link on the
// way throws SymbolicLinkException naming forPath; a missing folder gives an
// invalid descriptor; a path that is not a plain relative one (empty parts,
// ".", "..", a leading "/") throws std::invalid_argument.
FileDescriptor openFolder(int root, const std::string& folder, const std::string& forPath, bool create,
                          NewFolders newFolders = NewFolders::flushed);

// Whether name in folder is a symbolic link; errno is left as it was.
bool isLinkAt(int folder, const std::string& name);

// The folder part and the name of a relative path.
std::pair<std::string, std::string> splitLast(const std::string& path);

// The ordinary file name inside folder, open for reading, and its size.
// Neither a link nor a FIFO or device is ever waited on: a link throws
// SymbolicLinkException, anything but an ordinary file NotAFileException
// (a folder: std::system_error with EISDIR). Missing: an invalid descriptor.
// path names the file in messages, shown in system errors.
struct OpenedFile {
  FileDescriptor fd;
  std::uint64_t size = 0;
};
// The file is opened with O_NONBLOCK, so that a FIFO swapped in never holds
// the open. With Blocking::restore the flag is cleared again; a reader that
// goes through many small files keeps it (Blocking::asIs), since an
// ordinary file reads the same either way and the two calls are much
// of its cost, and clears it itself should a read ever answer EAGAIN.
enum class Blocking { restore, asIs };
OpenedFile openForReading(int folder, const std::string& name, const std::string& path, const std::string& shown,
                          Blocking blocking = Blocking::restore);

enum class Existing { replace, refuse };

// A new file at the relative path beneath root, open for writing; the
// folders on the way are made beneath root when missing. With
// Existing::refuse a file already there fails the call. The final part is
// never followed either: a link there throws SymbolicLinkException.
FileDescriptor createFile(const std::string& root, const std::string& path, Existing existing);
// The same for name inside an open folder; path names it in messages,
// shown in system errors.
FileDescriptor createFileIn(int folder, const std::string& name, const std::string& path, const std::string& shown,
                            Existing existing);

// Writes all of size bytes to fd, naming path when it fails.
void writeAll(int fd, const void* data, std::size_t size, const std::string& path);

}  // namespace tavro::format::beneath
