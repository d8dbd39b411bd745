/*
 * Splits a location text into a normalised path and a map of decoded query parameters, dropping
 * the fragment. The path is not percent-decoded. "tasks/?q=a+b&x#top" gives the path "/tasks", q
 * as "a b" and x as an empty value.
 */
#include "tavro_platform/ui/location.hpp"

#include <glib.h>

#include <memory>

namespace tavro::platform::ui {

namespace {

// Query text uses "+" for a blank; a malformed escape is kept as written.
std::string decodeComponent(std::string text) {
  for (char& c : text) {
    // Done before the percent escapes are decoded, so a plus written as "%2B" stays a plus.
    if (c == '+') c = ' ';
  }
  std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(text.c_str(), nullptr), g_free);
  return decoded ? std::string(decoded.get()) : text;
}

std::string normalisePath(std::string path) {
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

Location Location::parse(const std::string& text) {
  Location location;
  std::string withoutFragment = text.substr(0, text.find('#'));
  auto mark = withoutFragment.find('?');
  location.path = normalisePath(withoutFragment.substr(0, mark));
  if (mark == std::string::npos) return location;

  std::string query = withoutFragment.substr(mark + 1);
  std::size_t start = 0;
  // A trailing "&" leaves start equal to the size: that last pair is empty and skipped, and start
  // then passes the size and ends the loop.
  while (start <= query.size()) {
    auto end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    if (!pair.empty()) {
      // Split at the first "=" and before decoding, so "a=b=c" gives a the value "b=c".
      auto equals = pair.find('=');
      std::string name = decodeComponent(pair.substr(0, equals));
      std::string value = equals == std::string::npos ? "" : decodeComponent(pair.substr(equals + 1));
      location.query[name] = value;  // a repeated name keeps its last value
    }
    start = end + 1;
  }
  return location;
}

std::optional<std::string> Location::queryParameter(const std::string& name) const {
  auto found = query.find(name);
  if (found == query.end()) return std::nullopt;
  return found->second;
}

}  // namespace tavro::platform::ui
