#pragma once

#include "tavro_ai/llm/chat_types.hpp"

// The Anthropic Messages wire format.
namespace tavro::ai {

struct AnthropicMessagesFormat {
  static Json encodeRequest(const ChatRequest& request);
  static ChatResponse decodeResponse(const Json& json);
};

}  // namespace tavro::ai
