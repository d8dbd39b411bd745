#include "codec_text.hpp"

#include "tavro_format/errors.hpp"

#include <tavro_text/char_class.hpp>
#include <tavro_text/offsets.hpp>
#include <tavro_text/utf.hpp>

namespace tavro::format::codec_text {

std::u16string toUtf16(std::string_view text) {
  if (!text::isValidUtf8(text)) throw FormatException("The text is not valid UTF-8.");
  return text::utf8ToUtf16(text);
}

bool lessByUtf16(std::string_view a, std::string_view b) {
  const int order = text::compareByUtf16(a, b);
  return order != 0 ? order < 0 : a < b;
}

bool isWhiteSpace(char32_t c) { return text::isWhiteSpace(c) || c == text::kByteOrderMark; }

std::u16string_view trim(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && isWhiteSpace(text[start])) ++start;
  while (end > start && isWhiteSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace tavro::format::codec_text
