#pragma once

#include <string>
#include <string_view>

// The few address manipulations the clients need, on the text of an
// absolute URI: scheme://authority/path?query#fragment.
namespace tavro::ai::detail {

struct UriParts {
  std::string prefix;  // scheme and authority, "http://host:1234"
  std::string path;
  std::string suffix;  // "?query#fragment", kept as given
};

UriParts splitUri(std::string_view uri);

// Host and port as written, without any user information.
std::string uriAuthority(std::string_view uri);

// The address with all trailing "/" removed.
std::string withoutTrailingSlashes(std::string_view uri);

}  // namespace tavro::ai::detail
