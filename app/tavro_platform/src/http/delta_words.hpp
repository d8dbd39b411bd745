#pragma once

#include <cstddef>
#include <string>

namespace tavro::platform {

// Reads one event stream data line's JSON a byte at a time, across the
// pieces it comes in, for whether it brings a reply's words: a string of
// more than blank space under a word key ("content", "text") of the line's delta
// object ("delta":{"content":"Hi"}, "delta":{"type":"text_delta","text":"Hi"}).
// The same keys elsewhere in the line (a log's, a usage note's) bring none.
class DeltaWords {
 public:
  // Whether this byte begins the delta's words.
  bool read(char c);

 private:
  enum class Key : unsigned char { other, delta, words };

  static Key keyNamed(const std::string& name);

  std::size_t depth_ = 0;       // objects and arrays open
  std::size_t deltaDepth_ = 0;  // the depth inside the delta object, 0 outside it
  bool inString_ = false;
  bool escaped_ = false;
  std::string string_;       // the first letters of the string being read, enough to tell a key
  Key closed_ = Key::other;  // the string just read
  Key key_ = Key::other;     // the key whose value comes next, once its colon is read
  bool valueNext_ = false;
  bool wordsNext_ = false;  // inside a word key's string, before anything but blank space
};

}  // namespace tavro::platform
