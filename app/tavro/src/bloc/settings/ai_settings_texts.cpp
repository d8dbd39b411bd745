/*
 * Makes the texts and rounded numbers of the AI settings out of models, keys and prices. It keeps
 * no state: callers build the list with selectableModels(), pick from it with currentModel() and
 * pass the result to the functions that word it.
 */
#include "tavro/bloc/settings/ai_settings_texts.hpp"

#include "../shared/trimmed_text.hpp"

#include "tavro/ai/app_roster.hpp"

#include <tavro_platform/text/text_case.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavro::bloc {

const char* const kAiDisclosureText =
    "AI requests go through Tesseline, Tavro's AI service run by Quillfern, to the model provider you choose "
    "(Anthropic or OpenAI). A paragraph request sends that paragraph and some context around it; project-wide "
    "requests send more of your text off this device. Documents you mark \"Keep out of AI\" are never sent. "
    "Nothing changes without you accepting it, and you can turn AI off at any time. "
    "With your own API key, requests go straight to that provider instead.";

namespace {

std::string dollars(double usd) {
  char text[32];
  std::snprintf(text, sizeof text, "US$%.2f", usd);
  return text;
}

std::string lower(std::string_view text) { return platform::toUtf8(platform::toLowerCase(platform::toUtf16(text))); }

}  // namespace

std::int64_t creditsFor(double usd) {
  // Whole cents first: 0.25 / 0.01 is a hair above 25 in binary.
  const double cents = std::round(usd * 100 * 1e6) / 1e6;
  // A cent that has been started costs a full credit: US$0.251 is 25.1 cents and gives 26, while
  // US$0.25 stays at 25.
  return static_cast<std::int64_t>(std::ceil(cents));
}

std::string creditsLabel(double usd) { return std::to_string(creditsFor(usd)) + " credits"; }

std::string textSizeTitle(double fontScale) {
  // Rounded, not cut off: 1.15 * 100 is slightly below 115 in binary and would otherwise show as
  // 114%.
  return "Text size · " + std::to_string(static_cast<long>(std::round(fontScale * 100))) + "%";
}

double roundToCents(double usd) { return std::round(usd * 100) / 100; }

// There are twenty steps to the dollar, so 0.12 becomes 2.4 steps, then 2, and comes back as 0.10.
double roundToNickel(double usd) { return std::round(usd * 20) / 20; }

// One division for every five cents of the cap, so US$2.00 gives 40. A cap of zero still gives 1,
// and from US$5.00 on it stays at 100.
int warnDivisions(double capUsd) { return std::clamp(static_cast<int>(std::round(capUsd * 20)), 1, 100); }

std::vector<ai::ModelInfo> selectableModels(const ApiKeysState& keys) {
  std::vector<ai::ModelInfo> models = ai::appRoster();
  for (ai::ModelInfo& model : keys.models()) models.push_back(std::move(model));
  return models;
}

// The result may point into models, so the list has to stay alive and unchanged while it is used.
const ai::ModelInfo* currentModel(const std::vector<ai::ModelInfo>& models, const std::optional<std::string>& id) {
  return ai::chosenModel(models, id);
}

std::string modelTitle(const ai::ModelInfo& model) {
  if (model.name) return *model.name;
  if (auto split = ai::splitProviderModelId(model.id)) return split->second;
  return model.id;
}

std::string modelText(const ai::ModelInfo* model, const ApiKeysState& keys) {
  if (model == nullptr) return "None";
  const auto provider = model->provider ? ai::providerByName(*model->provider) : std::nullopt;
  // A model with no provider, or with one that is not known by name, is shown without the part
  // about a key.
  if (!provider) return model->name.value_or(model->id);
  const ProviderAccount* account = keys.account(*provider);
  // The account's own label wins; the provider's general one fills in when no account is set up
  // for it.
  const std::string label = account ? account->label() : ai::providerInfo(*provider).label;
  return modelTitle(*model) + " · your " + label + " key";
}

std::string priceLine(const ai::ModelInfo& model) {
  if (model.freeLocal) return "Free. Runs on your own machine (debug builds only).";
  // Tested before any figure is printed, because the price fields say nothing when the price is
  // not known.
  if (!model.priceKnown) return model.provider == "custom" ? "Your own server" : "Price set by the provider";
  std::string line = dollars(model.inPrice) + " in · " + dollars(model.outPrice) + " out per million tokens";
  if (model.longPrompt) {
    // The threshold is shown in whole thousands and cut off: 200000 gives "200K".
    line += " (" + dollars(model.longPrompt->inPrice) + " · " + dollars(model.longPrompt->outPrice) +
            " when you send more than " + std::to_string(model.longPrompt->threshold / 1000) + "K)";
  }
  if (model.provider) line += ", billed to you";
  return line;
}

bool modelMatches(const ai::ModelInfo& model, std::string_view search) {
  const std::string wanted = lower(trimmedText(search));
  // A blank search lets every model through, so an empty search box shows the full list.
  if (wanted.empty()) return true;
  if (lower(model.id).find(wanted) != std::string::npos) return true;
  return model.name && lower(*model.name).find(wanted) != std::string::npos;
}

std::string replyLengthSubtitle(const services::AppSettings& settings, const ai::ModelInfo& model) {
  const std::int64_t budget = services::tokensFor(settings.aiReplyLength, model, settings.aiReasoning);
  // The words about thinking depend on the model alone, whereas the budget also takes the
  // reasoning setting into account.
  return "Up to " + std::to_string(budget) + " tokens of answer" + (model.reasoning ? ", plus room for thinking" : "") +
         ". Scene drafts and outlines need Long or more; your cost cap still stops each request.";
}

std::string apiKeysSubtitle(const ApiKeysState& keys) {
  if (keys.accounts.empty()) return "Pay Anthropic, OpenAI, Google, DeepSeek or OpenRouter directly, usually for less";
  std::string labels;
  for (const ProviderAccount& account : keys.accounts) labels += (labels.empty() ? "" : ", ") + account.label();
  return labels;
}

}  // namespace tavro::bloc
