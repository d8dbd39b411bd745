#include "tavro_ai/llm/model_info.hpp"

#include "regex_cache.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::ai {

const char* modelFamilyName(ModelFamily family) {
  switch (family) {
    case ModelFamily::claude: return "claude";
    case ModelFamily::gpt: return "gpt";
    case ModelFamily::other: return "other";
  }
  return "other";
}

ModelFamily modelFamilyOf(std::string_view id) {
  const std::u16string lower = platform::toLowerCase(platform::toUtf16(id));
  if (detail::fixedRegex(detail::patterns::kClaudeFamily).hasMatch(lower)) return ModelFamily::claude;
  if (detail::fixedRegex(detail::patterns::kGptFamily).hasMatch(lower)) return ModelFamily::gpt;
  return ModelFamily::other;
}

std::pair<double, double> ModelInfo::pricesFor(std::int64_t prompt) const {
  if (longPrompt && prompt > longPrompt->threshold) return {longPrompt->inPrice, longPrompt->outPrice};
  return {inPrice, outPrice};
}

double ModelInfo::usdFor(std::int64_t inputTokens, std::int64_t outputTokens,
                         std::optional<std::int64_t> prompt) const {
  auto [input, output] = pricesFor(prompt.value_or(inputTokens));
  return (static_cast<double>(inputTokens) * input + static_cast<double>(outputTokens) * output) / 1'000'000.0;
}

const ModelInfo* findModel(const std::vector<ModelInfo>& models, std::string_view id) {
  for (const ModelInfo& model : models) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

const ModelInfo* chosenModel(const std::vector<ModelInfo>& models, const std::optional<std::string>& id) {
  if (id) {
    if (const ModelInfo* found = findModel(models, *id)) return found;
  }
  for (const ModelInfo& model : models) {
    if (model.provider) return &model;
  }
  return models.empty() ? nullptr : &models.front();
}

}  // namespace tavro::ai
