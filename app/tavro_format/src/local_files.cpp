#include "local_files.hpp"

#include "tavro_format/errors.hpp"
#include "tavro_format/storage_backend.hpp"
#include "codec_text.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace tavro::format::local_files {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Closes now, so that a failed close is reported.
  void close(const std::string& path) {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) fail("Cannot close", path);
  }

 private:
  int fd_;
};

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// The folder part and the name of a relative path.
std::pair<std::string, std::string> splitLast(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

bool isLinkAt(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// The root itself may be reached through links (the author chose where it
// lies); below it, nothing is. Missing: an invalid descriptor.
FileDescriptor openRoot(const std::string& root) {
  FileDescriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() && !isMissing(errno)) fail("Cannot open the folder", root);
  return fd;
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

// Opens folder beneath root one part at a time, each part opened from its
// parent's descriptor with O_NOFOLLOW. With create, missing parts are made
// and each new one's entry fsynced into its parent, so that a file made
// durable inside cannot be lost with the folder after a crash.
FileDescriptor walkBeneath(int root, const std::string& folder, const std::string& forPath, bool create) {
  FileDescriptor fd(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (!fd.valid()) fail("Cannot open the folder of", forPath);
  std::string reached;
  for (std::size_t start = 0; start < folder.size();) {
    std::size_t slash = std::min(folder.find('/', start), folder.size());
    const std::string segment = folder.substr(start, slash - start);
    start = slash + 1;
    reached = joined(reached, segment);
    int next = ::openat(fd.get(), segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      if (::mkdirat(fd.get(), segment.c_str(), 0755) != 0 && errno != EEXIST) fail("Cannot create the folder", reached);
      if (::fsync(fd.get()) != 0) fail("Cannot sync the folder above", reached);
      next = ::openat(fd.get(), segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      if (isLinkAt(fd.get(), segment)) throw SymbolicLinkException(forPath, reached);
      if (isMissing(errno)) return FileDescriptor();
      fail("Cannot open the folder", reached);
    }
    fd = FileDescriptor(next);
  }
  return fd;
}

// The kernel resolves the whole folder beneath root in one call, refusing
// links and "..", where it can; else the walk does the same part by part.
// Missing: an invalid descriptor.
FileDescriptor openBeneath(int root, const std::string& folder, const std::string& forPath, bool create) {
  if (folder.empty() || create) return walkBeneath(root, folder, forPath, create);
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, root, folder.c_str(), &how, sizeof how);
  if (fd >= 0) return FileDescriptor(static_cast<int>(fd));
  if (isMissing(errno)) return FileDescriptor();
  // A link on the way (ELOOP, EXDEV) or an older kernel (ENOSYS): the walk
  // finds which part is the link, or does the work itself.
  return walkBeneath(root, folder, forPath, create);
}

// The folder that holds path, beneath root; missing: an invalid descriptor.
FileDescriptor openParent(const std::string& root, const std::string& path, bool create) {
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid() && create) {
    makeRoot(root);
    rootFd = openRoot(root);
  }
  if (!rootFd.valid()) return rootFd;
  return openBeneath(rootFd.get(), splitLast(path).first, path, create);
}

// Writes, flushes and fsyncs a new file in folder; removes it when any of
// that fails, so a full disk leaves no partial file behind.
void writeDurably(int folder, const std::string& name, const std::string& path, const std::string& shown,
                  const Bytes& bytes) {
  FileDescriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd.valid()) {
    if (isLinkAt(folder, name)) throw SymbolicLinkException(path, path);
    fail("Cannot create", shown);
  }
  try {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("Cannot write", shown);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) fail("Cannot sync", shown);
    fd.close(shown);
  } catch (...) {
    ::unlinkat(folder, name.c_str(), 0);
    throw;
  }
}

}  // namespace

std::optional<Bytes> read(const std::string& root, const std::string& path) {
  FileDescriptor folder = openParent(root, path, false);
  if (!folder.valid()) return std::nullopt;
  const std::string name = splitLast(path).second;
  FileDescriptor fd(::openat(folder.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) {
    if (isLinkAt(folder.get(), name)) throw SymbolicLinkException(path, path);
    if (isMissing(errno)) return std::nullopt;
    fail("Cannot open", root + "/" + path);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) fail("Cannot inspect", root + "/" + path);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    fail("Cannot read", root + "/" + path);
  }
  // Read straight into the result, which grows should the file have grown
  // since fstat.
  Bytes bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Cannot read", root + "/" + path);
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

void writeStaged(const std::string& root, const std::string& target, const std::string& staged, const Bytes& bytes) {
  FileDescriptor folder = openParent(root, target, true);
  if (!folder.valid()) fail("Cannot open the folder of", root + "/" + target);
  writeDurably(folder.get(), splitLast(staged).second, staged, root + "/" + staged, bytes);
}

void replace(const std::string& root, const std::string& staged, const std::string& target) {
  FileDescriptor folder = openParent(root, target, false);
  if (!folder.valid()) fail("Cannot open the folder of", root + "/" + target);
  const std::string stagedName = splitLast(staged).second;
  const std::string name = splitLast(target).second;
  try {
    // A link in the target's place is the author's; it is not replaced.
    if (isLinkAt(folder.get(), name)) throw SymbolicLinkException(target, target);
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
  return folder.valid() &&
         ::fstatat(folder.get(), splitLast(path).second.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

std::vector<std::string> listFiles(const std::string& root, const std::string& start) {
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
  FileDescriptor folder = openBeneath(rootFd.get(), start, start, false);
  if (folder.valid()) walk(std::move(folder), start);
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return codec_text::lessByUtf16(a, b); });
  return paths;
}

std::vector<std::string> listStaged(const std::string& root, const std::string& folder) {
  std::vector<std::string> staged;
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid()) return staged;
  FileDescriptor fd = openBeneath(rootFd.get(), folder, folder, false);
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
    if (rootFd.valid()) fd = openBeneath(rootFd.get(), folder, folder, false);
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
