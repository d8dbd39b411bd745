#pragma once

#include "tavro/ai/ai_service.hpp"

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/data/ai_commands_repository.hpp>
#include <tavro/data/writing_rules_repository.hpp>
#include <tavro/services/ai_run_log.hpp>
#include <tavro/services/preferences_store.hpp>
#include <tavro/services/tesseline_live.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The window's AI services, made once at start-up in their order: the run
// log, the relay account and its credits, and the AI service over them;
// at start the writing rules load, then the AI commands.
namespace tavro::ai {

// Only an AI mode that is on with a relay model in use (of these models, as
// chosenModel picks) reads the credits at start: with AI off or an own-key
// model a start makes no relay identity and sends nothing to the relay.
bool startRefreshesCredits(const services::AppSettings& settings, const std::vector<ModelInfo>& models);

// The relay's addresses are settings: the preferences "relayChatBase" and
// "relayAccountBase", each the built-in address while none is stored. A
// stored value that is no http(s) address, or one that would carry the
// relay identity's signed requests unencrypted to another computer, counts
// as none.
inline constexpr const char* kRelayChatBaseKey = "relayChatBase";
inline constexpr const char* kRelayAccountBaseKey = "relayAccountBase";
services::RelayAddresses relayAddresses(const services::PreferencesStore& preferences);

// How long the AI's requests may take: each request to a provider of the
// author's own key 15 minutes, each relay request 3 minutes, and a reply's
// body may fall silent for a minute once it has begun. The variable
// TAVRO_AI_TIME_SCALE, a fraction above 0 and at most 1, shortens them all
// alike (tests use it: "0.01" makes them a hundredth); no other value
// changes them.
struct AiTimeLimits {
  std::chrono::milliseconds ownKey{std::chrono::minutes(15)};
  std::chrono::milliseconds relay{std::chrono::minutes(3)};
  std::chrono::milliseconds quiet{std::chrono::minutes(1)};
};
inline constexpr const char* kAiTimeScaleVariable = "TAVRO_AI_TIME_SCALE";
// The limits for the variable's text (none: not set).
AiTimeLimits aiTimeLimits(const char* scale);

class AiRoot {
 public:
  struct Inputs {
    data::ProjectSession& session;
    AiService::SettingsReader settings;
    std::shared_ptr<services::RelaySecrets> secrets;
    data::WritingRulesRepository& writingRules;
    data::AiCommandsRepository& commands;
    std::optional<std::string> logFile;  // "ai-log.jsonl" in the support folder
    AiService::EditorText editorText = {};
    // The author's own-key client for a model id, or none.
    RoutingLlmClient::OwnKeyLookup ownKeys = {};
    AiService::ModelsReader ownKeyModels = {};
    services::RelayAddresses relay = {};
    AiTimeLimits limits = {};
  };

  explicit AiRoot(Inputs inputs);

  // Once the own keys are read (ownKeysRead done), reads the credits when
  // startRefreshesCredits says so; loads the writing rules, then the AI
  // commands with the author's older fuzzing text.
  void start(platform::Task<void> ownKeysRead);
  // Ends the relay's requests in flight, waits for the start's work, then
  // closes the credits holder.
  platform::Task<void> close();

  services::AiRunLog& log() { return *log_; }
  services::TesselineLive& relay() { return *relay_; }
  bloc::CreditsCubit& credits() { return *credits_; }
  data::WritingRulesRepository& writingRules() { return writingRules_; }
  data::AiCommandsRepository& commands() { return commands_; }
  AiService& service() { return *service_; }

 private:
  platform::Task<void> loadRulesThenCommands();
  platform::Task<void> refreshCreditsIfTheRelayServes(platform::Task<void> ownKeysRead);
  // The relay's models, then the author's own.
  std::vector<ModelInfo> models() const;

  AiService::SettingsReader settings_;
  AiService::ModelsReader ownKeyModels_;
  std::unique_ptr<services::AiRunLog> log_;
  std::unique_ptr<services::TesselineLive> relay_;
  std::unique_ptr<services::LiveCreditsRepository> creditsRepository_;
  std::unique_ptr<bloc::CreditsCubit> credits_;
  data::WritingRulesRepository& writingRules_;
  data::AiCommandsRepository& commands_;
  std::unique_ptr<AiService> service_;
  platform::Subscription rulesHeard_;
  // The start's work, awaited by close so that none of it outlives the root.
  std::vector<platform::Task<void>> starting_;
};

}  // namespace tavro::ai
