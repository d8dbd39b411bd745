#pragma once

#include "tavro/bloc/settings/api_keys_cubit.hpp"

#include <tavro/services/app_settings.hpp>
#include <tavro_ai/llm/model_info.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the settings screen's AI section says and how its sliders round:
// kept apart from the widgets so they are checked without a display.
namespace tavro::bloc {

// One credit per started US cent: "25 credits".
std::int64_t creditsFor(double usd);
std::string creditsLabel(double usd);
// "Text size · 125%".
std::string textSizeTitle(double fontScale);
// Halves away from zero, to whole cents and to multiples of 0.05.
double roundToCents(double usd);
double roundToNickel(double usd);
// The warning slider's divisions: 20 per dollar of the cap, 1 to 100.
int warnDivisions(double capUsd);

// The relay roster, then the models of the own-key accounts.
std::vector<ai::ModelInfo> selectableModels(const ApiKeysState& keys);
// The model of that id in the list, else the list's first model.
const ai::ModelInfo* currentModel(const std::vector<ai::ModelInfo>& models, const std::optional<std::string>& id);
// The row's text for a model; "None" without one.
std::string modelText(const ai::ModelInfo* model, const ApiKeysState& keys);
// A model's title in the picker: its name, else its id without the provider.
std::string modelTitle(const ai::ModelInfo& model);
// "US$0.10 in · US$0.50 out per million tokens …".
std::string priceLine(const ai::ModelInfo& model);
// Whether the picker's search text (trimmed, any case) finds the model.
bool modelMatches(const ai::ModelInfo& model, std::string_view search);
// "Up to … tokens of answer …".
std::string replyLengthSubtitle(const services::AppSettings& settings, const ai::ModelInfo& model);
// The labels of every account, or the invitation to add one.
std::string apiKeysSubtitle(const ApiKeysState& keys);

// The dialog before AI is first turned on.
extern const char* const kAiDisclosureText;

}  // namespace tavro::bloc
