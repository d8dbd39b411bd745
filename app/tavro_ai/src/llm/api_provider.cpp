#include "tavro_ai/llm/api_provider.hpp"

namespace tavro::ai {
namespace {

constexpr ApiProviderInfo kProviders[] = {
    {"anthropic", "Anthropic", "https://api.anthropic.com", "/v1/messages", "/v1/models?limit=1000",
     "https://console.anthropic.com/settings/keys"},
    {"openai", "OpenAI", "https://api.openai.com", "/v1/chat/completions", "/v1/models",
     "https://platform.openai.com/api-keys"},
    {"gemini", "Google Gemini", "https://generativelanguage.googleapis.com/v1beta/openai", "/chat/completions",
     "/models", "https://aistudio.google.com/app/apikey"},
    {"deepseek", "DeepSeek", "https://api.deepseek.com", "/chat/completions", "/models",
     "https://platform.deepseek.com/api_keys"},
    {"openrouter", "OpenRouter", "https://openrouter.ai/api/v1", "/chat/completions", "/models",
     "https://openrouter.ai/keys"},
    {"custom", "Other (OpenAI-compatible)", "http://localhost:1234", "/v1/chat/completions", "/v1/models", ""},
};

}  // namespace

const ApiProviderInfo& providerInfo(ApiProvider provider) { return kProviders[static_cast<int>(provider)]; }

std::optional<ApiProvider> providerByName(std::string_view name) {
  for (ApiProvider provider : kApiProviders) {
    if (name == providerInfo(provider).name) return provider;
  }
  return std::nullopt;
}

std::string providerModelId(ApiProvider provider, std::string_view modelId) {
  return std::string(providerInfo(provider).name) + ":" + std::string(modelId);
}

std::optional<std::pair<ApiProvider, std::string>> splitProviderModelId(std::string_view id) {
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  auto provider = providerByName(id.substr(0, colon));
  if (!provider) return std::nullopt;
  return std::make_pair(*provider, std::string(id.substr(colon + 1)));
}

std::string bareModelId(std::string_view id) {
  if (auto split = splitProviderModelId(id)) return split->second;
  return std::string(id);
}

Headers providerHeaders(ApiProvider provider, const std::optional<std::string>& key) {
  Headers headers;
  switch (provider) {
    case ApiProvider::anthropic:
      if (key) headers.emplace_back("x-api-key", *key);
      headers.emplace_back("anthropic-version", "2026-10-21");
      break;
    case ApiProvider::openrouter:
      if (key) headers.emplace_back("Authorization", "Bearer " + *key);
      headers.emplace_back("X-Title", "Tavro");
      break;
    default:
      if (key && !key->empty()) headers.emplace_back("Authorization", "Bearer " + *key);
      break;
  }
  return headers;
}

}  // namespace tavro::ai
