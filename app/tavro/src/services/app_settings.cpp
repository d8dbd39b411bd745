#include "tavro/services/app_settings.hpp"

#include <algorithm>
#include <array>
#include <string_view>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::services {

namespace {

template <typename Value, std::size_t N>
using NameTable = std::array<std::pair<Value, std::string_view>, N>;

constexpr NameTable<AiMode, 3> kAiModeNames{
    {{AiMode::off, "off"}, {AiMode::editing, "editing"}, {AiMode::full, "full"}}};
constexpr NameTable<AiMode, 3> kAiModeLabels{
    {{AiMode::off, "No AI"}, {AiMode::editing, "AI editing"}, {AiMode::full, "Full AI"}}};
constexpr NameTable<AiMode, 3> kAiModeDescriptions{
    {{AiMode::off, "Every AI feature is hidden. Nothing leaves your device."},
     {AiMode::editing, "An assistant editor: structure, synopses, renames and checks. It never writes your story."},
     {AiMode::full, "Everything in AI editing, plus drafting and rewriting prose, marked in the margin."}}};
constexpr NameTable<AiReplyLength, 4> kReplyNames{{{AiReplyLength::shortReply, "short"},
                                                   {AiReplyLength::longReply, "long"},
                                                   {AiReplyLength::veryLong, "veryLong"},
                                                   {AiReplyLength::maximum, "maximum"}}};
constexpr NameTable<AiReplyLength, 4> kReplyLabels{{{AiReplyLength::shortReply, "Short"},
                                                    {AiReplyLength::longReply, "Long"},
                                                    {AiReplyLength::veryLong, "Very long"},
                                                    {AiReplyLength::maximum, "Model maximum"}}};
constexpr NameTable<MindMapView, 2> kMindMapViewNames{{{MindMapView::list, "list"}, {MindMapView::bubbles, "bubbles"}}};

template <typename Value, std::size_t N>
std::string_view nameIn(const NameTable<Value, N>& table, Value value) {
  for (const auto& [known, name] : table) {
    if (known == value) return name;
  }
  return table.front().second;
}

// Names are compared exactly; anything else is the fallback.
template <typename Value, std::size_t N>
Value valueIn(const NameTable<Value, N>& table, std::string_view name, Value fallback) {
  for (const auto& [value, known] : table) {
    if (known == name) return value;
  }
  return fallback;
}

std::int64_t replyTokens(AiReplyLength length) {
  switch (length) {
    case AiReplyLength::shortReply: return 2048;
    case AiReplyLength::longReply: return 6000;
    case AiReplyLength::veryLong: return 16000;
    case AiReplyLength::maximum: return 0;
  }
  return 0;
}

// The settings that are one switch each, under their preference keys; the
// default is the field's own in AppSettings. "voiceOn" keeps its row out, as
// its default is the repository's.
struct FlagSetting {
  const char* key;
  bool AppSettings::*field;
};

constexpr FlagSetting kFlagSettings[] = {
    {"automaticPunctuation", &AppSettings::automaticPunctuation},
    {"planTabVisible", &AppSettings::planTabVisible},
    {"earcons", &AppSettings::earcons},
    {"spokenConfirmation", &AppSettings::spokenConfirmation},
    {"typewriterCursor", &AppSettings::typewriterCursor},
    {"onboardingDone", &AppSettings::onboardingDone},
    {"cheatSheetCardSeen", &AppSettings::cheatSheetCardSeen},
    {"speakerColours", &AppSettings::speakerColours},
    {"smartPunctuation", &AppSettings::smartPunctuation},
    {"aiHumanising", &AppSettings::aiHumanising},
    {"aiMarks", &AppSettings::aiMarks},
    {"prerenderOn", &AppSettings::prerenderAudio},
};

platform::Task<void> setOptional(PreferencesStore& store, const char* key, const std::optional<std::string>& value) {
  if (value) {
    platform::Task<void> writing = store.setString(key, *value);
    co_await writing;
  } else {
    platform::Task<void> removing = store.remove(key);
    co_await removing;
  }
}

}  // namespace

std::string_view aiModeName(AiMode mode) { return nameIn(kAiModeNames, mode); }
std::string_view aiModeLabel(AiMode mode) { return nameIn(kAiModeLabels, mode); }
std::string_view aiModeDescription(AiMode mode) { return nameIn(kAiModeDescriptions, mode); }
AiMode aiModeFromName(std::string_view name) { return valueIn(kAiModeNames, name, AiMode::off); }

std::string_view aiReplyLengthName(AiReplyLength length) { return nameIn(kReplyNames, length); }
std::string_view aiReplyLengthLabel(AiReplyLength length) { return nameIn(kReplyLabels, length); }
AiReplyLength aiReplyLengthFromName(std::string_view name) {
  return valueIn(kReplyNames, name, AiReplyLength::maximum);
}

std::int64_t tokensFor(AiReplyLength length, const ai::ModelInfo& model, std::optional<ai::ReasoningEffort> reasoning) {
  if (length != AiReplyLength::maximum) return std::min(replyTokens(length), model.output);
  if (!model.reasoning) return model.output;
  return model.output - (reasoning ? ai::reasoningExtraTokens(*reasoning) : 0);
}

std::string_view mindMapViewName(MindMapView view) { return nameIn(kMindMapViewNames, view); }

SettingsRepository::SettingsRepository(PreferencesStore& preferences, bool voiceOnDefault)
    : preferences_(preferences), voiceOnDefault_(voiceOnDefault) {}

AppSettings SettingsRepository::load() const {
  const PreferencesStore& p = preferences_;
  AppSettings s;
  const auto flag = [&p](const char* key, bool fallback) { return p.getBool(key).value_or(fallback); };
  const auto number = [&p](const char* key, double fallback) { return p.getDouble(key).value_or(fallback); };
  const auto text = [&p](const char* key) { return p.getString(key).value_or(""); };
  s.voiceOn = flag("voiceOn", voiceOnDefault_);
  for (const auto& [key, field] : kFlagSettings) s.*field = flag(key, s.*field);
  s.aiMode = aiModeFromName(text("aiMode"));
  s.theme = ui::themeKindFromName(text("theme"));
  s.fontScale = std::clamp(number("fontScale", s.fontScale), kMinStoredFontScale, kMaxStoredFontScale);
  s.grammarConfigJson = p.getString("grammarConfig");
  if (auto view = p.getString("mindMapView")) {
    if (*view == "list") s.mindMapView = MindMapView::list;
    if (*view == "bubbles") s.mindMapView = MindMapView::bubbles;
  }
  s.preferredInputMode = data::inputModeFromName(text("preferredInputMode"));
  s.writingDays = std::max<std::int64_t>(p.getInt("writingDays").value_or(0), 0);
  s.lastWritingDay = p.getString("lastWritingDay");
  s.autoBackupFolder = p.getString("autoBackupFolder");
  s.playbackSpeed = std::clamp(number("playbackSpeed", s.playbackSpeed), kMinPlaybackSpeed, kMaxPlaybackSpeed);
  s.aiModelId = p.getString("aiModelId");
  s.aiFuzzerModelId = p.getString("aiFuzzerModelId");
  s.aiReasoning = ai::reasoningEffortFromName(p.getString("aiReasoning"));
  s.aiReplyLength = aiReplyLengthFromName(text("aiReplyLength"));
  s.micDevice = p.getString("micDevice");
  s.micGain = std::clamp(number("micGain", s.micGain), kMinStoredMicGain, kMaxStoredMicGain);
  s.appVoiceId = p.getString("appVoice");
  s.appVoiceEngine = p.getString("appVoiceEngine");
  s.aiWarnUsd = number("aiWarnUsd", s.aiWarnUsd);
  s.aiCapUsd = std::clamp(number("aiCapUsd", s.aiCapUsd), kMinCapUsd, kMaxCapUsd);
  return s;
}

platform::Task<void> SettingsRepository::save(AppSettings s) {
  PreferencesStore& p = preferences_;
  // One write after the other: the switches, then the other fields in their order.
  const auto flag = [&p](const char* key, bool value) { return p.setBool(key, value); };
  const auto number = [&p](const char* key, double value) { return p.setDouble(key, value); };
  const auto text = [&p](const char* key, std::string_view value) { return p.setString(key, std::string(value)); };
  platform::Task<void> step = flag("voiceOn", s.voiceOn);
  co_await step;
  for (const auto& [key, field] : kFlagSettings) {
    step = flag(key, s.*field);
    co_await step;
  }
  step = text("aiMode", aiModeName(s.aiMode));
  co_await step;
  step = text("theme", ui::themeKindName(s.theme));
  co_await step;
  step = number("fontScale", s.fontScale);
  co_await step;
  step = setOptional(p, "grammarConfig", s.grammarConfigJson);
  co_await step;
  std::optional<std::string> view;
  if (s.mindMapView) view = std::string(mindMapViewName(*s.mindMapView));
  step = setOptional(p, "mindMapView", view);
  co_await step;
  step = text("preferredInputMode", data::inputModeName(s.preferredInputMode));
  co_await step;
  step = p.setInt("writingDays", s.writingDays);
  co_await step;
  step = setOptional(p, "lastWritingDay", s.lastWritingDay);
  co_await step;
  step = setOptional(p, "autoBackupFolder", s.autoBackupFolder);
  co_await step;
  step = number("playbackSpeed", s.playbackSpeed);
  co_await step;
  step = setOptional(p, "aiModelId", s.aiModelId);
  co_await step;
  step = setOptional(p, "aiFuzzerModelId", s.aiFuzzerModelId);
  co_await step;
  step = text("aiReasoning", ai::reasoningEffortName(s.aiReasoning));
  co_await step;
  step = text("aiReplyLength", aiReplyLengthName(s.aiReplyLength));
  co_await step;
  step = setOptional(p, "micDevice", s.micDevice);
  co_await step;
  step = number("micGain", s.micGain);
  co_await step;
  step = setOptional(p, "appVoice", s.appVoiceId);
  co_await step;
  step = setOptional(p, "appVoiceEngine", s.appVoiceEngine);
  co_await step;
  step = number("aiWarnUsd", s.aiWarnUsd);
  co_await step;
  step = number("aiCapUsd", s.aiCapUsd);
  co_await step;
}

}  // namespace tavro::services
