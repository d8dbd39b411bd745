#pragma once

#include "tavro/bloc/onboarding_settings.hpp"

#include <tavro/services/app_settings.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

// The application settings as a state holder: loaded at construction, each
// change published at once and then stored whole. Saves never interleave:
// while one runs, the changes after it wait and are stored together by the
// next, so the store always ends with the latest settings.
namespace tavro::bloc {

class SettingsCubit : public platform::Cubit<services::AppSettings>, public OnboardingSettings {
 public:
  using LocalTime = std::chrono::local_time<std::chrono::seconds>;

  explicit SettingsCubit(services::SettingsRepository& repository);

  bool voiceOn() const override { return state().voiceOn; }
  platform::Task<void> completeOnboarding() override;
  platform::Task<void> setPreferredInputMode(data::InputMode mode) override;

  // Each completes once a save holding the change (or a later one) is done,
  // and fails with that save's error.
  platform::Task<void> setVoice(bool on);
  platform::Task<void> setAiMode(services::AiMode mode);
  platform::Task<void> setTheme(ui::TavroThemeKind theme);
  platform::Task<void> setFontScale(double scale);
  platform::Task<void> setSpeakerColours(bool on);
  platform::Task<void> setSmartPunctuation(bool on);
  platform::Task<void> setPlanTabVisible(bool visible);
  platform::Task<void> setMindMapView(std::optional<services::MindMapView> view);
  platform::Task<void> setAiModel(std::optional<std::string> modelId);
  platform::Task<void> setAiFuzzerModel(std::optional<std::string> modelId);
  platform::Task<void> setAiReasoning(ai::ReasoningEffort effort);
  platform::Task<void> setAiReplyLength(services::AiReplyLength length);
  platform::Task<void> setAiHumanising(bool on);
  platform::Task<void> setAiMarks(bool on);
  platform::Task<void> setAiWarnUsd(double usd);
  platform::Task<void> setAiCapUsd(double usd);
  platform::Task<void> setGrammarConfigJson(std::optional<std::string> json);
  platform::Task<void> setAutomaticPunctuation(bool on);
  platform::Task<void> setEarcons(bool on);
  platform::Task<void> setSpokenConfirmation(bool on);
  platform::Task<void> setPlaybackSpeed(double speed);
  platform::Task<void> setPrerenderAudio(bool on);
  platform::Task<void> setMicDevice(std::optional<std::string> device);
  platform::Task<void> setMicGain(double gain);
  platform::Task<void> setAppVoice(std::optional<std::string> voiceId, std::optional<std::string> engineId);
  platform::Task<void> setAutoBackupFolder(std::optional<std::string> folder);
  // Counts the local calendar day of time once: a day differing from the
  // last recorded one adds a writing day.
  platform::Task<void> recordWritingDay(LocalTime time);

  // Emits the changed settings at once, then stores them.
  platform::Task<void> update(services::AppSettings settings);

  // Waits for the save in progress, then closes.
  platform::Task<> close() override;

  // "2026-3-7": year, month and day without leading zeros.
  static std::string dayText(LocalTime time);
  // The wall-clock time as the local calendar shows it.
  static LocalTime localTimeOf(std::chrono::system_clock::time_point time);

 private:
  struct Waiter {
    std::uint64_t generation;
    platform::Completer<void> saved;
  };

  platform::Task<void> saveQueued();
  template <typename T>
  platform::Task<void> assign(T services::AppSettings::*field, T value) {
    services::AppSettings next = state();
    next.*field = std::move(value);
    return update(std::move(next));
  }

  services::SettingsRepository& repository_;
  std::uint64_t changes_ = 0;  // generation of the latest settings
  std::uint64_t saved_ = 0;    // generation the store last took
  bool saving_ = false;
  std::deque<Waiter> waiters_;
  std::optional<platform::Completer<void>> idle_;
};

}  // namespace tavro::bloc
