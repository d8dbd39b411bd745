#include "tavro_ai/llm/routing_llm_client.hpp"

namespace tavro::ai {

RoutingLlmClient::RoutingLlmClient(std::shared_ptr<LlmClient> fallback, OwnKeyLookup ownKeyClientFor,
                                   std::map<std::string, std::shared_ptr<LlmClient>> registered)
    : fallback_(std::move(fallback)),
      ownKeyClientFor_(std::move(ownKeyClientFor)),
      registered_(std::move(registered)) {}

std::shared_ptr<LlmClient> RoutingLlmClient::clientFor(const std::string& modelId) const {
  if (auto it = registered_.find(modelId); it != registered_.end()) return it->second;
  if (ownKeyClientFor_) {
    if (auto own = ownKeyClientFor_(modelId)) return own;
  }
  return fallback_;
}

platform::Task<ChatResponse> RoutingLlmClient::send(ChatRequest request, std::optional<CancelToken> cancel) {
  // Keeps the chosen client alive for the whole request.
  std::shared_ptr<LlmClient> client = clientFor(request.model);
  platform::Task<ChatResponse> sending = client->send(std::move(request), std::move(cancel));
  co_return co_await sending;
}

}  // namespace tavro::ai
