#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// Kept small, since a long text has hundreds of thousands of them: the texts
// a token carries are views into the tokenised bytes, which must outlive it.
struct RtfToken {
  std::int64_t start = 0;  // inclusive byte offset
  std::int64_t end = 0;    // exclusive byte offset
  std::int64_t depth = 0;
  // Control words: the letters and then the parameter as written; hex
  // tokens: the zero, one or two digits after "\'".
  std::string_view body;
  std::uint32_t wordLength = 0;  // control words only: the letters in body
  TokenKind kind = TokenKind::text;
  // Control symbols only: the byte after the backslash (absent for a
  // backslash that ends the input).
  std::optional<std::uint8_t> symbol;

  // Control words only: the letters of the word, without the backslash;
  // empty for every other kind.
  std::string_view word() const {
    return kind == TokenKind::controlWord ? body.substr(0, wordLength) : std::string_view();
  }
  // Control words only: the parameter as written, minus sign included.
  std::optional<std::string_view> parameterText() const;
  // Hex tokens only.
  std::string_view hexDigits() const { return kind == TokenKind::hex ? body : std::string_view(); }
  // The parameter as a number; absent when missing or too large for 64 bits.
  std::optional<std::int64_t> param() const;
  bool isWord(std::string_view w) const { return kind == TokenKind::controlWord && word() == w; }
  std::string toString() const;
};

// Never fails: malformed RTF still tokenises, and an empty input gives an
// empty list.
std::vector<RtfToken> tokenize(std::span<const std::uint8_t> bytes);

}  // namespace tavro::rtf
