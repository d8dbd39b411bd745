#include "local_files.hpp"

#include "tavro_format/storage_backend.hpp"
#include "codec_text.hpp"


#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failed close is reported.
  void close(const std::string& path) {
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) fail("Cannot close", path);
  }

 private:
  int fd_;
};

std::string parentOf(const std::string& absolute) {
  std::size_t slash = absolute.rfind('/');
  return slash == 0 ? "/" : absolute.substr(0, slash);
}

void syncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) fail("Cannot open the folder", folder);
  if (::fsync(fd.get()) != 0) fail("Cannot sync the folder", folder);
}

// Each new folder's entry is fsynced into its parent, so that a file made
// durable inside it cannot be lost with the folder after a crash.
void makeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) == 0) {
      syncFolder(parentOf(part));
    } else if (errno != EEXIST) {
      fail("Cannot create the folder", part);
    }
    if (slash == std::string::npos) return;
  }
}

// Writes, flushes and fsyncs a new file; on failure the file stays behind.
void writeDurably(const std::string& absolute, const Bytes& bytes) {
  FileDescriptor fd(::open(absolute.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (fd.get() < 0) fail("Cannot create", absolute);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Cannot write", absolute);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail("Cannot sync", absolute);
  fd.close(absolute);
}

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

std::optional<Bytes> read(const std::string& absolute) {
  FileDescriptor fd(::open(absolute.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) {
    if (isMissing(errno)) return std::nullopt;
    fail("Cannot open", absolute);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) fail("Cannot inspect", absolute);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    fail("Cannot read", absolute);
  }
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  unsigned char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Cannot read", absolute);
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

void writeStaged(const std::string& target, const std::string& staged, const Bytes& bytes) {
  makeFolders(parentOf(target));
  writeDurably(staged, bytes);
}

void replace(const std::string& staged, const std::string& target) {
  if (::rename(staged.c_str(), target.c_str()) != 0) fail("Cannot replace", target);
  syncFolder(parentOf(target));
}

bool isRegularFile(const std::string& absolute) {
  struct stat info {};
  return ::lstat(absolute.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> listFiles(const std::string& root, const std::string& start) {
  std::vector<std::string> paths;
  // Symbolic links are neither listed nor followed: a link could lead out
  // of the project folder.
  std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& folder,
                                                                         const std::string& relative) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
      if (isMissing(errno)) return;
      fail("Cannot list", folder);
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string absolute = folder + "/" + name;
      std::string path = relative.empty() ? name : relative + "/" + name;
      struct stat info {};
      if (::lstat(absolute.c_str(), &info) != 0) continue;  // gone since readdir
      if (S_ISDIR(info.st_mode)) {
        walk(absolute, path);
      } else if (S_ISREG(info.st_mode) && !isStagedPath(path)) {
        paths.push_back(std::move(path));
      }
    }
  };
  struct stat info {};
  if (::lstat(start.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::string relative = start.size() > root.size() ? start.substr(root.size() + 1) : "";
    walk(start, relative);
  }
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return codec_text::lessByUtf16(a, b); });
  return paths;
}

std::vector<std::string> listStaged(const std::string& absolute, const std::string& folder) {
  std::vector<std::string> staged;
  DIR* dir = ::opendir(absolute.c_str());
  if (!dir) {
    if (isMissing(errno)) return staged;
    fail("Cannot list", absolute);
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  while (dirent* entry = ::readdir(dir)) {
    std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (isStagedPath(path) && ::lstat((absolute + "/" + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      staged.push_back(std::move(path));
    }
  }
  std::sort(staged.begin(), staged.end());
  return staged;
}

void removeLeftoverStaged(const std::string& root, const std::string& folder, std::chrono::seconds minimumAge) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t start = 0; fd >= 0 && start < folder.size();) {
    std::size_t slash = std::min(folder.find('/', start), folder.size());
    std::string segment = folder.substr(start, slash - start);
    start = slash + 1;
    if (segment.empty() || segment == ".") continue;
    int inner = ::openat(fd, segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = inner;
  }
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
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

void remove(const std::string& absolute) {
  if (::unlink(absolute.c_str()) != 0 && !isMissing(errno)) fail("Cannot delete", absolute);
}

}  // namespace tavro::format::local_files
