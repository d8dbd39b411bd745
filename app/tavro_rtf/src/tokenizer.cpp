#include "tavro_rtf/tokenizer.hpp"

#include <charconv>

namespace tavro::rtf {
namespace {

bool isLetter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool isHexDigit(std::uint8_t b) { return isDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }
bool isLineBreak(std::uint8_t b) { return b == '\r' || b == '\n'; }
bool endsText(std::uint8_t b) { return isLineBreak(b) || b == '\\' || b == '{' || b == '}'; }

class Tokenizer {
 public:
  explicit Tokenizer(std::span<const std::uint8_t> bytes) : bytes_(bytes), size_(static_cast<std::int64_t>(bytes.size())) {}

  // Counts the tokens first, so that the list is allocated once at its size:
  // growing it would hold two copies at once, and a run of braces makes a
  // token of every byte.
  std::vector<RtfToken> run() {
    counting_ = true;
    while (p_ < size_) step();
    counting_ = false;
    p_ = 0;
    depth_ = 0;
    tokens_.reserve(counted_);
    while (p_ < size_) step();
    return std::move(tokens_);
  }

 private:
  std::uint8_t at(std::int64_t i) const { return bytes_[static_cast<std::size_t>(i)]; }
  std::string_view slice(std::int64_t from, std::int64_t to) const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + from, static_cast<std::size_t>(to - from));
  }

  RtfToken& emit(TokenKind kind, std::int64_t end) {
    if (counting_) ++counted_;
    RtfToken& token = counting_ ? (scratch_ = RtfToken{}) : tokens_.emplace_back();
    token.kind = kind;
    token.start = p_;
    token.end = end;
    token.depth = depth_;
    p_ = end;
    return token;
  }

  void step() {
    const std::uint8_t b = at(p_);
    if (isLineBreak(b)) {
      std::int64_t q = p_;
      while (q < size_ && isLineBreak(at(q))) ++q;
      emit(TokenKind::newline, q);
    } else if (b == '{') {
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
      emit(TokenKind::controlSymbol, size_);
      return;
    }
    const std::uint8_t next = at(p_ + 1);
    if (isLetter(next)) {
      controlWord();
    } else if (next == '\'') {
      std::int64_t q = p_ + 2;
      while (q < size_ && q < p_ + 4 && isHexDigit(at(q))) ++q;
      const std::string_view digits = slice(p_ + 2, q);
      emit(TokenKind::hex, q).body = digits;
    } else {
      emit(TokenKind::controlSymbol, p_ + 2).symbol = next;
    }
  }

  void controlWord() {
    std::int64_t q = p_ + 1;
    while (q < size_ && isLetter(at(q))) ++q;
    const auto wordLength = static_cast<std::uint32_t>(q - p_ - 1);
    if (q + 1 < size_ && at(q) == '-' && isDigit(at(q + 1))) ++q;
    while (q < size_ && isDigit(at(q))) ++q;
    const std::string_view body = slice(p_ + 1, q);
    if (q < size_ && at(q) == ' ') ++q;

    RtfToken& token = emit(TokenKind::controlWord, q);
    token.body = body;
    token.wordLength = wordLength;
    if (token.isWord("bin")) {
      const auto count = token.param();
      if (count && *count >= 1) {
        const std::int64_t end = (*count > size_ - p_) ? size_ : p_ + *count;
        emit(TokenKind::binary, end);
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::int64_t size_;
  std::int64_t p_ = 0;
  std::int64_t depth_ = 0;
  std::vector<RtfToken> tokens_;
  bool counting_ = false;
  std::size_t counted_ = 0;
  RtfToken scratch_;  // what counting emits into
};

}  // namespace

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

std::vector<RtfToken> tokenize(std::span<const std::uint8_t> bytes) { return Tokenizer(bytes).run(); }

}  // namespace tavro::rtf
