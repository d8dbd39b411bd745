#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The first stage of the RTF reader: raw bytes cut into tokens that tile the
// input, each with its byte range and group depth. Nothing is interpreted
// here; that is the decoder's business.
namespace tavro::rtf {

// The order matters: the decoder switches on it.
enum class TokenKind : std::uint8_t {
  groupStart,
  groupEnd,
  controlWord,
  controlSymbol,
  hex,
  text,
  newline,
  binary,
};

const char* toString(TokenKind kind);

struct RtfToken {
  TokenKind kind = TokenKind::text;
  std::int64_t start = 0;  // inclusive byte offset
  std::int64_t end = 0;    // exclusive byte offset
  std::int64_t depth = 0;
  // Control words only: the letters of the word, without the backslash.
  std::optional<std::string> word;
  // Control words only: the parameter as written, minus sign included.
  std::optional<std::string> parameterText;
  // Control symbols only: the byte after the backslash (absent for a
  // backslash that ends the input).
  std::optional<std::uint8_t> symbol;
  // Hex tokens only: the zero, one or two digits after "\'".
  std::optional<std::string> hexDigits;

  // The parameter as a number; absent when missing or too large for 64 bits.
  std::optional<std::int64_t> param() const;
  bool isWord(std::string_view w) const;
  std::string toString() const;
};

// Never fails: malformed RTF still tokenises, and an empty input gives an
// empty list.
std::vector<RtfToken> tokenize(std::span<const std::uint8_t> bytes);

}  // namespace tavro::rtf
