#pragma once

#include "tavro_ai/llm/http_transport.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The own-key providers and their model ids, headers and settings.
namespace tavro::ai {

// In this order.
enum class ApiProvider { anthropic, openai, gemini, deepseek, openrouter, custom };

inline constexpr std::array<ApiProvider, 6> kApiProviders = {ApiProvider::anthropic,  ApiProvider::openai,
                                                             ApiProvider::gemini,     ApiProvider::deepseek,
                                                             ApiProvider::openrouter, ApiProvider::custom};

struct ApiProviderInfo {
  ApiProvider provider;
  const char* name;
  const char* label;
  const char* defaultBaseUrl;
  const char* chatPath;
  const char* modelListPath;
  const char* keysPage;     // empty for the custom server
  const char* description;  // what the settings screen says under the label
};

const ApiProviderInfo& providerInfo(ApiProvider provider);
std::optional<ApiProvider> providerByName(std::string_view name);

// "<provider name>:<model id>".
std::string providerModelId(ApiProvider provider, std::string_view modelId);
// Splits at the first colon when the text before it names a provider.
std::optional<std::pair<ApiProvider, std::string>> splitProviderModelId(std::string_view id);
// The model id without a known provider prefix.
std::string bareModelId(std::string_view id);

Headers providerHeaders(ApiProvider provider, const std::optional<std::string>& key);

}  // namespace tavro::ai
