#include "tavro_ai/llm/chat_types.hpp"

namespace tavro::ai {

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
