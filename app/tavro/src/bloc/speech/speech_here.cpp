/*
 * Takes a snapshot of the speech engines on this computer, with the chosen and the automatic
 * engine for dictation and for reading. speechHere gathers it from the studio and from whichever
 * optional sources are supplied. A snapshot does not update itself: watchSpeech reports that
 * something changed, and the caller then takes a new one.
 */
#include "tavro/bloc/speech/speech_here.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::bloc {

namespace {

std::vector<audio::DictationModelState> dictationRowsOf(const VoiceModelsState& models) {
  std::vector<audio::DictationModelState> rows;
  for (const auto& entry : models.entries) {
    const bool installed = entry.status == ModelStatus::installed;
    // An installed model reports its size on disk, and one that is not installed reports its
    // unfinished bytes, so a row has at most one of the two. Zero unfinished bytes become no
    // value.
    rows.push_back({audio::DictationModelInfo{entry.model.id, entry.model.label, entry.model.downloadBytes()},
                    installed, installed ? std::optional<std::int64_t>(entry.bytesOnDisk) : std::nullopt,
                    installed || entry.unfinishedOnDisk == 0 ? std::nullopt
                                                             : std::optional<std::int64_t>(entry.unfinishedOnDisk)});
  }
  return rows;
}

}  // namespace

// Returns a copy, which may outlive the snapshot. No id and an unknown id give the same empty
// answer.
std::optional<audio::EngineInfo> SpeechHere::engine(const std::optional<std::string>& id) const {
  if (!id) return std::nullopt;
  for (const auto& row : engines) {
    if (row.id == *id) return row;
  }
  return std::nullopt;
}

std::vector<audio::EngineInfo> SpeechHere::ready(audio::EngineRole role) const {
  using audio::EngineState;
  std::vector<audio::EngineInfo> rows;
  for (const auto& row : engines) {
    // An engine runs when it is built in, installed or has its key. One that could still be
    // downloaded is left out.
    const bool runs =
        row.state == EngineState::builtIn || row.state == EngineState::installed || row.state == EngineState::keyAdded;
    if (runs && row.roles.count(role) > 0) rows.push_back(row);
  }
  return rows;
}

std::string SpeechHere::downloads() const { return audio::downloadsSummary(engines); }

SpeechHere speechHere(const SpeechSources& sources) {
  SpeechHere here;
  // Stays empty without a models cubit, which is distinct from a list with no models in it.
  std::optional<std::vector<audio::DictationModelState>> dictation;
  if (sources.voiceModels) {
    const VoiceModelsState& models = sources.voiceModels->state();
    dictation = dictationRowsOf(models);
    here.dictationChosen = models.engineChosen();
    here.dictationAutomatic = models.engineAutomatic();
  }
  here.engines = audio::speechEngines(sources.studio, dictation, sources.voices.state().elevenLabs);
  if (sources.readEngine) {
    here.readChosen = sources.readEngine->heardChoice();
    here.readAutomatic = sources.readEngine->automatic();
  }
  return here;
}

// Each listener holds its own copy of onChange, so the caller's function object need not outlive
// this call. readEngine is not watched here, so a new choice there brings no call.
std::vector<platform::Subscription> watchSpeech(const SpeechSources& sources, std::function<void()> onChange) {
  std::vector<platform::Subscription> subscriptions;
  subscriptions.push_back(sources.voices.stream().listen([onChange](const VoicesState&) { onChange(); }));
  if (sources.voiceModels) {
    subscriptions.push_back(sources.voiceModels->stream().listen([onChange](const VoiceModelsState&) { onChange(); }));
  }
  if (sources.mingInstall) {
    subscriptions.push_back(sources.mingInstall->stream().listen([onChange](const MingInstallState&) { onChange(); }));
  }
  return subscriptions;
}

std::string megabytes(std::int64_t bytes) {
  // Rounds to the nearest million bytes: 1,499,999 gives "1 MB", and anything below 500,000 gives
  // "0 MB".
  return std::to_string(std::llround(static_cast<double>(bytes) / 1e6)) + " MB";
}

}  // namespace tavro::bloc
