#pragma once

#include "tavro_ai/llm/llm_client.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tavro::ai {

// Sends each request to the client of its model: a client registered for
// the model, else the author's own-key client, else the relay.
class RoutingLlmClient final : public LlmClient {
 public:
  using OwnKeyLookup = std::function<std::shared_ptr<LlmClient>(const std::string& modelId)>;

  RoutingLlmClient(std::shared_ptr<LlmClient> fallback, OwnKeyLookup ownKeyClientFor,
                   std::map<std::string, std::shared_ptr<LlmClient>> registered = {});

  std::shared_ptr<LlmClient> clientFor(const std::string& modelId) const;
  platform::Task<ChatResponse> send(ChatRequest request, std::optional<CancelToken> cancel = std::nullopt) override;
  // Tools go through only where the relay is not in the way: the caller asks
  // the client that clientFor gives.
  bool supportsTools() const override { return false; }

 private:
  std::shared_ptr<LlmClient> fallback_;
  OwnKeyLookup ownKeyClientFor_;
  std::map<std::string, std::shared_ptr<LlmClient>> registered_;
};

}  // namespace tavro::ai
