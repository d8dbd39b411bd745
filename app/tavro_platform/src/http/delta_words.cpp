#include "delta_words.hpp"

#include "tavro_platform/text/hidden_characters.hpp"

#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <string>

namespace tavro::platform {

namespace {
// Past the longest key told apart, a string is no key of note.
constexpr std::size_t kLongestKey = 7;
}  // namespace

DeltaWords::Key DeltaWords::keyNamed(const std::string& name) {
  if (name == "delta") return Key::delta;
  if (name == "choices") return Key::choices;
  if (name == "content" || name == "text") return Key::words;
  return Key::other;
}

bool DeltaWords::seen(char32_t c) {
  highHalf_ = 0;
  const bool visible = isVisibleCharacter(c);
  if (visible) wordsNext_ = false;
  return visible;
}

// A character above U+FFFF is escaped as a pair of halves ("\ud83d\ude00"):
// the first waits for the second, and a half alone shows nothing, as the
// tag characters that a pair may make show nothing.
bool DeltaWords::seenEscaped(char32_t unit) {
  if (text::isLowSurrogate(unit) && highHalf_ != 0) {
    const std::u16string pair{static_cast<char16_t>(highHalf_), static_cast<char16_t>(unit)};
    return seen(text::decodeUtf16(pair, 0).codePoint);
  }
  if (text::isHighSurrogate(unit)) {
    highHalf_ = unit;
    return false;
  }
  return seen(unit);
}

bool DeltaWords::completesVisible(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (hexLeft_ > 0) {
    const int digit = text::hexDigitValue(static_cast<unsigned char>(c));
    if (digit < 0) return seen(U'?');  // no escape JSON allows: the server's words as it wrote them
    codePoint_ = codePoint_ * 16 + static_cast<char32_t>(digit);
    return --hexLeft_ == 0 && seenEscaped(codePoint_);
  }
  // The byte after a backslash, as read() keeps.
  if (escaped_) {
    if (c == 'u') {
      hexLeft_ = 4;
      codePoint_ = 0;
      return false;
    }
    // \n, \r, \t, \b and \f are blank or control; \", \\ and \/ are seen.
    highHalf_ = 0;
    return !(c == 'n' || c == 'r' || c == 't' || c == 'b' || c == 'f') && seen(U'?');
  }
  if (!sequence_.empty()) {
    sequence_ += c;
    const text::Decoded character = text::decodeUtf8(sequence_, 0);
    if (character.length < sequence_.size()) {
      // The bytes before this one make no character, and show nothing
      // (as the replacement for them would): this byte begins anew.
      sequence_.clear();
      return completesVisible(c);
    }
    if (!character.wellFormed) return false;  // more of its bytes to come
    sequence_.clear();
    return seen(character.codePoint);
  }
  if (c == '\\') return false;  // an escape, read with the byte after it
  highHalf_ = 0;
  if (c == '"') return false;  // the string's end
  if (byte < 0x80) return seen(byte);
  sequence_ = c;
  return false;
}

bool DeltaWords::read(char c) {
  const bool words = inString_ && wordsNext_ && completesVisible(c);
  if (inString_) {
    if (escaped_) {
      escaped_ = false;
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      inString_ = false;
      wordsNext_ = false;
      closed_ = string_.size() <= kLongestKey ? keyNamed(string_) : Key::other;
      string_.clear();
    } else if (string_.size() <= kLongestKey) {
      string_ += c;
    }
    return words;
  }
  if (c == ' ' || c == '\t' || c == '\r') return false;
  const bool valueNext = valueNext_;
  valueNext_ = false;
  switch (c) {
    case '"':
      inString_ = true;
      wordsNext_ = valueNext && key_ == Key::words && deltaDepth_ != 0 && depth_ == deltaDepth_;
      hexLeft_ = 0;
      highHalf_ = 0;
      sequence_.clear();
      break;
    case ':':
      key_ = closed_;
      valueNext_ = true;
      break;
    case '{':
    case '[':
      // The top object's delta, or that of an object in its choices.
      if (c == '{' && valueNext && key_ == Key::delta && deltaDepth_ == 0 &&
          (depth_ == 1 || (choicesDepth_ != 0 && depth_ == choicesDepth_ + 1))) {
        deltaDepth_ = depth_ + 1;
      }
      if (c == '[' && valueNext && key_ == Key::choices && depth_ == 1) choicesDepth_ = depth_ + 1;
      ++depth_;
      break;
    case '}':
    case ']':
      if (depth_ == deltaDepth_) deltaDepth_ = 0;
      if (depth_ == choicesDepth_) choicesDepth_ = 0;
      if (depth_ > 0) --depth_;
      break;
    default: break;
  }
  if (c != '"') closed_ = Key::other;
  return false;
}

}  // namespace tavro::platform
