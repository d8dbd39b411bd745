#include "delta_words.hpp"

namespace tavro::platform {

namespace {
// Past the longest key told apart, a string is no key of note.
constexpr std::size_t kLongestKey = 7;
}  // namespace

DeltaWords::Key DeltaWords::keyNamed(const std::string& name) {
  if (name == "delta") return Key::delta;
  if (name == "content" || name == "text") return Key::words;
  return Key::other;
}

bool DeltaWords::read(char c) {
  const bool blank = c == ' ' || c == '\t' || c == '\r';
  // A word key's string of blank space alone brings no words.
  if (wordsNext_ && !blank) {
    wordsNext_ = false;
    if (c != '"') {
      escaped_ = c == '\\';
      return true;
    }
  }
  if (inString_) {
    if (escaped_) {
      escaped_ = false;
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      inString_ = false;
      closed_ = string_.size() <= kLongestKey ? keyNamed(string_) : Key::other;
      string_.clear();
    } else if (string_.size() <= kLongestKey) {
      string_ += c;
    }
    return false;
  }
  if (blank) return false;
  const bool valueNext = valueNext_;
  valueNext_ = false;
  switch (c) {
    case '"':
      inString_ = true;
      wordsNext_ = valueNext && key_ == Key::words && deltaDepth_ != 0 && depth_ == deltaDepth_;
      break;
    case ':':
      key_ = closed_;
      valueNext_ = true;
      break;
    case '{':
    case '[':
      ++depth_;
      if (c == '{' && valueNext && key_ == Key::delta && deltaDepth_ == 0) deltaDepth_ = depth_;
      break;
    case '}':
    case ']':
      if (depth_ == deltaDepth_) deltaDepth_ = 0;
      if (depth_ > 0) --depth_;
      break;
    default: break;
  }
  if (c != '"') closed_ = Key::other;
  return false;
}

}  // namespace tavro::platform
