#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::ai {

enum class ModelFamily { claude, gpt, other };
const char* modelFamilyName(ModelFamily family);
ModelFamily modelFamilyOf(std::string_view id);

struct LongPromptPrice {
  std::int64_t threshold = 0;
  double inPrice = 0;
  double outPrice = 0;
  bool operator==(const LongPromptPrice&) const = default;
};

struct ModelInfo {
  std::string id;
  std::optional<std::string> name;
  std::int64_t context = 0;
  std::int64_t output = 0;
  double inPrice = 0;   // US$ per million input tokens
  double outPrice = 0;  // US$ per million output tokens
  bool reasoning = false;
  bool freeLocal = false;
  std::optional<std::string> provider;
  bool priceKnown = false;
  std::optional<LongPromptPrice> longPrompt;

  ModelFamily family() const { return modelFamilyOf(id); }
  // US$ for these tokens; prompt chooses normal or long-prompt prices and
  // defaults to the input tokens.
  double usdFor(std::int64_t inputTokens, std::int64_t outputTokens,
                std::optional<std::int64_t> prompt = std::nullopt) const;
  // The input and output prices that apply to a prompt of this size.
  std::pair<double, double> pricesFor(std::int64_t prompt) const;

  bool operator==(const ModelInfo&) const = default;
};

const ModelInfo* findModel(const std::vector<ModelInfo>& models, std::string_view id);
// The model requests go to: the chosen one while it is listed; with none
// chosen, the first model of the author's own providers, as the relay is
// not asked for credits while the author has a key of their own; else the
// first model. None when the list is empty.
const ModelInfo* chosenModel(const std::vector<ModelInfo>& models, const std::optional<std::string>& id);

}  // namespace tavro::ai
