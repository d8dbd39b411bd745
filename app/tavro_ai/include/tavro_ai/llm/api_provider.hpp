#pragma once

#include "tavro_ai/llm/http_transport.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The own-key providers and their model ids, headers and settings.
namespace tavro::ai {

// In this order.
// `count` stays last: the table of providers is sized by it.
enum class ApiProvider { anthropic, openai, gemini, deepseek, openrouter, custom, count };
inline constexpr std::size_t kApiProviderCount = static_cast<std::size_t>(ApiProvider::count);

// Every provider, in the enum's order.
inline constexpr std::array<ApiProvider, kApiProviderCount> kApiProviders = [] {
  std::array<ApiProvider, kApiProviderCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<ApiProvider>(i);
  return all;
}();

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
