#include "text_tokenisation.h"

#include <zezuz_utf8/utf8.h>

namespace tavro::zezuz {
namespace {

bool printable(int b) { return (b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xAC) || b >= 0xAE; }

}  // namespace

const std::array<std::string, 256>& byte_symbols() {
  // Printable bytes stand for themselves; the others, in order, for U+0100 onward.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    char32_t next = 0x100;
    for (int b = 0; b < 256; ++b) utf8::append(t[b], printable(b) ? static_cast<char32_t>(b) : next++);
    return t;
  }();
  return table;
}

}  // namespace tavro::zezuz
