/*
 * Builds the fixed list of models that are paid for with credits. Each entry goes through
 * relayModel, which fills in the shared fields and leaves the provider unset;
 * AppWorkflowTasks::ensureAffordable relies on that to know when the balance counts.
 */
#include "tavro/ai/app_roster.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace tavro::ai {

namespace {

// Relay models have no provider: they are paid with credits.
ModelInfo relayModel(std::string id, std::string name, std::int64_t context, double inPrice, double outPrice,
                     std::optional<LongPromptPrice> longPrompt = std::nullopt) {
  ModelInfo model;
  model.id = std::move(id);
  model.name = std::move(name);
  model.context = context;
  // Shared by the whole roster; a model with another output limit needs a parameter of its own
  // here.
  model.output = 128000;
  model.inPrice = inPrice;
  model.outPrice = outPrice;
  model.priceKnown = true;
  model.longPrompt = longPrompt;
  return model;
}

}  // namespace

// The input price comes before the output price. Both are doubles, so swapping them would still
// compile.
std::vector<ModelInfo> appRoster() {
  return {
      relayModel("sonnet-5.5", "Claude Sonnet 5.5", 1000000, 2.0, 10.0),
      relayModel("opus-5.5", "Claude Opus 5.5", 1000000, 4.0, 20.0),
      relayModel("fable-5.1", "Claude Fable 5.1", 1000000, 10.0, 50.0),
      relayModel("haiku-5.5", "Claude Haiku 5.5", 1000000, 0.1, 0.5, LongPromptPrice{100000, 0.5, 2.5}),
      relayModel("gpt-6.1-sol", "GPT-6.1 Sol", 1050000, 2.0, 10.0),
      relayModel("gemini-4-argon", "Gemini 4 Argon", 1048576, 2.0, 10.0),
      relayModel("deepseek-v4-pro", "DeepSeek V4 Pro", 1048576, 0.955, 1.911),
      relayModel("deepseek-v4.1-flash", "DeepSeek V4.1 Flash", 1048576, 0.14, 0.42),
  };
}

}  // namespace tavro::ai
