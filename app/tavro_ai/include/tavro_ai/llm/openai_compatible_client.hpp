#pragma once

#include "tavro_ai/llm/http_transport.hpp"
#include "tavro_ai/llm/llm_client.hpp"
#include "tavro_ai/llm/reasoning_effort.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavro::ai {

class OpenAiCompatibleClient final : public LlmClient {
 public:
  struct Settings {
    std::string baseUri;
    std::string chatPath = "/v1/chat/completions";
    Headers headers;
    std::string tokenKey = "max_tokens";
    bool temperatureAllowed = true;
    std::function<bool(const std::string& modelId)> modelSupportsReasoning;
    // None: no effort is ever sent.
    std::function<ReasoningEffort()> reasoningEffort;
    // None for the author's own server.
    std::optional<std::string> providerLabel;
  };

  OpenAiCompatibleClient(Settings settings, std::shared_ptr<HttpTransport> transport);

  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel = std::nullopt) override;
  bool supportsTools() const override { return true; }

  // The body that send posts for a request.
  Json requestBody(const ChatRequest& request) const;
  // The address that send posts to.
  std::string chatAddress() const;
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  std::shared_ptr<HttpTransport> transport_;
};

}  // namespace tavro::ai
