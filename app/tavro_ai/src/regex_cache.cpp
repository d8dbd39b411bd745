/*
 * Compiles each fixed pattern on first use and hands out references that stay valid while the
 * process runs.
 */
#include "regex_cache.hpp"

#include "tavro_platform/text/utf16.hpp"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace tavro::ai::detail {

const platform::Regex& fixedRegex(const FixedPattern& pattern) {
  using Key = std::pair<std::u16string, bool>;
  static std::mutex mutex;
  // A std::map keeps its elements in place when others are added, and nothing is erased, so
  // returned references hold. The case flag is part of the key because the same source compiles
  // differently with it.
  static std::map<Key, platform::Regex> compiled;
  std::lock_guard lock(mutex);
  Key key{std::u16string(pattern.source), pattern.ignoreCase};
  auto it = compiled.find(key);
  if (it == compiled.end()) {
    it = compiled.emplace(key, platform::Regex(pattern.source, {.caseInsensitive = pattern.ignoreCase})).first;
  }
  return it->second;
}

bool matchesUtf8(const platform::Regex& regex, std::string_view utf8) {
  return regex.hasMatch(platform::toUtf16(utf8));
}

}  // namespace tavro::ai::detail
