#include "tavro/ai/ai_root.hpp"

#include "tavro/ai/app_roster.hpp"

#include <tavro/bloc/settings/server_address.hpp>
#include <tavro_ai/llm/http_transport.hpp>
#include <tavro_platform/async/event_loop.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavro::ai {

using platform::Task;

bool startRefreshesCredits(const services::AppSettings& settings, const std::vector<ModelInfo>& models) {
  if (settings.aiMode == services::AiMode::off) return false;
  const ModelInfo* inUse = chosenModel(models, settings.aiModelId);
  return inUse && !inUse->provider && !inUse->freeLocal;
}

services::RelayAddresses relayAddresses(const services::PreferencesStore& preferences) {
  const auto stored = [&](const char* key, std::string builtIn) {
    const std::optional<std::string> text = preferences.getString(key);
    const std::optional<bloc::ServerAddress> address = text ? bloc::parseServerAddress(*text) : std::nullopt;
    return address && address->keepsKeyPrivate() ? address->text : builtIn;
  };
  services::RelayAddresses addresses;
  addresses.chat = stored(kRelayChatBaseKey, addresses.chat);
  addresses.account = stored(kRelayAccountBaseKey, addresses.account);
  return addresses;
}

AiTimeLimits aiTimeLimits(const char* scale) {
  AiTimeLimits limits;
  if (!scale || !*scale) return limits;
  char* end = nullptr;
  const double factor = std::strtod(scale, &end);
  if (*end != '\0' || !(factor > 0.0 && factor <= 1.0)) return limits;
  const auto scaled = [factor](std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(static_cast<double>(limit.count()) * factor)));
  };
  return {scaled(limits.ownKey), scaled(limits.relay), scaled(limits.quiet)};
}

AiRoot::AiRoot(Inputs inputs)
    : settings_(inputs.settings),
      ownKeyModels_(inputs.ownKeyModels),
      writingRules_(inputs.writingRules),
      commands_(inputs.commands) {
  log_ = std::make_unique<services::AiRunLog>(inputs.logFile);
  relay_ = std::make_unique<services::TesselineLive>(
      inputs.secrets, inputs.relay,
      std::make_shared<HttpPackageTransport>(inputs.limits.relay, nullptr, ServerSilence{inputs.limits.quiet}),
      log_.get());
  creditsRepository_ = std::make_unique<services::LiveCreditsRepository>([this] { return relay_->account(); });
  credits_ = std::make_unique<bloc::CreditsCubit>(*creditsRepository_);
  auto client = std::make_shared<RoutingLlmClient>(
      relay_->client(),
      inputs.ownKeys ? inputs.ownKeys : [](const std::string&) { return std::shared_ptr<LlmClient>(); });
  service_ = std::make_unique<AiService>(
      client, inputs.session, inputs.settings, [this] { return models(); }, inputs.editorText);
  rulesHeard_ = writingRules_.changes().listen([this](const Humaniser& rules) { service_->setRules(rules); });
}

std::vector<ModelInfo> AiRoot::models() const {
  std::vector<ModelInfo> models = appRoster();
  if (ownKeyModels_) {
    for (ModelInfo& model : ownKeyModels_()) models.push_back(std::move(model));
  }
  return models;
}

void AiRoot::start(Task<void> ownKeysRead) {
  starting_.push_back(refreshCreditsIfTheRelayServes(std::move(ownKeysRead)));
  starting_.push_back(loadRulesThenCommands());
}

Task<void> AiRoot::refreshCreditsIfTheRelayServes(Task<void> ownKeysRead) {
  try {
    co_await ownKeysRead;
  } catch (const std::exception&) {
    // Keys that cannot be read leave the relay's models only.
    platform::reportUnhandledError(std::current_exception());
  }
  if (startRefreshesCredits(settings_(), models())) co_await credits_->refresh();
}

Task<void> AiRoot::loadRulesThenCommands() {
  Task<Humaniser> loading = writingRules_.load();
  const Humaniser rules = co_await loading;
  service_->setRules(rules);
  std::optional<std::string> fuzzing;
  if (writingRules_.isCustom()) fuzzing = rules.fuzzing;
  Task<void> commands = commands_.load(fuzzing);
  co_await commands;
}

Task<void> AiRoot::close() {
  // The start's credit reading ends at once, even with the relay silent.
  relay_->close();
  for (Task<void>& work : starting_) {
    try {
      co_await work;
    } catch (const std::exception&) {
      // A start that failed has nothing left to finish.
    }
  }
  starting_.clear();
  rulesHeard_ = {};
  co_await credits_->close();
}

}  // namespace tavro::ai
