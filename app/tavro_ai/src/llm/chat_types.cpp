#include "tavro_ai/llm/chat_types.hpp"

#include "tavro_platform/text/word_characters.hpp"
#include "tavro_text/utf.hpp"

#include <utility>
#include <vector>

namespace tavro::ai {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kZeroWidthNonJoiner = 0x200C;

bool isControlOrBidiOverride(char32_t c) {
  if (c < 0x20) return c != U'\t' && c != U'\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Format characters that draw nothing and can carry a message the author
// never sees: tags, zero-width spaces, word joiners, invisible operators,
// the byte-order mark, annotations. The marks of direction (LRM, RLM, ALM)
// stay, as right-to-left text needs them.
bool isInvisibleFormat(char32_t c) {
  return c == 0x00AD || c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE007F);
}

bool isVariationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

bool isCjkIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether the selector can vary the character it follows, as the variation
// sequences that Unicode defines do: text or emoji presentation after a
// symbol, a keycap's digit, "#" or "*"; the other standardised variants
// after symbols, ideographs and the letters of the few scripts that have
// them; ideographic variants after ideographs alone. Anywhere else a
// selector draws nothing and can spell out a hidden message.
bool canVary(char32_t base, char32_t selector) {
  if (selector >= 0xE0100) return isCjkIdeograph(base);
  if (base < 0x80) return (base >= U'0' && base <= U'9') || base == U'#' || base == U'*';
  if (platform::isPunctuationOrSymbol(base) || base == 0x2139) return true;  // U+2139 is a letter shown as an emoji
  if (selector >= 0xFE0E) return false;
  return isCjkIdeograph(base) || (base >= 0x1000 && base <= 0x109F) || (base >= 0xA840 && base <= 0xA87F) ||
         (base >= 0x10AC0 && base <= 0x10AFF) || (base >= 0x13000 && base <= 0x1345F);
}

// Hangul fillers draw nothing. The lead filler stands for a missing
// consonant before a vowel jamo and the vowel filler for a missing vowel
// after a consonant jamo; the compatibility fillers are never needed.
bool isHangulFiller(char32_t c) { return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0; }
bool isVowelJamo(char32_t c) { return (c >= 0x1161 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6); }
bool isLeadingConsonantJamo(char32_t c) { return (c >= 0x1100 && c <= 0x115E) || (c >= 0xA960 && c <= 0xA97C); }

// A joiner between two letters of a script or two emoji shapes what they
// show (a family emoji, a Persian word); anywhere else it only hides.
bool joinsVisibleNeighbours(char32_t before, char32_t after) {
  const auto joinable = [](char32_t c) {
    return c >= 0x80 && c != kZeroWidthJoiner && c != kZeroWidthNonJoiner && !isInvisibleFormat(c) &&
           !isControlOrBidiOverride(c);
  };
  // A selector or filler after a joiner belongs to no sequence.
  return joinable(before) && !isHangulFiller(before) && joinable(after) && !isVariationSelector(after) &&
         !isHangulFiller(after);
}

struct CodePoint {
  char32_t value;
  std::string_view bytes;
  bool wellFormed;
};

}  // namespace

std::string plainReplyText(std::string_view text) {
  std::vector<CodePoint> points;
  points.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const text::Decoded next = text::decodeUtf8(text, pos);
    points.push_back(CodePoint{next.codePoint, text.substr(pos, next.length), next.wellFormed});
    pos += next.length;
  }
  std::string out;
  out.reserve(text.size());
  char32_t lastKept = 0;
  // Whether the code point before was kept: a selector varies, and the
  // vowel filler completes, only the character right before it.
  bool keptTheLast = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool followsKept = std::exchange(keptTheLast, false);
    const CodePoint& point = points[i];
    const char32_t c = point.value;
    if (!point.wellFormed) {
      text::appendUtf8(out, 0xFFFD);
      lastKept = 0xFFFD;
      keptTheLast = true;
      continue;
    }
    if (c == U'\r') {
      if (i + 1 >= points.size() || points[i + 1].value != U'\n') out += '\n';
      lastKept = U'\n';
      keptTheLast = true;
      continue;
    }
    if (isControlOrBidiOverride(c) || isInvisibleFormat(c)) continue;
    if ((c == kZeroWidthJoiner || c == kZeroWidthNonJoiner) &&
        !(i + 1 < points.size() && points[i + 1].wellFormed && joinsVisibleNeighbours(lastKept, points[i + 1].value))) {
      continue;
    }
    if (isVariationSelector(c) && !(followsKept && !isVariationSelector(lastKept) && canVary(lastKept, c))) continue;
    if (c == 0x115F && !(i + 1 < points.size() && points[i + 1].wellFormed && isVowelJamo(points[i + 1].value))) {
      continue;
    }
    if (c == 0x1160 && !(followsKept && isLeadingConsonantJamo(lastKept))) continue;
    if (c == 0x3164 || c == 0xFFA0) continue;
    out += point.bytes;
    lastKept = c;
    keptTheLast = true;
  }
  return out;
}

const char* chatRoleName(ChatRole role) {
  switch (role) {
    case ChatRole::system: return "system";
    case ChatRole::user: return "user";
    case ChatRole::assistant: return "assistant";
    case ChatRole::tool: return "tool";
  }
  return "user";
}

std::string ToolCall::toString() const { return "ToolCall(" + id + ", " + name + ", " + jsonText(input) + ")"; }

Usage Usage::operator+(const Usage& other) const {
  return {inputTokens + other.inputTokens, outputTokens + other.outputTokens,
          cachedInputTokens + other.cachedInputTokens};
}

std::string Usage::toString() const {
  return "Usage(in " + std::to_string(inputTokens) + ", out " + std::to_string(outputTokens) + ", cached " +
         std::to_string(cachedInputTokens) + ")";
}

ChatMessage ChatMessage::of(ChatRole role, std::string content) {
  ChatMessage message;
  message.role = role;
  message.content = std::move(content);
  return message;
}

std::string ChatMessage::toString() const {
  std::string text = std::string(chatRoleName(role)) + ": " + content;
  if (!toolCalls.empty()) {
    text += " [";
    for (std::size_t i = 0; i < toolCalls.size(); ++i) {
      if (i > 0) text += ", ";
      text += toolCalls[i].toString();
    }
    text += "]";
  }
  return text;
}

ChatMessage ChatResponse::asMessage() const {
  ChatMessage message;
  message.role = ChatRole::assistant;
  message.content = content;
  message.toolCalls = toolCalls;
  message.providerBlocks = providerBlocks;
  return message;
}

}  // namespace tavro::ai

std::size_t std::hash<tavro::ai::Usage>::operator()(const tavro::ai::Usage& usage) const noexcept {
  std::size_t seed = std::hash<std::int64_t>()(usage.inputTokens);
  for (std::int64_t field : {usage.outputTokens, usage.cachedInputTokens}) {
    seed ^= std::hash<std::int64_t>()(field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
