#include "local_files.hpp"

#include "codec_text.hpp"
#include "tavro_format/beneath.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/paths.hpp"
#include "tavro_format/sha256.hpp"
#include "tavro_format/storage_backend.hpp"

#include <tavro_text/utf.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace tavro::format::local_files {
namespace {

using beneath::FileDescriptor;
using beneath::isLinkAt;
using beneath::openRoot;
using beneath::splitLast;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// The digest reads this much at a time, so hashing holds no more of a file.
constexpr std::size_t digestChunkBytes = 64 * 1024;

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Makes the root and the folders above it, for a backend over a folder that
// does not exist yet.
void makeRoot(const std::string& root) {
  for (std::size_t slash = root.find('/', 1);; slash = root.find('/', slash + 1)) {
    std::string part = root.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) fail("Cannot create the folder", part);
    if (slash == std::string::npos) return;
  }
}

// The folder that holds path, beneath root; missing: an invalid descriptor.
FileDescriptor openParent(const std::string& root, const std::string& path, bool create) {
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid() && create) {
    makeRoot(root);
    rootFd = openRoot(root);
  }
  if (!rootFd.valid()) return rootFd;
  return beneath::openFolder(rootFd.get(), splitLast(path).first, path, create);
}

// Writes, flushes and fsyncs a new file in folder; removes it when any of
// that fails, so a full disk leaves no partial file behind.
void writeDurably(int folder, const std::string& name, const std::string& path, const std::string& shown,
                  const Bytes& bytes) {
  FileDescriptor fd = beneath::createFileIn(folder, name, path, shown, beneath::Existing::replace);
  try {
    beneath::writeAll(fd.get(), bytes.data(), bytes.size(), shown);
    if (::fsync(fd.get()) != 0) fail("Cannot sync", shown);
    fd.close(shown);
  } catch (...) {
    ::unlinkat(folder, name.c_str(), 0);
    throw;
  }
}

}  // namespace

namespace {

// Reads the opened file to its end into sink, which lends room to read into
// (spare), keeps what a read filled (fill) and says how much it holds
// (currentSize). The room at first is one byte more than the file's size at
// the open, which shows whether it grew: a read that stops at that size is
// the end, with no further read to be told so. A file that grew is read on
// in steps as large as what it holds, up to the limit.
template <typename Sink>
void readToEnd(const beneath::OpenedFile& file, const std::string& path, const std::string& shown, Sink& sink) {
  if (file.size > maxProjectFileBytes) throw FileTooLargeException(path);
  const std::size_t opened = static_cast<std::size_t>(file.size);
  std::size_t room = opened + 1;
  while (true) {
    ssize_t n = ::read(file.fd.get(), sink.spare(room), room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const int flags = ::fcntl(file.fd.get(), F_GETFL);
      if (flags >= 0 && ::fcntl(file.fd.get(), F_SETFL, flags & ~O_NONBLOCK) == 0) continue;
    }
    if (n < 0) fail("Cannot read", shown);
    if (n == 0) break;
    const std::size_t filled = static_cast<std::size_t>(n);
    sink.fill(filled);
    const std::size_t held = sink.currentSize();
    if (held > maxProjectFileBytes) throw FileTooLargeException(path);
    if (held == opened && filled < room) break;
    room = held > opened ? std::min<std::size_t>(held, maxProjectFileBytes + 1 - held) : room - filled;
  }
}

// Bytes that grow as the reads fill them.
class BytesSink {
 public:
  char* spare(std::size_t count) {
    if (bytes_.size() < filled_ + count) bytes_.resize(filled_ + count);
    return reinterpret_cast<char*>(bytes_.data()) + filled_;
  }
  void fill(std::size_t count) { filled_ += count; }
  std::size_t currentSize() const { return filled_; }
  Bytes take() && {
    bytes_.resize(filled_);
    return std::move(bytes_);
  }

 private:
  Bytes bytes_;
  std::size_t filled_ = 0;
};

// The bytes of the file at name in folder; nothing when it is missing.
std::optional<Bytes> readIn(int folder, const std::string& name, const std::string& path, const std::string& shown) {
  beneath::OpenedFile file = beneath::openForReading(folder, name, path, shown);
  if (!file.fd.valid()) return std::nullopt;
  BytesSink sink;
  readToEnd(file, path, shown, sink);
  return std::move(sink).take();
}

// The folders that hold many paths beneath one root, each opened once.
class OpenFolders {
 public:
  explicit OpenFolders(const std::string& root) : root_(openRoot(root)) {}

  // The folder holding path; an invalid descriptor (-1) when it or the root is missing.
  int holding(const std::string& path) {
    if (!root_.valid()) return -1;
    const std::string folderPart = splitLast(path).first;
    auto folder = folders_.find(folderPart);
    if (folder == folders_.end()) {
      folder = folders_.emplace(folderPart, beneath::openFolder(root_.get(), folderPart, path, false)).first;
    }
    return folder->second.valid() ? folder->second.get() : -1;
  }

 private:
  FileDescriptor root_;
  std::map<std::string, FileDescriptor> folders_;
};

}  // namespace

std::optional<Bytes> read(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, false);
  if (!folder.valid()) return std::nullopt;
  return readIn(folder.get(), splitLast(path).second, path, root + "/" + path);
}

namespace {

// The file at name in folder added to run, read straight into its buffer.
void readInto(int folder, const std::string& name, const std::string& path, const std::string& shown, FileRun& run) {
  beneath::OpenedFile file = beneath::openForReading(folder, name, path, shown, beneath::Blocking::asIs);
  if (!file.fd.valid()) {
    run.markMissing();
    return;
  }
  readToEnd(file, path, shown, run);
}

}  // namespace

void readInto(const std::string& root, const std::vector<AskedFile>& files, FileRun& run) {
  std::optional<OpenFolders> folders;
  std::exception_ptr rootFailure;  // every file's, when the root cannot be opened
  try {
    folders.emplace(root);
  } catch (...) {
    rootFailure = std::current_exception();
  }
  for (const AskedFile& asked : files) {
    run.startFile();
    try {
      if (asked.refusal) std::rethrow_exception(asked.refusal);
      if (rootFailure) std::rethrow_exception(rootFailure);
      const int folder = folders->holding(asked.path);
      if (folder < 0) {
        run.markMissing();
      } else {
        readInto(folder, splitLast(asked.path).second, asked.path, root + "/" + asked.path, run);
      }
    } catch (...) {
      run.markFailed(std::current_exception());
    }
  }
}

namespace {

// The digest of the file at name in folder, read a chunk at a time; with a
// memo, what it hashed is remembered there.
std::optional<FileDigest> digestIn(int folder, const std::string& name, const std::string& path,
                                   const std::string& shown, DigestMemo* memo) {
  beneath::OpenedFile file = beneath::openForReading(folder, name, path, shown);
  if (!file.fd.valid()) return std::nullopt;
  if (file.size > maxProjectFileBytes) return FileDigest{"", file.size};
  Sha256 hash;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> buffer(digestChunkBytes);
  while (true) {
    ssize_t n = ::read(file.fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Cannot read", shown);
    if (n == 0) break;
    size += static_cast<std::uint64_t>(n);
    if (size > maxProjectFileBytes) return FileDigest{"", size};  // grew past the limit while read
    hash.add(buffer.data(), static_cast<std::size_t>(n));
  }
  FileDigest digest{hash.finishHex(), size};
  // Stamps taken after the read: a change during it leaves them too recent
  // to be remembered.
  struct stat status;
  if (memo && ::fstat(file.fd.get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size) {
    memo->remember(status, digest.sha256);
  }
  return digest;
}

bool sameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::chrono::system_clock::time_point timeOf(const timespec& stamp) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

}  // namespace

std::optional<std::string> DigestMemo::find(const struct stat& status) const {
  const auto found = seen_.find({status.st_dev, status.st_ino});
  if (found == seen_.end()) return std::nullopt;
  const Seen& seen = found->second;
  if (seen.size != status.st_size || !sameStamp(seen.modified, status.st_mtim) ||
      !sameStamp(seen.changed, status.st_ctim)) {
    return std::nullopt;
  }
  return seen.sha256;
}

void DigestMemo::remember(const struct stat& status, std::string sha256) {
  const auto settled = clock_() - settleTime;
  if (timeOf(status.st_mtim) > settled || timeOf(status.st_ctim) > settled) {
    seen_.erase({status.st_dev, status.st_ino});
    return;
  }
  if (seen_.size() >= capacity) seen_.clear();
  seen_[{status.st_dev, status.st_ino}] = Seen{status.st_size, status.st_mtim, status.st_ctim, std::move(sha256)};
}

std::optional<FileDigest> digest(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, false);
  if (!folder.valid()) return std::nullopt;
  return digestIn(folder.get(), splitLast(path).second, path, root + "/" + path, nullptr);
}

std::vector<std::optional<FileDigest>> digests(const std::string& root, const std::vector<std::string>& paths,
                                               DigestMemo& memo) {
  std::vector<std::optional<FileDigest>> found;
  found.reserve(paths.size());
  OpenFolders folders(root);
  for (const std::string& path : paths) {
    const int folder = folders.holding(path);
    if (folder < 0) {
      found.emplace_back();
      continue;
    }
    const std::string name = splitLast(path).second;
    // Only an ordinary file is looked up; anything else takes the way that
    // refuses it.
    struct stat status;
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
      if (std::optional<std::string> known = memo.find(status)) {
        found.push_back(FileDigest{std::move(*known), static_cast<std::uint64_t>(status.st_size)});
        continue;
      }
    }
    found.push_back(digestIn(folder, name, path, root + "/" + path, &memo));
  }
  return found;
}

namespace {

// A link, a pipe, a device or a socket in the target's place is the
// author's, or another program's: no rename replaces it.
void refuseWhatIsNoFile(int folder, const std::string& name, const std::string& target) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(info.st_mode)) throw SymbolicLinkException(target, target);
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) throw NotAFileException(target);
}

}  // namespace

void writeStaged(const std::string& root, const std::string& target, const std::string& staged, const Bytes& bytes) {
  FileDescriptor folder = openParent(root, target, true);
  if (!folder.valid()) fail("Cannot open the folder of", root + "/" + target);
  // The rename will refuse what is no file in the target's place; saying so
  // now fails the write before anything is staged.
  refuseWhatIsNoFile(folder.get(), splitLast(target).second, target);
  writeDurably(folder.get(), splitLast(staged).second, staged, root + "/" + staged, bytes);
}

void replace(const std::string& root, const std::string& staged, const std::string& target) {
  FileDescriptor folder = openParent(root, target, false);
  if (!folder.valid()) fail("Cannot open the folder of", root + "/" + target);
  const std::string stagedName = splitLast(staged).second;
  const std::string name = splitLast(target).second;
  try {
    refuseWhatIsNoFile(folder.get(), name, target);
    if (::renameat(folder.get(), stagedName.c_str(), folder.get(), name.c_str()) != 0) {
      fail("Cannot replace", root + "/" + target);
    }
  } catch (...) {
    ::unlinkat(folder.get(), stagedName.c_str(), 0);  // the write failed: its staged file goes with it
    throw;
  }
  if (::fsync(folder.get()) != 0) fail("Cannot sync the folder of", root + "/" + target);
}

bool isRegularFile(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, false);
  struct stat info {};
  return folder.valid() && ::fstatat(folder.get(), splitLast(path).second.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

std::vector<std::string> listFiles(const std::string& root, const std::string& start,
                                   std::vector<std::string>* unlisted) {
  std::vector<std::string> paths;
  // Links inside are neither listed nor followed; a link on the way to
  // start fails the listing.
  std::function<void(FileDescriptor, const std::string&)> walk = [&](FileDescriptor folder,
                                                                     const std::string& relative) {
    DIR* dir = ::fdopendir(folder.get());
    if (!dir) fail("Cannot list", relative);
    folder.release();
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string path = joined(relative, name);
      struct stat info {};
      if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone since readdir
      if (!text::isValidUtf8(name)) {
        // A name from an old archive: it cannot go into a snapshot's
        // manifest, so it is left out and told rather than failing them all.
        if (unlisted && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))) {
          unlisted->push_back(joined(relative, escapedName(name)) + (S_ISDIR(info.st_mode) ? "/" : ""));
        }
        continue;
      }
      if (S_ISDIR(info.st_mode)) {
        FileDescriptor inner(::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner.valid()) walk(std::move(inner), path);
      } else if (S_ISREG(info.st_mode) && !isStagedPath(path)) {
        paths.push_back(std::move(path));
      }
    }
  };
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid()) return paths;
  FileDescriptor folder = beneath::openFolder(rootFd.get(), start, start, false);
  if (folder.valid()) walk(std::move(folder), start);
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return codec_text::lessByUtf16(a, b); });
  return paths;
}

std::vector<std::string> listStaged(const std::string& root, const std::string& folder) {
  std::vector<std::string> staged;
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid()) return staged;
  FileDescriptor fd = beneath::openFolder(rootFd.get(), folder, folder, false);
  if (!fd.valid()) return staged;
  DIR* dir = ::fdopendir(fd.get());
  if (!dir) fail("Cannot list", root + "/" + folder);
  fd.release();
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  while (dirent* entry = ::readdir(dir)) {
    std::string path = joined(folder, entry->d_name);
    struct stat info {};
    if (isStagedPath(path) && ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      staged.push_back(std::move(path));
    }
  }
  std::sort(staged.begin(), staged.end());
  return staged;
}

void removeLeftoverStaged(const std::string& root, const std::string& folder, std::chrono::seconds minimumAge) {
  FileDescriptor fd;
  try {
    FileDescriptor rootFd = openRoot(root);
    if (rootFd.valid()) fd = beneath::openFolder(rootFd.get(), folder, folder, false);
  } catch (const std::exception&) {
    return;  // a link or an unreadable folder: its leftovers stay
  }
  if (!fd.valid()) return;
  DIR* dir = ::fdopendir(fd.get());
  if (!dir) return;
  fd.release();
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  while (dirent* entry = ::readdir(dir)) {
    if (!hasStagedPathForm(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (now.tv_sec - info.st_mtim.tv_sec < minimumAge.count()) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
}

int openLockFile(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, true);
  if (!folder.valid()) fail("Cannot open the folder of", root + "/" + path);
  const std::string name = splitLast(path).second;
  int fd = ::openat(folder.get(), name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (isLinkAt(folder.get(), name)) throw SymbolicLinkException(path, path);
    fail("Cannot open", root + "/" + path);
  }
  return fd;
}

void remove(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, false);
  if (!folder.valid()) return;
  if (::unlinkat(folder.get(), splitLast(path).second.c_str(), 0) != 0 && !isMissing(errno)) {
    fail("Cannot delete", root + "/" + path);
  }
}

}  // namespace tavro::format::local_files
