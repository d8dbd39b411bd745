#include "tavro/editor/word_diff.hpp"

#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <unordered_map>

namespace tavro::editor {
namespace {

enum class TokenKind { space, punctuation, word };

// What each character is to the diff: white space is ECMAScript's \s;
// punctuation and symbols stand alone, so that a comma after a changed word
// stays the same rather than going with it; anything else is a word's.
TokenKind kindOf(char32_t c, bool wellFormed) {
  if (!wellFormed) return TokenKind::word;
  if (text::isEcmaScriptWhiteSpace(c)) return TokenKind::space;
  return platform::isPunctuationOrSymbol(c) ? TokenKind::punctuation : TokenKind::word;
}

bool isApostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }

// Maximal runs of white space, maximal runs of word characters (an
// apostrophe between two letters is the word's: "don't"), and each
// punctuation character on its own; the tokens join back to the text.
std::vector<std::string_view> tokenise(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  TokenKind startKind = TokenKind::word;
  char32_t previous = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const text::Decoded at = text::decodeUtf8(text, i);
    TokenKind kind = kindOf(at.codePoint, at.wellFormed);
    if (kind == TokenKind::punctuation && isApostrophe(at.codePoint) && i > start && startKind == TokenKind::word &&
        platform::isWordCharacter(previous) && i + at.length < text.size()) {
      const text::Decoded next = text::decodeUtf8(text, i + at.length);
      if (next.wellFormed && platform::isWordCharacter(next.codePoint)) kind = TokenKind::word;
    }
    if (i > start && (kind != startKind || kind == TokenKind::punctuation)) {
      tokens.push_back(text.substr(start, i - start));
      start = i;
    }
    if (i == start) startKind = kind;
    previous = at.codePoint;
    i += at.length;
  }
  if (i > start) tokens.push_back(text.substr(start, i - start));
  return tokens;
}

class SegmentList {
 public:
  void emit(DiffOp op, std::string_view text) {
    if (text.empty()) return;
    if (!segments_.empty() && segments_.back().op == op) {
      segments_.back().text += text;
    } else {
      segments_.push_back(DiffSegment{op, std::string(text)});
    }
  }
  std::vector<DiffSegment> take() { return std::move(segments_); }

 private:
  std::vector<DiffSegment> segments_;
};

std::string_view joined(std::string_view whole, const std::vector<std::string_view>& tokens, std::size_t from,
                        std::size_t to) {
  if (from >= to) return {};
  const char* start = tokens[from].data();
  const char* end = tokens[to - 1].data() + tokens[to - 1].size();
  return whole.substr(static_cast<std::size_t>(start - whole.data()), static_cast<std::size_t>(end - start));
}

// Longest common subsequence over the middle tokens, compared as small
// integers. Below the cell cap the shorter side has at most 2,000 tokens,
// so every table value fits 16 bits.
void diffMiddle(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b, SegmentList& out) {
  std::unordered_map<std::string_view, std::uint32_t> ids;
  auto intern = [&](const std::vector<std::string_view>& tokens) {
    std::vector<std::uint32_t> result;
    result.reserve(tokens.size());
    for (std::string_view token : tokens) {
      result.push_back(ids.emplace(token, static_cast<std::uint32_t>(ids.size())).first->second);
    }
    return result;
  };
  const std::vector<std::uint32_t> x = intern(a);
  const std::vector<std::uint32_t> y = intern(b);
  const std::size_t n = x.size(), m = y.size(), width = m + 1;
  std::vector<std::uint16_t> table((n + 1) * width, 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return table[i * width + j]; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      at(i, j) = x[i] == y[j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (x[i] == y[j]) {
      out.emit(DiffOp::same, a[i++]);
      ++j;
    } else if (at(i + 1, j) < at(i, j + 1)) {
      out.emit(DiffOp::added, b[j++]);
    } else {
      out.emit(DiffOp::removed, a[i++]);
    }
  }
  for (; i < n; ++i) out.emit(DiffOp::removed, a[i]);
  for (; j < m; ++j) out.emit(DiffOp::added, b[j]);
}

}  // namespace

std::string_view diffOpName(DiffOp op) {
  switch (op) {
    case DiffOp::same: return "same";
    case DiffOp::added: return "added";
    case DiffOp::removed: return "removed";
  }
  return "same";
}

std::string toString(const DiffSegment& segment) {
  return std::string(diffOpName(segment.op)) + "(\"" + segment.text + "\")";
}

void PrintTo(const DiffSegment& segment, std::ostream* out) { *out << toString(segment); }

std::vector<DiffSegment> diffWords(std::string_view oldText, std::string_view newText) {
  const std::vector<std::string_view> oldTokens = tokenise(oldText);
  const std::vector<std::string_view> newTokens = tokenise(newText);
  const std::size_t oldCount = oldTokens.size(), newCount = newTokens.size();

  std::size_t prefix = 0;
  while (prefix < oldCount && prefix < newCount && oldTokens[prefix] == newTokens[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < oldCount - prefix && suffix < newCount - prefix &&
         oldTokens[oldCount - 1 - suffix] == newTokens[newCount - 1 - suffix]) {
    ++suffix;
  }

  SegmentList out;
  out.emit(DiffOp::same, joined(oldText, oldTokens, 0, prefix));
  const std::vector<std::string_view> a(oldTokens.begin() + prefix, oldTokens.end() - suffix);
  const std::vector<std::string_view> b(newTokens.begin() + prefix, newTokens.end() - suffix);
  if (a.size() * b.size() <= kWordDiffCellCap) {
    diffMiddle(a, b, out);
  } else {
    out.emit(DiffOp::removed, joined(oldText, oldTokens, prefix, oldCount - suffix));
    out.emit(DiffOp::added, joined(newText, newTokens, prefix, newCount - suffix));
  }
  out.emit(DiffOp::same, joined(oldText, oldTokens, oldCount - suffix, oldCount));
  return out.take();
}

}  // namespace tavro::editor
