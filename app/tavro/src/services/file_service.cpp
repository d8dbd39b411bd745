#include "tavro/services/file_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavro::services {

std::string extensionOf(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return extension;
}

std::string savedFileName(const std::string& chosen, const std::string& suggested) {
  const std::string extension = extensionOf(suggested);
  if (extension.empty()) return chosen;
  const std::string ending = "." + extension;
  const auto endsWith = [](const std::string& name, const std::string& end) {
    return name.size() > end.size() && "." + extensionOf(name.substr(name.size() - end.size())) == end;
  };
  if (!endsWith(chosen, ending)) return chosen + suggested.substr(suggested.size() - ending.size());
  const std::string shorter = chosen.substr(0, chosen.size() - ending.size());
  return endsWith(shorter, ending) ? shorter : chosen;
}

PickedFile readPickedFile(const std::string& path, std::uintmax_t maxBytes) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  // Without blocking, so that opening a pipe nobody writes to returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw PickedFileUnreadable("The file " + name + " could not be read: " + std::strerror(errno) + ".");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    throw PickedFileUnreadable("The file " + name + " is not a regular file, so Tavro does not open it.");
  }
  const std::string tooLarge = "The file " + name + " is too large to open.";
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) throw PickedFileUnreadable(tooLarge);
  PickedFile picked{name, std::vector<std::uint8_t>(static_cast<std::size_t>(status.st_size) + 1)};
  std::size_t filled = 0;
  while (true) {
    if (filled == picked.bytes.size()) {
      if (filled > maxBytes) throw PickedFileUnreadable(tooLarge);
      picked.bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, picked.bytes.size() * 2 + 4096));
    }
    const ssize_t n = ::read(fd, picked.bytes.data() + filled, picked.bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw PickedFileUnreadable("The file " + name + " could not be read: " + std::strerror(errno) + ".");
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > maxBytes) throw PickedFileUnreadable(tooLarge);
  picked.bytes.resize(filled);
  return picked;
}

void requireAllowedExtension(const std::string& name, const std::vector<std::string>& allowedExtensions) {
  if (allowedExtensions.empty()) return;
  std::string extension = extensionOf(name);
  if (std::find(allowedExtensions.begin(), allowedExtensions.end(), extension) != allowedExtensions.end()) return;
  std::string message = "Choose a ";
  for (std::size_t i = 0; i < allowedExtensions.size(); ++i) {
    if (i > 0) message += ", ";
    message += "." + allowedExtensions[i];
  }
  throw PickedFileFormatError(message + " file", name);
}

}  // namespace tavro::services
