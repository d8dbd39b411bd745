#include "tavro_format/paths.hpp"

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

}  // namespace tavro::format
