/*
 * Turns private-use marker units back into readable signs and copies other units through
 * unchanged.
 */
#include "tavro_tinyvoca/dizione/visible_marks.hpp"

#include <string>

namespace tavro::tinyvoca {

std::u16string visibleMarks(std::u16string_view rewritten) {
  std::u16string out;
  for (char16_t unit : rewritten) {
    switch (unit) {
      case 0xE000: out += u'['; break;
      case 0xE001: out += u']'; break;
      case 0xE003: out += u'|'; break;
      case 0xE004: out += u'$'; break;
      default:
        // The unit's offset from 0xE100 is written in decimal, so 0xE10C becomes "#12".
        if (unit >= 0xE100 && unit <= 0xF8FF) {
          const std::string k = std::to_string(unit - 0xE100);
          out += u'#';
          out.append(k.begin(), k.end());
        } else {
          out += unit;
        }
    }
  }
  return out;
}

}  // namespace tavro::tinyvoca
