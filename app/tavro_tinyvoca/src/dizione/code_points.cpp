#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <tavro_text/utf.hpp>

namespace tavro::tinyvoca {

std::u32string codePoints(std::u16string_view text) {
  // Written by index into a buffer of the largest size: this runs over
  // every text the normal forms and case maps see. A lone surrogate stays
  // itself, so that texts round-trip.
  std::u32string out(text.size(), U'\0');
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const text::Decoded decoded = text::decodeUtf16(text, i);
    out[n++] = decoded.wellFormed ? decoded.codePoint : char32_t{text[i]};
    i += decoded.length;
  }
  out.resize(n);
  return out;
}

std::u16string fromCodePoints(std::u32string_view cps) {
  // Lone surrogates are kept as they are, so that texts round-trip.
  std::u16string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) {
    if (text::isSurrogate(cp)) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      text::appendUtf16(out, cp);
    }
  }
  return out;
}

std::u16string_view charAt(std::u16string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const bool pair =
      text::isHighSurrogate(text[offset]) && offset + 1 < text.size() && text::isLowSurrogate(text[offset + 1]);
  return text.substr(offset, pair ? 2 : 1);
}

std::u16string_view charBefore(std::u16string_view text, std::size_t offset) {
  if (offset < 1 || offset > text.size()) return {};
  const bool pair = text::isLowSurrogate(text[offset - 1]) && offset >= 2 && text::isHighSurrogate(text[offset - 2]);
  return pair ? text.substr(offset - 2, 2) : text.substr(offset - 1, 1);
}

}  // namespace tavro::tinyvoca
