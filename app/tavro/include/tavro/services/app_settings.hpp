#pragma once

#include "tavro/services/preferences_store.hpp"

#include <tavro/data/project_summary.hpp>
#include <tavro/ui/tavro_theme_kind.hpp>

#include <optional>
#include <string>

// The author's application settings, kept in the preferences store. Only
// the settings that start-up and the shell read are here so far; the
// settings screens add theirs as they arrive.
namespace tavro::services {

enum class AiMode { off, editing, full };

struct AppSettings {
  bool voiceOn = false;
  AiMode aiMode = AiMode::off;
  ui::TavroThemeKind theme = ui::TavroThemeKind::paper;
  double fontScale = 1.0;
  bool onboardingDone = false;
  bool planTabVisible = true;
  data::InputMode preferredInputMode = data::InputMode::typed;
  std::optional<std::string> autoBackupFolder;
  double playbackSpeed = 1.0;
  bool smartPunctuation = true;
  bool earcons = false;
  bool spokenConfirmation = false;

  bool operator==(const AppSettings&) const = default;
};

class SettingsRepository {
 public:
  // voiceOnDefault applies while "voiceOn" was never stored.
  SettingsRepository(PreferencesStore& preferences, bool voiceOnDefault);

  AppSettings load() const;
  // Stores every field.
  platform::Task<void> save(AppSettings settings);

  PreferencesStore& preferences() { return preferences_; }

 private:
  PreferencesStore& preferences_;
  bool voiceOnDefault_;
};

}  // namespace tavro::services
