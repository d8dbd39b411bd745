#pragma once

#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <string>
#include <string_view>
#include <vector>

// Phones written back as phone text ("b ˈʌ ʔ n̩") so that a failing case
// shows the whole pronunciation.
namespace tavro::tinyvoca::test {

inline std::string show(const Phones& phones) {
  std::u16string text;
  for (const Ph& ph : phones) {
    if (!text.empty()) text += u' ';
    if (ph.stress == 1) text += u'\u02c8';
    if (ph.stress == 2) text += u'\u02cc';
    text += ph.phone;
  }
  return platform::toUtf8(text);
}

// "B AH1 T" as a list of symbols; "" as none.
inline std::vector<std::u16string> words(std::string_view spaced) {
  std::vector<std::u16string> out;
  std::size_t at = 0;
  while (at < spaced.size()) {
    std::size_t end = spaced.find(' ', at);
    if (end == std::string_view::npos) end = spaced.size();
    if (end > at) out.push_back(platform::toUtf16(spaced.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

}  // namespace tavro::tinyvoca::test
