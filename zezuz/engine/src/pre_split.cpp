#include "text_tokenisation.h"

#include "char_class.h"

#include <zezuz_utf8/utf8.h>

namespace tavro::zezuz {

// Runs of up to three digits, runs of two or more other characters (with an
// optional leading space and trailing line breaks and slashes) and runs of
// spaces before a line break or the end become pieces of their own; the
// stretches between them stay whole, so merges may join words across spaces.
std::vector<std::pair<size_t, size_t>> split_pieces(std::string_view text, size_t begin, size_t end) {
  std::vector<std::pair<size_t, size_t>> pieces;
  if (begin >= end) return pieces;
  const std::vector<utf8::DecodedChar> chars = utf8::decode(text, begin, end);
  const size_t n = chars.size();
  auto cls = [&](size_t i) { return char_class(chars[i].code_point); };
  auto byte_at = [&](size_t i) { return i < n ? chars[i].begin : end; };

  size_t m = 0, j = 0;
  auto emit = [&](size_t l) {
    if (m < j) pieces.emplace_back(byte_at(m), byte_at(j));
    pieces.emplace_back(byte_at(j), byte_at(l));
    j = m = l;
  };
  while (j < n) {
    if (cls(j) == CharClass::number) {
      size_t l = j;
      while (l < n && l < j + 3 && cls(l) == CharClass::number) ++l;
      emit(l);
      continue;
    }
    const size_t t = chars[j].code_point == U' ' ? j + 1 : j;
    if (t < n) {
      size_t l = t;
      while (l < n && cls(l) == CharClass::other) ++l;
      if (l - t >= 2) {
        while (l < n && (chars[l].code_point == U'\n' || chars[l].code_point == U'\r' || chars[l].code_point == U'/')) {
          ++l;
        }
        emit(l);
        continue;
      }
    }
    if (chars[j].code_point == U' ') {
      size_t l = j;
      while (l < n && chars[l].code_point == U' ') ++l;
      if (l == n) {
        emit(n);
      } else if (cls(l) == CharClass::white_space) {
        emit(l);
      } else if (l - j >= 2) {
        emit(l - 1);
      } else {
        ++j;
      }
      continue;
    }
    ++j;
  }
  if (m < n) pieces.emplace_back(byte_at(m), end);
  return pieces;
}

}  // namespace tavro::zezuz
