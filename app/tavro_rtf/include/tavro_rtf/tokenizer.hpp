#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// Inputs longer than this are not tokenised: the token list stores offsets
// and depths in 32 bits with the kind packed beside the depth.
inline constexpr std::size_t kMaxTokenizedBytes = (std::size_t{1} << 28) - 1;

// One token as the decoder reads it, made from the list on each access. The
// texts it carries are views into the tokenised bytes, which must outlive it.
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

// The tokens of one input, eight bytes each: a run of braces makes a token
// of every byte, so the list must weigh little more than the input. Only
// where a token starts, its kind and its depth are kept; its end is where the
// next one starts, and what it carries is read again from the bytes.
class RtfTokens {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = RtfToken;
    using difference_type = std::ptrdiff_t;

    Iterator(const RtfTokens* tokens, std::size_t index) : tokens_(tokens), index_(index) {}
    RtfToken operator*() const { return (*tokens_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const RtfTokens* tokens_;
    std::size_t index_;
  };

  std::size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  RtfToken operator[](std::size_t index) const;
  TokenKind kindAt(std::size_t index) const { return static_cast<TokenKind>(packed_[index].depthAndKind & 7); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }
  // The heap the list holds, which the tokenizer allocates once at its size.
  std::size_t heapBytes() const { return packed_.capacity() * sizeof(Packed); }

 private:
  friend class Tokenizer;
  struct Packed {
    std::uint32_t start;
    std::int32_t depthAndKind;  // depth times eight, plus the kind
  };

  std::span<const std::uint8_t> bytes_;
  std::vector<Packed> packed_;
};

// Never fails on malformed RTF: it still tokenises, and an empty input gives
// an empty list. Throws std::length_error for an input longer than
// kMaxTokenizedBytes.
RtfTokens tokenize(std::span<const std::uint8_t> bytes);

}  // namespace tavro::rtf
