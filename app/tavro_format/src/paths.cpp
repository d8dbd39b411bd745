#include "tavro_format/paths.hpp"

#include <tavro_text/utf.hpp>

namespace tavro::format {

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool isDocumentPath(std::string_view path) {
  if (!isSafeRelativePath(path)) return false;
  bool inDocumentFolder = path.starts_with("text/") || path.starts_with("notes/") || path.starts_with("plan/notes/");
  return inDocumentFolder && (path.ends_with(".md") || path.ends_with(".fountain"));
}

std::string escapedName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const text::Decoded decoded = text::decodeUtf8(name, at);
    for (std::size_t i = at; i < at + decoded.length; ++i) {
      const auto byte = static_cast<unsigned char>(name[i]);
      if (decoded.wellFormed && byte >= 0x20 && byte != 0x7F) {
        shown += name[i];
      } else {
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
    at += decoded.length;
  }
  return shown;
}

}  // namespace tavro::format
