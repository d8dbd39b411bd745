#pragma once

#include "tavro_ai/llm/chat_types.hpp"

// The Anthropic Messages wire format.
namespace tavro::ai {

struct AnthropicMessagesFormat {
  static Json encodeRequest(const ChatRequest& request);
  // Takes the reply, whose content blocks move into the response.
  static ChatResponse decodeResponse(Json json);
};

}  // namespace tavro::ai
