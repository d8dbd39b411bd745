/*
 * Cuts RTF bytes into tokens that follow one another without gaps, and rebuilds a token's details
 * from the bytes when it is asked for. tokenize drives step over the input twice, once to count
 * and once to store each token's start with its depth and kind packed together. No end is stored,
 * because a token ends where the next one starts. Indexing the result reads a control word again
 * through controlWordExtent, so both sides agree on where its letters and parameter end.
 */
#include "tavro_rtf/tokenizer.hpp"

#include <charconv>
#include <stdexcept>
#include <utility>

namespace tavro::rtf {
namespace {

bool isLetter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool isHexDigit(std::uint8_t b) { return isDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }
bool isLineBreak(std::uint8_t b) { return b == '\r' || b == '\n'; }
bool endsText(std::uint8_t b) { return isLineBreak(b) || b == '\\' || b == '{' || b == '}'; }

std::string_view slice(std::span<const std::uint8_t> bytes, std::int64_t from, std::int64_t to) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, static_cast<std::size_t>(to - from));
}

// Where a control word's letters end, and where its parameter ends, for the
// word whose backslash is at start.
std::pair<std::int64_t, std::int64_t> controlWordExtent(std::span<const std::uint8_t> bytes, std::int64_t start) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const auto at = [&](std::int64_t i) { return bytes[static_cast<std::size_t>(i)]; };
  std::int64_t q = start + 1;
  while (q < size && isLetter(at(q))) ++q;
  const std::int64_t letters = q;
  if (q + 1 < size && at(q) == '-' && isDigit(at(q + 1))) ++q;
  while (q < size && isDigit(at(q))) ++q;
  return {letters, q};
}

}  // namespace

class Tokenizer {
 public:
  explicit Tokenizer(std::span<const std::uint8_t> bytes)
      : bytes_(bytes), size_(static_cast<std::int64_t>(bytes.size())) {}

  // Counts the tokens first, so that the list is allocated once at its size:
  // growing it would hold two copies at once, and a run of braces makes a
  // token of every byte.
  RtfTokens run() {
    // A run of opening braces makes the depth as large as the input, and depth * 8 + 7 fits the
    // signed 32-bit field only up to a depth of 268,435,455, so a change to this limit must
    // respect that.
    if (bytes_.size() > kMaxTokenizedBytes) throw std::length_error("The RTF input is too long to tokenise.");
    counting_ = true;
    while (p_ < size_) step();
    counting_ = false;
    p_ = 0;
    depth_ = 0;
    tokens_.bytes_ = bytes_;
    tokens_.packed_.reserve(counted_);
    while (p_ < size_) step();
    return std::move(tokens_);
  }

 private:
  std::uint8_t at(std::int64_t i) const { return bytes_[static_cast<std::size_t>(i)]; }

  void emit(TokenKind kind, std::int64_t end) {
    if (counting_) {
      ++counted_;
    } else {
      // Kind fills the low three bits, depth the rest: depth 2 with kind value 5 is stored as 21,
      // and 21 >> 3 gives 2, 21 & 7 gives 5. A depth of -1, after an unmatched closing brace,
      // survives the same way.
      tokens_.packed_.push_back(
          {static_cast<std::uint32_t>(p_), static_cast<std::int32_t>(depth_ * 8 + static_cast<std::int64_t>(kind))});
    }
    p_ = end;
  }

  void step() {
    const std::uint8_t b = at(p_);
    if (isLineBreak(b)) {
      std::int64_t q = p_;
      while (q < size_ && isLineBreak(at(q))) ++q;
      emit(TokenKind::newline, q);
    } else if (b == '{') {
      // Raised before emit here and lowered after it below, so an opening brace, its contents and
      // its closing brace carry the same depth.
      ++depth_;
      emit(TokenKind::groupStart, p_ + 1);
    } else if (b == '}') {
      emit(TokenKind::groupEnd, p_ + 1);
      --depth_;
    } else if (b == '\\') {
      escape();
    } else {
      std::int64_t q = p_;
      while (q < size_ && !endsText(at(q))) ++q;
      emit(TokenKind::text, q);
    }
  }

  void escape() {
    if (p_ + 1 >= size_) {
      // A lone backslash ends the input: this token is one byte long, so indexing it leaves symbol
      // unset.
      emit(TokenKind::controlSymbol, size_);
      return;
    }
    const std::uint8_t next = at(p_ + 1);
    if (isLetter(next)) {
      controlWord();
    } else if (next == '\'') {
      std::int64_t q = p_ + 2;
      while (q < size_ && q < p_ + 4 && isHexDigit(at(q))) ++q;
      emit(TokenKind::hex, q);
    } else {
      emit(TokenKind::controlSymbol, p_ + 2);
    }
  }

  void controlWord() {
    const std::int64_t start = p_;
    auto [letters, q] = controlWordExtent(bytes_, start);
    const bool isBin = slice(bytes_, start + 1, letters) == "bin";
    const std::string_view parameter = slice(bytes_, letters, q);
    // One space after the word is its delimiter: it falls within the token's range but not in its
    // body, and a second space is text.
    if (q < size_ && at(q) == ' ') ++q;
    emit(TokenKind::controlWord, q);
    if (!isBin) return;
    std::int64_t count = 0;
    const auto [ptr, ec] = std::from_chars(parameter.data(), parameter.data() + parameter.size(), count);
    if (!parameter.empty() && ec == std::errc() && ptr == parameter.data() + parameter.size() && count >= 1) {
      // p_ is now just past the word, so in \bin3 a}b the three bytes a}b form one token and the
      // brace closes no group. Comparing count with the bytes left, rather than adding first,
      // keeps a huge count from overflowing.
      emit(TokenKind::binary, count > size_ - p_ ? size_ : p_ + count);
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::int64_t size_;
  std::int64_t p_ = 0;
  std::int64_t depth_ = 0;
  RtfTokens tokens_;
  bool counting_ = false;
  std::size_t counted_ = 0;
};

RtfToken RtfTokens::operator[](std::size_t index) const {
  const Packed& packed = packed_[index];
  RtfToken token;
  token.start = packed.start;
  token.end = index + 1 < packed_.size() ? packed_[index + 1].start : static_cast<std::int64_t>(bytes_.size());
  token.depth = packed.depthAndKind >> 3;
  token.kind = static_cast<TokenKind>(packed.depthAndKind & 7);
  if (token.kind == TokenKind::controlWord) {
    const auto [letters, parameterEnd] = controlWordExtent(bytes_, token.start);
    token.body = slice(bytes_, token.start + 1, parameterEnd);
    token.wordLength = static_cast<std::uint32_t>(letters - token.start - 1);
  } else if (token.kind == TokenKind::hex) {
    token.body = slice(bytes_, token.start + 2, token.end);
  } else if (token.kind == TokenKind::controlSymbol && token.end - token.start == 2) {
    token.symbol = bytes_[static_cast<std::size_t>(token.start + 1)];
  }
  return token;
}

const char* toString(TokenKind kind) {
  switch (kind) {
    case TokenKind::groupStart: return "groupStart";
    case TokenKind::groupEnd: return "groupEnd";
    case TokenKind::controlWord: return "controlWord";
    case TokenKind::controlSymbol: return "controlSymbol";
    case TokenKind::hex: return "hex";
    case TokenKind::text: return "text";
    case TokenKind::newline: return "newline";
    case TokenKind::binary: return "binary";
  }
  return "?";
}

std::optional<std::string_view> RtfToken::parameterText() const {
  if (kind != TokenKind::controlWord || body.size() == wordLength) return std::nullopt;
  return body.substr(wordLength);
}

std::optional<std::int64_t> RtfToken::param() const {
  const auto text = parameterText();
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // Rejects a parameter too large for 64 bits; a word without one has already returned.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::string RtfToken::toString() const {
  std::string out = std::string("TokenKind.") + rtf::toString(kind) + "[" + std::to_string(start) + "," +
                    std::to_string(end) + ")d" + std::to_string(depth);
  if (kind == TokenKind::controlWord) out += " \\" + std::string(body);
  if (kind == TokenKind::controlSymbol && symbol) out += " sym(" + std::to_string(*symbol) + ")";
  return out;
}

RtfTokens tokenize(std::span<const std::uint8_t> bytes) { return Tokenizer(bytes).run(); }

}  // namespace tavro::rtf
