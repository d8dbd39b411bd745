#pragma once

#include "tavro/services/preferences_store.hpp"

#include <tavro/data/project_summary.hpp>
#include <tavro/ui/tavro_theme_kind.hpp>
#include <tavro_ai/llm/model_info.hpp>
#include <tavro_ai/llm/reasoning_effort.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The author's application settings, the same for every project on this
// computer, kept in the preferences store under one key each.
namespace tavro::services {

enum class AiMode { off, editing, full };
std::string_view aiModeName(AiMode mode);
std::string_view aiModeLabel(AiMode mode);
std::string_view aiModeDescription(AiMode mode);
// Exactly a wire name, else off.
AiMode aiModeFromName(std::string_view name);

// The longest reply the AI may give.
enum class AiReplyLength { shortReply, longReply, veryLong, maximum };
std::string_view aiReplyLengthName(AiReplyLength length);
std::string_view aiReplyLengthLabel(AiReplyLength length);
// Exactly a wire name, else maximum.
AiReplyLength aiReplyLengthFromName(std::string_view name);
// The reply token budget for a model: the length's tokens within the
// model's limit; for maximum the limit less what thinking takes.
std::int64_t tokensFor(AiReplyLength length, const ai::ModelInfo& model, std::optional<ai::ReasoningEffort> reasoning);

enum class MindMapView { list, bubbles };
std::string_view mindMapViewName(MindMapView view);

struct AppSettings {
  bool voiceOn = false;
  AiMode aiMode = AiMode::off;
  ui::TavroThemeKind theme = ui::TavroThemeKind::paper;
  double fontScale = 1.0;
  bool automaticPunctuation = true;
  std::optional<std::string> grammarConfigJson;
  bool planTabVisible = true;
  std::optional<MindMapView> mindMapView;  // none: the plan chooses
  bool earcons = false;
  bool spokenConfirmation = false;
  bool typewriterCursor = true;
  bool onboardingDone = false;
  data::InputMode preferredInputMode = data::InputMode::typed;
  std::int64_t writingDays = 0;
  std::optional<std::string> lastWritingDay;  // "2026-3-7"
  bool cheatSheetCardSeen = false;
  std::optional<std::string> autoBackupFolder;
  double playbackSpeed = 1.0;
  bool speakerColours = true;
  bool smartPunctuation = true;
  std::optional<std::string> aiModelId;
  std::optional<std::string> aiFuzzerModelId;
  bool aiHumanising = true;
  ai::ReasoningEffort aiReasoning = ai::ReasoningEffort::low;
  AiReplyLength aiReplyLength = AiReplyLength::maximum;
  std::optional<std::string> micDevice;
  double micGain = 1.0;
  std::optional<std::string> appVoiceId;
  std::optional<std::string> appVoiceEngine;
  double aiWarnUsd = 0.25;
  double aiCapUsd = 1.0;
  bool aiMarks = true;
  bool prerenderAudio = true;

  bool operator==(const AppSettings&) const = default;
};

// The bounds the setters apply; playback speed and the cost cap also on load.
inline constexpr double kMinFontScale = 0.8, kMaxFontScale = 2.0;
inline constexpr double kMinPlaybackSpeed = 1.0, kMaxPlaybackSpeed = 3.0;
inline constexpr double kMinWarnUsd = 0.0, kMaxWarnUsd = 5.0;
inline constexpr double kMinCapUsd = 0.05, kMaxCapUsd = 5.0;
// What a hand-edited file may hold and still load as it stands: a stored
// gain a little past its slider's end is kept and shown as it is, but one
// at which nothing can be heard (1e308) loads as the nearest of these. A
// text size loads within its slider's range: the longest paragraph lays out
// wrapped only up to the largest size the slider gives (paragraph_length).
inline constexpr double kMinStoredFontScale = kMinFontScale, kMaxStoredFontScale = kMaxFontScale;
inline constexpr double kMinStoredMicGain = 0.5, kMaxStoredMicGain = 9.0;

class SettingsRepository {
 public:
  // voiceOnDefault applies while "voiceOn" was never stored.
  SettingsRepository(PreferencesStore& preferences, bool voiceOnDefault);

  // Missing keys and unknown names read as the defaults; never writes.
  AppSettings load() const;
  // Writes every field, one key after the other; optional fields that are
  // none remove their key.
  platform::Task<void> save(AppSettings settings);

  PreferencesStore& preferences() { return preferences_; }

 private:
  PreferencesStore& preferences_;
  bool voiceOnDefault_;
};

}  // namespace tavro::services
