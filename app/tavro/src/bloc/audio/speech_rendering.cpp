/*
 * Sets up speaker voices and the prerenderer, and tells the prerenderer when to look at the
 * project again. Changes are detected by comparing strings: one built from the project's
 * narration, one from its characters' voices. Listeners on settings, session and plan rebuild or
 * compare these and call tick or rescan only on a real difference. close() ends the listening
 * before it closes the prerenderer.
 */
#include "tavro/bloc/audio/speech_rendering.hpp"

#include "tavro/audio/audiobook/audiobook_plan.hpp"
#include "tavro/bloc/settings/settings_cubit.hpp"
#include "tavro/data/plan_repository.hpp"
#include "tavro/data/project_session.hpp"

namespace tavro::bloc {

// Fingerprint for comparison only. Project p with narrator n, no engine, voice v and node s read
// by m gives "p|n||v|s=m"; no project gives an empty string.
std::string narrationIdentity(const std::optional<data::OpenProject>& project) {
  if (!project) return "";
  const auto& meta = project->meta;
  std::string identity = project->id() + "|" + meta.narratedBy.value_or("") + "|" + meta.narratorEngine.value_or("") +
                         "|" + meta.narratorVoice.value_or("");
  for (const auto& flat : project->structure.flatten()) {
    if (flat.node->narratedBy) identity += "|" + flat.node->id + "=" + *flat.node->narratedBy;
  }
  return identity;
}

std::string characterVoicesIdentity(const std::vector<format::CodexEntry>& codex) {
  std::string identity;
  // Just characters and their voice fields count, so editing anything else in the codex causes no
  // rescan.
  for (const auto& entry : codex) {
    if (entry.kind != "character") continue;
    identity += entry.id + "=" + entry.voice.value_or("") + "/" + entry.voiceEngine.value_or("") + "|";
  }
  return identity;
}

SpeechRendering::SpeechRendering(audio::VoiceLibraries& libraries, data::ProjectSession& session,
                                 data::PlanRepository& plan, SettingsCubit& settings, PrerenderStudio studio)
    : session_(session), plan_(plan) {
  speakerVoices_ = std::make_unique<audio::SpeakerVoices>(
      libraries, session, plan,
      [&settings] {
        return audio::VoiceAssignment{settings.state().appVoiceEngine, settings.state().appVoiceId};
      },
      [&settings](audio::VoiceAssignment assignment) {
        platform::detach(settings.setAppVoice(assignment.voice, assignment.readBy));
      });
  prerenderer_ = std::make_unique<AudioPrerenderer>(
      libraries, session,
      [&settings] {
        return PrerenderSettings{settings.state().prerenderAudio, settings.state().playbackSpeed};
      },
      std::move(studio));
  // The titles an audiobook of the open project would speak are made ahead too.
  prerenderer_->setSpokenTitles([&session](const audio::Cast& cast) { return audio::spokenTitles(session, cast); });
  prerenderer_->start();

  prerenderWasOn_ = settings.state().prerenderAudio;
  subscriptions_.push_back(settings.stream().listen([this](const services::AppSettings& state) {
    // The stream also reports other settings, so the previous value is kept and only the step from
    // off to on starts a tick.
    const bool turnedOn = state.prerenderAudio && !prerenderWasOn_;
    prerenderWasOn_ = state.prerenderAudio;
    if (turnedOn) platform::detach(prerenderer_->tick());
  }));
  // Recorded before listening starts, so a session event with the same narration is no change;
  // that is why an already open project gets its rescan explicitly below.
  narration_ = narrationIdentity(session.current());
  projectId_ = session.current() ? std::optional(session.current()->id()) : std::nullopt;
  if (session.current()) {
    prerenderer_->rescan();
    platform::detach(checkCharacterVoices());
  }
  subscriptions_.push_back(session.changes().listen([this](const std::optional<data::OpenProject>& project) {
    const std::string identity = narrationIdentity(project);
    const std::optional<std::string> id = project ? std::optional(project->id()) : std::nullopt;
    if (id != projectId_) {
      // Another project's characters are seen for the first time.
      projectId_ = id;
      characterVoices_.reset();
      if (project) platform::detach(checkCharacterVoices());
    }
    // The identity begins with the project id, so switching projects rescans even when the
    // narrators match. Closing one doesn't rescan but still updates narration_, so reopening it
    // does.
    if (project && identity != narration_) prerenderer_->rescan();
    narration_ = identity;
  }));
  subscriptions_.push_back(
      session.planChanges().listen([this](const platform::Unit&) { platform::detach(checkCharacterVoices()); }));
}

SpeechRendering::~SpeechRendering() = default;

platform::Task<void> SpeechRendering::checkCharacterVoices() {
  if (!session_.current()) co_return;
  platform::Task<std::vector<format::CodexEntry>> reading = plan_.codex();
  const std::string identity = characterVoicesIdentity(co_await reading);
  // With no earlier value, as after a project switch, this run only records the baseline; a rescan
  // needs a second, differing reading.
  const bool changed = characterVoices_ && *characterVoices_ != identity;
  characterVoices_ = identity;
  if (changed) prerenderer_->rescan();
}

platform::Task<> SpeechRendering::close() {
  // Dropped first so that no settings, session or plan event calls into the prerenderer while it
  // is closing.
  subscriptions_.clear();
  platform::Task<> closing = prerenderer_->close();
  co_await closing;
}

}  // namespace tavro::bloc
