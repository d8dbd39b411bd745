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

// A provider's model list as it came.
struct ProviderModelList {
  std::vector<ModelInfo> models;    // its chat models, sorted by display name ignoring case
  std::vector<std::string> listed;  // the id of every model it names, chat model or not
};

platform::Task<ProviderModelList> listProviderModels(ApiProvider provider, std::optional<std::string> baseUri,
                                                     std::optional<std::string> key,
                                                     std::shared_ptr<HttpTransport> transport);

// One entry of a model list, or none when it is no usable chat model.
std::optional<ModelInfo> parseProviderModel(ApiProvider provider, const Json& entry);
// A model the author typed by name: the own server's is taken as typed,
// though its name reads as a speech, picture or embedding model's (a local
// server's names say nothing sure of what they answer); a named provider's
// as its list would take it.
std::optional<ModelInfo> typedProviderModel(ApiProvider provider, const std::string& name);

}  // namespace tavro::ai
