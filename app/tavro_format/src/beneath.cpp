#include "tavro_format/beneath.hpp"

#include "tavro_format/errors.hpp"
#include "tavro_format/paths.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tavro::format::beneath {
namespace {

[[noreturn]] void failBeneath(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

bool missing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string joinedPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

void requirePlainRelative(const std::string& path) {
  if (!isSafeRelativePath(path)) throw std::invalid_argument("The path " + path + " leaves its folder.");
}

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// One part at a time, each opened from its parent's descriptor with
// O_NOFOLLOW, so no part can be a link and ".." never appears. With create,
// missing parts are made and each new one's entry fsynced into its parent,
// so that a file made durable inside cannot be lost with the folder after a
// crash.
FileDescriptor walk(int root, const std::string& folder, const std::string& forPath, bool create,
                    NewFolders newFolders) {
  FileDescriptor fd(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (!fd.valid()) failBeneath("Cannot open the folder of", forPath);
  std::string reached;
  for (std::size_t start = 0; start < folder.size();) {
    std::size_t slash = std::min(folder.find('/', start), folder.size());
    const std::string segment = folder.substr(start, slash - start);
    start = slash + 1;
    reached = joinedPath(reached, segment);
    int next = ::openat(fd.get(), segment.c_str(), folderFlags);
    if (next < 0 && errno == ENOENT && create) {
      if (::mkdirat(fd.get(), segment.c_str(), 0755) != 0 && errno != EEXIST) {
        failBeneath("Cannot create the folder", reached);
      }
      if (newFolders == NewFolders::flushed && ::fsync(fd.get()) != 0) {
        failBeneath("Cannot sync the folder above", reached);
      }
      next = ::openat(fd.get(), segment.c_str(), folderFlags);
    }
    if (next < 0) {
      if (isLinkAt(fd.get(), segment)) throw SymbolicLinkException(forPath, reached);
      if (missing(errno)) return FileDescriptor();
      failBeneath("Cannot open the folder", reached);
    }
    fd = FileDescriptor(next);
  }
  return fd;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

void FileDescriptor::close(const std::string& path) {
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) failBeneath("Cannot close", path);
}

FileDescriptor openRoot(const std::string& root) {
  FileDescriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() && !missing(errno)) failBeneath("Cannot open the folder", root);
  return fd;
}

bool isLinkAt(int folder, const std::string& name) {
  // Asked after a failed call, whose errno the caller goes on to report: a
  // missing name must not turn "Too many open files" into "No such file".
  const int error = errno;
  struct stat info {};
  const bool link = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
  errno = error;
  return link;
}

std::pair<std::string, std::string> splitLast(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// The kernel resolves the whole folder beneath root in one call, refusing
// links and "..", where it can; else the walk does the same part by part.
FileDescriptor openFolder(int root, const std::string& folder, const std::string& forPath, bool create,
                          NewFolders newFolders) {
  if (folder.empty()) return walk(root, folder, forPath, false, newFolders);
  requirePlainRelative(folder);
  if (create) return walk(root, folder, forPath, create, newFolders);
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, root, folder.c_str(), &how, sizeof how);
  if (fd >= 0) return FileDescriptor(static_cast<int>(fd));
  if (missing(errno)) return FileDescriptor();
  // A link on the way (ELOOP, EXDEV) or an older kernel (ENOSYS): the walk
  // finds which part is the link, or does the work itself.
  return walk(root, folder, forPath, create, newFolders);
}

namespace {

// O_NONBLOCK lets open return at once on a FIFO or device; the descriptor
// of an ordinary file then blocks again as usual.
std::uint64_t requireOrdinary(const FileDescriptor& fd, const std::string& path, const std::string& shown,
                              Blocking blocking = Blocking::restore) {
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) failBeneath("Cannot inspect", shown);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    failBeneath("Cannot read", shown);
  }
  if (!S_ISREG(info.st_mode)) throw NotAFileException(path);
  if (blocking == Blocking::asIs) return static_cast<std::uint64_t>(info.st_size);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) failBeneath("Cannot prepare", shown);
  return static_cast<std::uint64_t>(info.st_size);
}

// After a failed open: a socket or a FIFO without a writer refuses to open
// at all; that is told as what it is, keeping errno otherwise.
void refuseIfNotAFile(int folder, const std::string& name, const std::string& path) {
  const int error = errno;
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) {
    throw NotAFileException(path);
  }
  errno = error;
}

}  // namespace

OpenedFile openForReading(int folder, const std::string& name, const std::string& path, const std::string& shown,
                          Blocking blocking) {
  // A device is not even opened: opening some has effects of its own. One
  // swapped in after this look is still refused once open.
  errno = 0;
  refuseIfNotAFile(folder, name, path);
  FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    if (isLinkAt(folder, name)) throw SymbolicLinkException(path, path);
    if (missing(errno)) return OpenedFile{FileDescriptor(), 0};
    refuseIfNotAFile(folder, name, path);
    failBeneath("Cannot open", shown);
  }
  const std::uint64_t size = requireOrdinary(fd, path, shown, blocking);
  return {std::move(fd), size};
}

FileDescriptor createFileIn(int folder, const std::string& name, const std::string& path, const std::string& shown,
                            Existing existing) {
  // Refusing what is there, the open succeeds only by making a new ordinary
  // file, which needs no checking; replacing, a FIFO in the file's place
  // would hold the open without O_NONBLOCK, and whatever it opened is
  // checked before it is written.
  const int flags = existing == Existing::refuse ? O_EXCL : O_TRUNC | O_NONBLOCK;
  FileDescriptor fd(
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | flags, 0644));
  if (!fd.valid()) {
    if (isLinkAt(folder, name)) throw SymbolicLinkException(path, path);
    refuseIfNotAFile(folder, name, path);
    failBeneath("Cannot create", shown);
  }
  if (existing == Existing::replace) requireOrdinary(fd, path, shown);
  return fd;
}

FileDescriptor createFile(const std::string& root, const std::string& path, Existing existing) {
  requirePlainRelative(path);
  FileDescriptor rootFd = openRoot(root);
  if (!rootFd.valid()) failBeneath("Cannot open the folder", root);
  const auto [folderPart, name] = splitLast(path);
  FileDescriptor folder = openFolder(rootFd.get(), folderPart, path, true);
  if (!folder.valid()) {
    errno = ENOTDIR;  // a file stands where a folder of the path should be
    failBeneath("Cannot create the folder of", root + "/" + path);
  }
  return createFileIn(folder.get(), name, path, root + "/" + path, existing);
}

void writeAll(int fd, const void* data, std::size_t size, const std::string& path) {
  const auto* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, next, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failBeneath("Cannot write", path);
    next += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace tavro::format::beneath
