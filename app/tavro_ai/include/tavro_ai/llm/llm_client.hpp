#pragma once

#include "tavro_ai/llm/cancel_token.hpp"
#include "tavro_ai/llm/chat_types.hpp"
#include "tavro_platform/async/task.hpp"

#include <optional>

namespace tavro::ai {

// A chat client. Failures are LlmException or one of its kinds.
class LlmClient {
 public:
  virtual ~LlmClient() = default;
  virtual platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel = std::nullopt) = 0;
  // Whether project requests with tools may go through this client.
  virtual bool supportsTools() const = 0;
};

}  // namespace tavro::ai
