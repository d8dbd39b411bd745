#pragma once

#include "tavro_ai/json.hpp"
#include "tavro_ai/llm/api_provider.hpp"
#include "tavro_ai/llm/llm_client.hpp"
#include "tavro_ai/llm/model_info.hpp"
#include "tavro_ai/llm/reasoning_effort.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The author's own-key providers: their chat clients and model lists.
namespace tavro::ai {

std::shared_ptr<LlmClient> providerClient(ApiProvider provider, const std::optional<std::string>& baseUri,
                                          const std::optional<std::string>& key,
                                          std::function<ReasoningEffort()> reasoningEffort,
                                          std::function<bool(const std::string& modelId)> modelSupportsReasoning,
                                          std::shared_ptr<HttpTransport> transport);

// The provider's chat models, sorted by display name ignoring case.
platform::Task<std::vector<ModelInfo>> listProviderModels(ApiProvider provider, std::optional<std::string> baseUri,
                                                          std::optional<std::string> key,
                                                          std::shared_ptr<HttpTransport> transport);

// One entry of a model list, or none when it is no usable chat model.
std::optional<ModelInfo> parseProviderModel(ApiProvider provider, const Json& entry);

}  // namespace tavro::ai
