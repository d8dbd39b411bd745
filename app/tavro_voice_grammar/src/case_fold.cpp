/*
 * Lowers ASCII letters directly and sends other characters through the platform one code point at
 * a time, so each character is judged alone.
 */
#include "case_fold.hpp"

#include "text_util.hpp"

namespace tavro::voice::detail {

std::u16string foldKeepingLength(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = text[i];
    if (c < 0x80) {
      out.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
      ++i;
      continue;
    }
    const auto d = text::decodeUtf16(text, i);
    const auto original = text.substr(i, d.length);
    const auto lower = platform::toLowerCase(original);
    if (lower.size() == d.length) {
      out += lower;
    } else {
      const auto first = text::decodeUtf16(lower, 0).length;
      out += first == d.length ? std::u16string_view(lower).substr(0, first) : original;
    }
    // Stepping by the decoded length keeps both halves of a surrogate pair together, in the lookup
    // and in the copy.
    i += d.length;
  }
  return out;
}

}  // namespace tavro::voice::detail
