#include "llm/uri.hpp"

namespace tavro::ai::detail {

UriParts splitUri(std::string_view uri) {
  UriParts parts;
  std::size_t authorityStart = 0;
  if (auto scheme = uri.find("://"); scheme != std::string_view::npos) authorityStart = scheme + 3;
  const std::size_t pathStart = uri.find_first_of("/?#", authorityStart);
  if (pathStart == std::string_view::npos) {
    parts.prefix = uri;
    return parts;
  }
  parts.prefix = uri.substr(0, pathStart);
  const std::size_t suffixStart = uri.find_first_of("?#", pathStart);
  if (suffixStart == std::string_view::npos) {
    parts.path = uri.substr(pathStart);
  } else {
    parts.path = uri.substr(pathStart, suffixStart - pathStart);
    parts.suffix = uri.substr(suffixStart);
  }
  return parts;
}

std::string uriAuthority(std::string_view uri) {
  std::string prefix = splitUri(uri).prefix;
  if (auto scheme = prefix.find("://"); scheme != std::string::npos) prefix.erase(0, scheme + 3);
  if (auto at = prefix.rfind('@'); at != std::string::npos) prefix.erase(0, at + 1);
  return prefix;
}

std::string withoutTrailingSlashes(std::string_view uri) {
  while (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  return std::string(uri);
}

}  // namespace tavro::ai::detail
