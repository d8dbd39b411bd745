#include "tavro_ai/llm/api_provider.hpp"

#include <iterator>

namespace tavro::ai {
namespace {

constexpr ApiProviderInfo kProviders[] = {
    {ApiProvider::anthropic, "anthropic", "Anthropic", "https://api.anthropic.com", "/v1/messages",
     "/v1/models?limit=1000", "https://console.anthropic.com/settings/keys", "Claude: Opus, Sonnet, Haiku"},
    {ApiProvider::openai, "openai", "OpenAI", "https://api.openai.com", "/v1/chat/completions", "/v1/models",
     "https://platform.openai.com/api-keys", "GPT models"},
    {ApiProvider::gemini, "gemini", "Google Gemini", "https://generativelanguage.googleapis.com/v1beta/openai",
     "/chat/completions", "/models", "https://aistudio.google.com/app/apikey", "Gemini models, from Google AI Studio"},
    {ApiProvider::deepseek, "deepseek", "DeepSeek", "https://api.deepseek.com", "/chat/completions", "/models",
     "https://platform.deepseek.com/api_keys", "DeepSeek models"},
    {ApiProvider::openrouter, "openrouter", "OpenRouter", "https://openrouter.ai/api/v1", "/chat/completions",
     "/models", "https://openrouter.ai/keys", "One key for hundreds of models"},
    {ApiProvider::custom, "custom", "Other (OpenAI-compatible)", "http://localhost:1234", "/v1/chat/completions",
     "/v1/models", "", "LM Studio, Ollama, llama.cpp or a company gateway"},
};
// The enum indexes the table: a row for each provider, in the enum's order.
constexpr bool rowsFollowTheEnum() {
  for (std::size_t i = 0; i < std::size(kProviders); ++i) {
    const auto provider = static_cast<ApiProvider>(i);
    if (kProviders[i].provider != provider) return false;
  }
  return true;
}
static_assert(std::size(kProviders) == kApiProviderCount, "a row for every provider");
static_assert(rowsFollowTheEnum());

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
