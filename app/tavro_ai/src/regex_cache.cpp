#include "regex_cache.hpp"

#include "tavro_platform/text/utf16.hpp"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace tavro::ai::detail {

const platform::Regex& fixedRegex(std::u16string_view pattern, platform::RegexOptions options) {
  using Key = std::tuple<std::u16string, bool, bool>;
  static std::mutex mutex;
  static std::map<Key, platform::Regex> compiled;
  std::lock_guard lock(mutex);
  Key key{std::u16string(pattern), options.caseInsensitive, options.multiline};
  auto it = compiled.find(key);
  if (it == compiled.end()) it = compiled.emplace(key, platform::Regex(pattern, options)).first;
  return it->second;
}

bool matchesUtf8(const platform::Regex& regex, std::string_view utf8) {
  return regex.hasMatch(platform::toUtf16(utf8));
}

}  // namespace tavro::ai::detail
