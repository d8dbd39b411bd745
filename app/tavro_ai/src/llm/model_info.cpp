#include "tavro_ai/llm/model_info.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace tavro::ai {
namespace {

bool isLowerAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }

// Whether one of the words starts at a position that no letter a-z precedes.
template <std::size_t N>
bool wordAtLetterBoundary(std::string_view id, const std::array<std::string_view, N>& words) {
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i > 0 && isLowerAsciiLetter(id[i - 1])) continue;
    for (std::string_view word : words) {
      if (id.substr(i, word.size()) == word) return true;
    }
  }
  return false;
}

}  // namespace

const char* modelFamilyName(ModelFamily family) {
  switch (family) {
    case ModelFamily::claude: return "claude";
    case ModelFamily::gpt: return "gpt";
    case ModelFamily::other: return "other";
  }
  return "other";
}

ModelFamily modelFamilyOf(std::string_view id) {
  std::string lower(id);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::array<std::string_view, 5> kClaudeWords = {"claude", "opus", "sonnet", "haiku", "fable"};
  static constexpr std::array<std::string_view, 2> kGptWords = {"gpt", "chatgpt"};
  if (wordAtLetterBoundary(lower, kClaudeWords)) return ModelFamily::claude;
  if (wordAtLetterBoundary(lower, kGptWords)) return ModelFamily::gpt;
  if (lower.size() >= 2 && lower[0] == 'o' && std::isdigit(static_cast<unsigned char>(lower[1])))
    return ModelFamily::gpt;
  return ModelFamily::other;
}

std::pair<double, double> ModelInfo::pricesFor(std::int64_t prompt) const {
  if (longPrompt && prompt > longPrompt->threshold) return {longPrompt->inPrice, longPrompt->outPrice};
  return {inPrice, outPrice};
}

double ModelInfo::usdFor(std::int64_t inputTokens, std::int64_t outputTokens, std::optional<std::int64_t> prompt) const {
  auto [input, output] = pricesFor(prompt.value_or(inputTokens));
  return (static_cast<double>(inputTokens) * input + static_cast<double>(outputTokens) * output) / 1'000'000.0;
}

const ModelInfo* findModel(const std::vector<ModelInfo>& models, std::string_view id) {
  for (const ModelInfo& model : models) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

}  // namespace tavro::ai
