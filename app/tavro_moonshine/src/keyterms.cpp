/*
 * Cleans key terms in the order given, so that a comma can later separate them in one joined
 * string.
 */
#include "tavro_moonshine/moonshine_transcriber.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <set>

namespace tavro::moonshine {

namespace {
constexpr std::size_t kMostKeyterms = 200;
}

std::vector<std::string> sanitizeKeyterms(const std::vector<std::string>& terms) {
  static const platform::Regex spaces(u"\\s+");
  static const platform::Regex ends(u"^ | $");
  std::vector<std::string> kept;
  std::set<std::string> seen;
  for (const auto& term : terms) {
    std::u16string text = platform::toUtf16(term);
    std::replace(text.begin(), text.end(), u',', u' ');
    // The runs collapse first, so one space at most is left at each end: " foo,,bar " becomes "
    // foo bar ", then "foo bar".
    const std::string clean = platform::toUtf8(ends.replaceAll(spaces.replaceAll(text, u" "), u""));
    if (clean.empty() || !seen.insert(clean).second) continue;
    kept.push_back(clean);
    if (kept.size() == kMostKeyterms) break;
  }
  return kept;
}

}  // namespace tavro::moonshine
