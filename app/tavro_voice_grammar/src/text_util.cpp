/*
 * Upper-cases the first character that has case, stepping over digits and punctuation by whole
 * code points, so "'tis" becomes "'Tis"; a word without such a character comes back unchanged.
 */
#include "text_util.hpp"

namespace tavro::voice::detail {

std::u16string capFirst(std::u16string_view word) {
  for (std::size_t i = 0; i < word.size();) {
    const auto d = text::decodeUtf16(word, i);
    const auto one = word.substr(i, d.length);
    const auto upper = platform::toUpperCase(one);
    if (upper != platform::toLowerCase(one)) {
      std::u16string out(word.substr(0, i));
      out += upper;
      out += word.substr(i + d.length);
      return out;
    }
    i += d.length;
  }
  return std::u16string(word);
}

}  // namespace tavro::voice::detail
