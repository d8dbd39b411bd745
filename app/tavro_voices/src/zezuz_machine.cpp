#include "tavro_voices/zezuz_machine.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

namespace tavro::voices {

std::optional<std::string> zezuzLanguage(std::string_view language) {
  static const std::pair<const char*, const char*> codes[] = {
      {"english", "en_us"}, {"en", "en_us"},    {"auto", "en_us"}, {"french", "fr_fr"},
      {"fr", "fr_fr"},      {"german", "de"},   {"de", "de"},      {"spanish", "es"},
      {"es", "es"},         {"italian", "it"},  {"it", "it"},      {"portuguese", "pt_br"},
      {"pt", "pt_br"},      {"russian", "ru"},  {"ru", "ru"},      {"chinese", "zh"},
      {"zh", "zh"},         {"japanese", "ja"}, {"ja", "ja"},      {"korean", "ko"},
      {"ko", "ko"},
  };
  std::string lower(language);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [name, code] : codes) {
    if (lower == name) return code;
  }
  return std::nullopt;
}

bool zezuzCpuSupportedBy(std::string_view cpuinfo) {
  static const std::regex featureLine(R"((?:^|\n)(?:Features|flags)[ \t]*:[ \t]*([^\n]*))");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(cpuinfo.begin(), cpuinfo.end(), match, featureLine)) return false;
  std::set<std::string> words;
  std::stringstream rest(match[1].str());
  for (std::string word; std::getline(rest, word, ' ');) words.insert(word);
  auto has = [&](const char* word) { return words.count(word) > 0; };
  if (has("asimd")) return has("asimddp") && has("fphp");
  return has("avx2") && has("fma") && has("f16c") && has("bmi2");
}

bool zezuzCpuSupported(const std::string& systemRoot) {
  std::ifstream file(systemRoot + "/proc/cpuinfo", std::ios::binary);
  if (!file) return false;
  std::string text((std::istreambuf_iterator<char>(file)), {});
  return zezuzCpuSupportedBy(text);
}

}  // namespace tavro::voices
