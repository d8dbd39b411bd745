#pragma once

#include "tavro_ai/llm/chat_types.hpp"

#include <cstddef>
#include <string>

// The OpenAI chat-completions wire format, spoken by most providers and the relay.
namespace tavro::ai {

struct OpenAiChatFormat {
  // "model", "messages", "max_tokens", then extra merged in: a member already
  // present keeps its place with the new value, a new one is appended.
  static Json encodeRequest(const ChatRequest& request, const Json& extra = Json::object());
  static Json encodeMessage(const ChatMessage& message);
  static ChatResponse decodeResponse(const Json& json);
};

// A tool call from the provider's id, name and arguments (any JSON value,
// null when absent); shared by every decoder.
ToolCall decodeArguments(std::string id, std::string name, const Json& arguments);

// "call_<position>_<hash>" for a call that came without an id.
std::string madeUpToolCallId(std::size_t position, const std::string& name, const Json& arguments);

}  // namespace tavro::ai
