#pragma once

#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_client.hpp"
#include "tavro_ai/llm/reasoning_effort.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tavro::ai {

class AnthropicClient final : public LlmClient {
 public:
  AnthropicClient(std::string apiKey, std::shared_ptr<HttpTransport> transport, std::string baseUri,
                  std::function<ReasoningEffort()> reasoningEffort,
                  std::function<bool(const std::string& modelId)> modelSupportsReasoning);

  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel = std::nullopt) override;
  bool supportsTools() const override { return true; }

  Json requestBody(const ChatRequest& request) const;

 private:
  std::string apiKey_;
  std::shared_ptr<HttpTransport> transport_;
  std::string baseUri_;
  std::function<ReasoningEffort()> reasoningEffort_;
  std::function<bool(const std::string&)> modelSupportsReasoning_;
};

}  // namespace tavro::ai
