#pragma once

#include "tavro_format/bytes.hpp"
#include "tavro_format/file_run.hpp"
#include "tavro_format/storage_backend.hpp"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The blocking file operations behind LocalFsBackend. Each takes the
// project's root and a path relative to it (no "..", no empty segments) and
// resolves that path beneath the root without following a symbolic link in
// any of its parts: a link met on the way fails the operation with a
// SymbolicLinkException, so nothing outside the root is read or written.
// They touch nothing but the disk and their arguments, so they can run on a
// worker thread. Other failures throw std::system_error naming the path.
namespace tavro::format::local_files {

// The file's bytes, or nothing when it does not exist. Anything but an
// ordinary file is refused without waiting on it (NotAFileException), and
// so is a file past maxProjectFileBytes (FileTooLargeException).
std::optional<Bytes> read(const std::string& root, const std::string& path);
// Each path's bytes, as read gives them, added to run in order; a path that
// fails keeps its failure in the run and the others are still read. A path
// given with a refusal is not touched: the refusal is its failure.
struct AskedFile {
  std::string path;
  std::exception_ptr refusal;
};
void readInto(const std::string& root, const std::vector<AskedFile>& files, FileRun& run);

// The SHA-256 and size of the file, read a chunk at a time; nothing when it
// does not exist. Refuses what read refuses but size: a file past the limit
// is not hashed at all (see FileDigest).
std::optional<FileDigest> digest(const std::string& root, const std::string& path);

// The hashes of files as they stood when last hashed, by the file's identity,
// size and change times, so that a file nothing touched since is not read
// again. Only a file last changed settleTime or more before it was hashed
// is remembered: one changed within a time stamp's granularity of the hash
// could change again with the same stamps. Used by one thread at a time.
class DigestMemo {
 public:
  static constexpr std::chrono::seconds settleTime{3};
  // Files remembered at most; past it the memo starts afresh.
  static constexpr std::size_t capacity = 100'000;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit DigestMemo(Clock clock = std::chrono::system_clock::now) : clock_(std::move(clock)) {}

  std::optional<std::string> find(const struct stat& status) const;
  // Remembers sha256 for the file status describes, unless it changed
  // within settleTime of now.
  void remember(const struct stat& status, std::string sha256);

 private:
  struct Seen {
    off_t size;
    timespec modified;
    timespec changed;
    std::string sha256;
  };
  Clock clock_;
  std::map<std::pair<dev_t, ino_t>, Seen> seen_;
};

// The digest of each path as digest gives it, in order, with one opening
// of the root and of each folder; a file memo knows unchanged is not read,
// and each file hashed is remembered there.
std::vector<std::optional<FileDigest>> digests(const std::string& root, const std::vector<std::string>& paths,
                                               DigestMemo& memo);

// Makes the target's folders, then writes and fsyncs the staged file; a
// staged file that could not be written whole is removed before this throws.
void writeStaged(const std::string& root, const std::string& target, const std::string& staged, const Bytes& bytes);

// Renames the staged file over the target and fsyncs the folder.
void replace(const std::string& root, const std::string& staged, const std::string& target);

bool isRegularFile(const std::string& root, const std::string& path);

// Every regular file under the folder start, as paths relative to root,
// staged files and symbolic links left out. Names that are not UTF-8 are
// left out too, as no path of the system can hold them; with unlisted,
// each file or folder so left out goes there, shown as escapedName
// (paths.hpp) gives.
std::vector<std::string> listFiles(const std::string& root, const std::string& start,
                                   std::vector<std::string>* unlisted = nullptr);

// The staged files directly in folder.
std::vector<std::string> listStaged(const std::string& root, const std::string& folder);

// Deletes the staged files (in the form stagedPathFor gives) directly inside
// folder that were last changed at least minimumAge ago. The files are
// harmless, so whatever cannot be reached or deleted is left as it is
// rather than failing the caller.
void removeLeftoverStaged(const std::string& root, const std::string& folder, std::chrono::seconds minimumAge);

// Opens the lock file at path for reading and writing, making it and its
// folders when missing; the caller owns the descriptor.
int openLockFile(const std::string& root, const std::string& path);

// Deletes the file (a link itself, never what it points to); a missing one
// is no error.
void remove(const std::string& root, const std::string& path);

}  // namespace tavro::format::local_files
