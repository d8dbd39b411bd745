#include "tavro/services/app_settings.hpp"

#include <array>
#include <string_view>

namespace tavro::services {

namespace {

constexpr std::array<std::pair<AiMode, std::string_view>, 3> kAiModeNames{
    {{AiMode::off, "off"}, {AiMode::editing, "editing"}, {AiMode::full, "full"}}};

std::string_view aiModeName(AiMode mode) {
  for (const auto& [value, name] : kAiModeNames) {
    if (value == mode) return name;
  }
  return "off";
}

// Unknown or unset reads as off.
AiMode aiModeFromName(std::string_view name) {
  for (const auto& [value, known] : kAiModeNames) {
    if (known == name) return value;
  }
  return AiMode::off;
}

}  // namespace

SettingsRepository::SettingsRepository(PreferencesStore& preferences, bool voiceOnDefault)
    : preferences_(preferences), voiceOnDefault_(voiceOnDefault) {}

AppSettings SettingsRepository::load() const {
  const PreferencesStore& p = preferences_;
  AppSettings settings;
  settings.voiceOn = p.getBool("voiceOn").value_or(voiceOnDefault_);
  settings.aiMode = aiModeFromName(p.getString("aiMode").value_or(""));
  settings.theme = ui::themeKindFromName(p.getString("theme").value_or(""));
  settings.fontScale = p.getDouble("fontScale").value_or(settings.fontScale);
  settings.onboardingDone = p.getBool("onboardingDone").value_or(false);
  settings.planTabVisible = p.getBool("planTabVisible").value_or(true);
  settings.preferredInputMode = data::inputModeFromName(p.getString("preferredInputMode").value_or(""));
  settings.autoBackupFolder = p.getString("autoBackupFolder");
  settings.playbackSpeed = p.getDouble("playbackSpeed").value_or(settings.playbackSpeed);
  settings.smartPunctuation = p.getBool("smartPunctuation").value_or(true);
  settings.earcons = p.getBool("earcons").value_or(false);
  settings.spokenConfirmation = p.getBool("spokenConfirmation").value_or(false);
  return settings;
}

platform::Task<void> SettingsRepository::save(AppSettings settings) {
  PreferencesStore& p = preferences_;
  co_await p.setBool("voiceOn", settings.voiceOn);
  co_await p.setString("aiMode", std::string(aiModeName(settings.aiMode)));
  co_await p.setString("theme", std::string(ui::themeKindName(settings.theme)));
  co_await p.setDouble("fontScale", settings.fontScale);
  co_await p.setBool("onboardingDone", settings.onboardingDone);
  co_await p.setBool("planTabVisible", settings.planTabVisible);
  co_await p.setString("preferredInputMode", std::string(data::inputModeName(settings.preferredInputMode)));
  if (settings.autoBackupFolder) {
    co_await p.setString("autoBackupFolder", *settings.autoBackupFolder);
  } else {
    co_await p.remove("autoBackupFolder");
  }
  co_await p.setDouble("playbackSpeed", settings.playbackSpeed);
  co_await p.setBool("smartPunctuation", settings.smartPunctuation);
  co_await p.setBool("earcons", settings.earcons);
  co_await p.setBool("spokenConfirmation", settings.spokenConfirmation);
}

}  // namespace tavro::services
