#include "tavro_ai/llm/chat_types.hpp"

#include "tavro_text/utf.hpp"

namespace tavro::ai {

namespace {

bool dropped(char32_t c) {
  if (c < 0x20) return c != U'\t' && c != U'\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string plainReplyText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const text::Decoded next = text::decodeUtf8(text, pos);
    const std::string_view bytes = text.substr(pos, next.length);
    pos += next.length;
    if (next.codePoint == U'\r') {
      if (pos >= text.size() || text[pos] != '\n') out += '\n';
    } else if (!next.wellFormed) {
      text::appendUtf8(out, 0xFFFD);
    } else if (!dropped(next.codePoint)) {
      out += bytes;
    }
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
