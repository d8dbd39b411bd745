#pragma once

#include <cstddef>
#include <string>

namespace tavro::platform {

// Reads one event stream data line's JSON a byte at a time, across the
// pieces it comes in, for whether it brings a reply's words: a string under
// a word key ("content", "text") of the line's delta object that holds a
// visible character, the string's escapes read ("\u0020", "\n" and
// "\u200b" are none, nor are bytes that make no character or half of an
// escaped pair alone). The line's delta is the top object's
// ("delta":{"type":"text_delta","text":"Hi"}) or one of its choices'
// ("choices":[{"delta":{"content":"Hi"}}]); the same keys elsewhere in the
// line (a log's, a usage note's, a delta within another object) bring none.
class DeltaWords {
 public:
  // Whether this byte brings the delta's first visible character.
  bool read(char c);

 private:
  enum class Key : unsigned char { other, delta, choices, words };

  static Key keyNamed(const std::string& name);
  // Of a word key's string, not yet closed: whether this byte completes a
  // visible character.
  bool completesVisible(char c);
  bool seen(char32_t c);
  bool seenEscaped(char32_t unit);

  std::size_t depth_ = 0;         // objects and arrays open
  std::size_t deltaDepth_ = 0;    // the depth inside the delta object, 0 outside it
  std::size_t choicesDepth_ = 0;  // the depth inside the top object's choices array, 0 outside it
  bool inString_ = false;
  bool escaped_ = false;     // the byte before was a backslash that escapes this one
  std::string string_;       // the first letters of the string being read, enough to tell a key
  Key closed_ = Key::other;  // the string just read
  Key key_ = Key::other;     // the key whose value comes next, once its colon is read
  bool valueNext_ = false;
  // Inside a word key's string, before a visible character: the \u escape
  // being read and the code point it makes, or the bytes of a character
  // come so far.
  bool wordsNext_ = false;
  int hexLeft_ = 0;
  char32_t codePoint_ = 0;
  char32_t highHalf_ = 0;  // the first half of an escaped pair, waiting for its second
  std::string sequence_;
};

}  // namespace tavro::platform
