/*
 * Describes one provider account to the screens and turns its models into JSON and back for the
 * saved preference. modelToJson and modelFromJson share their field names and must change
 * together, or saved models lose values. Reading is lenient: a field that is absent or of the
 * wrong type takes a fallback, except the id, without which a model cannot be read.
 */
#include "tavro/bloc/settings/provider_account.hpp"

#include "tavro/bloc/settings/server_address.hpp"

#include <tavro/services/secret_store_error.hpp>

namespace tavro::bloc {

std::string ProviderAccount::label() const {
  if (provider == ai::ApiProvider::custom && base) {
    if (auto address = parseServerAddress(*base)) return address->authority();
  }
  return ai::providerInfo(provider).label;
}

// The order matters. A missing keyring also sets keyLocked, and a locked key also makes the
// account unusable, so the most exact reason is tested first.
std::optional<std::string> ProviderAccount::keyProblem() const {
  if (noKeyring) return services::kNoKeyringMessage;
  if (keyLocked) return services::kKeyringLockedMessage;
  if (!usable) return kKeyMissingMessage;
  return std::nullopt;
}

bool ProviderAccount::operator==(const ProviderAccount& other) const {
  if (provider != other.provider || base != other.base || keyExpected != other.keyExpected || usable != other.usable ||
      keyLocked != other.keyLocked || noKeyring != other.noKeyring || keyStored != other.keyStored ||
      checkFinding != other.checkFinding) {
    return false;
  }
  if (models.size() != other.models.size()) return false;
  // Models match by id and position, so the same models in another order make the accounts differ,
  // while a changed price alone does not.
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (models[i].id != other.models[i].id) return false;
  }
  return true;
}

nlohmann::ordered_json modelToJson(const ai::ModelInfo& model) {
  nlohmann::ordered_json json;
  json["id"] = model.id;
  if (model.name) json["name"] = *model.name;
  json["ctx"] = model.context;
  json["out"] = model.output;
  json["pmi"] = model.inPrice;
  json["pmo"] = model.outPrice;
  json["reasoning"] = model.reasoning;
  json["provider"] = model.provider ? nlohmann::ordered_json(*model.provider) : nlohmann::ordered_json(nullptr);
  json["priceKnown"] = model.priceKnown;
  if (model.longPrompt) {
    // Read back by position in longPromptOf, so the order of the three is part of the saved form.
    json["long"] = {model.longPrompt->threshold, model.longPrompt->inPrice, model.longPrompt->outPrice};
  }
  return json;
}

namespace {

// A number saved with a fraction is accepted and cut toward zero, so 4096.0 reads as 4096.
std::int64_t integerOr(const nlohmann::json& json, const char* key, std::int64_t fallback) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_number()) return fallback;
  return found->is_number_float() ? static_cast<std::int64_t>(found->get<double>()) : found->get<std::int64_t>();
}

double numberOr(const nlohmann::json& json, const char* key, double fallback) {
  auto found = json.find(key);
  return found != json.end() && found->is_number() ? found->get<double>() : fallback;
}

std::optional<std::string> textOf(const nlohmann::json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// All or nothing: an array of another length, or with an entry that is not a number, gives no
// long-prompt price.
std::optional<ai::LongPromptPrice> longPromptOf(const nlohmann::json& json) {
  auto found = json.find("long");
  if (found == json.end() || !found->is_array() || found->size() != 3) return std::nullopt;
  for (const auto& number : *found) {
    if (!number.is_number()) return std::nullopt;
  }
  return ai::LongPromptPrice{static_cast<std::int64_t>((*found)[0].get<double>()), (*found)[1].get<double>(),
                             (*found)[2].get<double>()};
}

}  // namespace

ai::ModelInfo modelFromJson(const nlohmann::json& json) {
  ai::ModelInfo model;
  // The one field without a fallback: at and get throw when it is absent or not a string.
  model.id = json.at("id").get<std::string>();
  model.name = textOf(json, "name");
  model.context = integerOr(json, "ctx", 128000);
  model.output = integerOr(json, "out", 16384);
  model.inPrice = numberOr(json, "pmi", 0);
  model.outPrice = numberOr(json, "pmo", 0);
  auto reasoning = json.find("reasoning");
  model.reasoning = reasoning != json.end() && reasoning->is_boolean() && reasoning->get<bool>();
  model.provider = textOf(json, "provider");
  auto priceKnown = json.find("priceKnown");
  // Only an explicit false marks the price as unknown. An absent field counts as known, the
  // opposite of reasoning above, which needs an explicit true.
  model.priceKnown = !(priceKnown != json.end() && priceKnown->is_boolean() && !priceKnown->get<bool>());
  model.longPrompt = longPromptOf(json);
  return model;
}

}  // namespace tavro::bloc
