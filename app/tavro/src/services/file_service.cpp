#include "tavro/services/file_service.hpp"

#include <algorithm>

namespace tavro::services {

std::string extensionOf(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return extension;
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
