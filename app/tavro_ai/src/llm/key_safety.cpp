#include "tavro_ai/llm/key_safety.hpp"

#include "llm/uri.hpp"

#include <tavro_platform/http/redirects.hpp>

#include <algorithm>
#include <string>

namespace tavro::ai {
namespace {

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// The host of an authority ("host:port", "[v6]:port"), without brackets.
std::string_view hostOf(std::string_view authority) {
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    return close == std::string_view::npos ? std::string_view() : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.rfind(':'));
}

}  // namespace

bool isWellFormedKey(std::string_view key) {
  return std::none_of(key.begin(), key.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

bool keepsKeysPrivate(std::string_view address) {
  const auto schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  const std::string scheme = lowerAscii(address.substr(0, schemeEnd));
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  const std::string authority = detail::uriAuthority(address);
  return platform::isLoopbackHost(hostOf(authority));
}

}  // namespace tavro::ai
