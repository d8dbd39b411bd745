/*
 * Trims by decoding one code point at a time from either end, so a multi-byte blank such as U+00A0
 * (bytes C2 A0) goes whole. A malformed sequence stops the trimming there and stays in the text.
 */
#include "blanks.hpp"

#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

namespace tavro::ai {

std::string trimBlanks(std::string_view text) {
  while (!text.empty()) {
    const text::Decoded first = text::decodeUtf8(text, 0);
    if (!first.wellFormed || !text::isEcmaScriptWhiteSpace(first.codePoint)) break;
    text.remove_prefix(first.length);
  }
  return trimBlanksEnd(text);
}

std::string trimBlanksEnd(std::string_view text) {
  while (!text.empty()) {
    const text::Decoded last = text::decodeUtf8Before(text, text.size());
    if (!last.wellFormed || !text::isEcmaScriptWhiteSpace(last.codePoint)) break;
    text.remove_suffix(last.length);
  }
  return std::string(text);
}

}  // namespace tavro::ai
