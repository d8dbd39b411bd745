/*
 * Reads and writes whole files through POSIX calls that refuse a symbolic link as the last part of
 * the path, and turns a time into compact text. A replacement is written to a temporary sibling
 * first and then renamed over the target, so a reader of the target finds the old bytes or the new
 * ones. Failed opens, writes and renames throw std::system_error, while a missing file reads as an
 * empty optional.
 */
#include "tavro/audio/shared/audio_files.hpp"

#include <tavro_format/utc_time.hpp>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace tavro::audio {

namespace {

[[noreturn]] void failOn(const std::filesystem::path& path, const char* what, int error) {
  throw std::system_error(error, std::generic_category(), std::string("Tavro could not ") + what + " " + path.string());
}

}  // namespace

void writeFileNoFollow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failOn(path, "write", errno);
  std::size_t written = 0;
  // write may take fewer bytes than offered, so the loop goes on from there: with 10 bytes and a
  // first result of 4, the next call offers the 6 from offset 4.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      failOn(path, "write", error);
    }
    written += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  // Kept before close, which may change errno.
  const int error = errno;
  ::close(fd);
  if (!synced) failOn(path, "write", error);
}

void replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::uint32_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != sizeof random) random = std::random_device{}();
  // The temporary stays in the target's folder because rename cannot cross file systems.
  std::filesystem::path temporary = path;
  temporary += "." + std::to_string(random & ((1u << 30) - 1)) + ".tmp";
  writeFileNoFollow(temporary, bytes);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    failOn(path, "replace", error);
  }
}

std::optional<std::vector<std::uint8_t>> readFileNoFollow(const std::filesystem::path& path, std::uint64_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    failOn(path, "read", errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > limit) {
    ::close(fd);
    failOn(path, "read", EFBIG);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank after fstat ends early; this drops the zero-filled tail.
  bytes.resize(got);
  return bytes;
}

std::string compactUtcTime(std::chrono::system_clock::time_point at) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at);
  const std::string text = format::formatUtcTime(std::chrono::time_point_cast<std::chrono::microseconds>(seconds));
  std::string compact;
  // A text starting 2024-05-06T07:08:09 becomes 20240506T070809Z, without any fraction.
  for (char c : text.substr(0, 19)) {
    if (c != '-' && c != ':') compact += c;
  }
  return compact + "Z";
}

}  // namespace tavro::audio
