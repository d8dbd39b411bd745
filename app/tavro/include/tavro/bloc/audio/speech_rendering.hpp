#pragma once

#include "tavro/audio/voices/speaker_voices.hpp"
#include "tavro/bloc/audio/audio_prerenderer.hpp"

#include <tavro_platform/async/subscription.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::data {
class PlanRepository;
struct OpenProject;
}  // namespace tavro::data

namespace tavro::bloc {
class SettingsCubit;
}

// The shell's speech rendering: who reads in which voice, and the background
// renderer, started once and told about every change that gives the text
// other voices: a project opened, its narrator or narrator voice, any
// narrated-by in the binder, any character's voice.
namespace tavro::bloc {

// What decides who narrates a project's pages; it changes exactly when
// the pages must be cut anew.
std::string narrationIdentity(const std::optional<data::OpenProject>& project);
// The voice and engine of every character.
std::string characterVoicesIdentity(const std::vector<format::CodexEntry>& codex);

class SpeechRendering {
 public:
  SpeechRendering(audio::VoiceLibraries& libraries, data::ProjectSession& session, data::PlanRepository& plan,
                  SettingsCubit& settings, PrerenderStudio studio);
  ~SpeechRendering();

  audio::SpeakerVoices& speakerVoices() { return *speakerVoices_; }
  AudioPrerenderer& prerenderer() { return *prerenderer_; }
  platform::Task<> close();

 private:
  platform::Task<void> checkCharacterVoices();

  data::ProjectSession& session_;
  data::PlanRepository& plan_;
  std::unique_ptr<audio::SpeakerVoices> speakerVoices_;
  std::unique_ptr<AudioPrerenderer> prerenderer_;
  std::vector<platform::Subscription> subscriptions_;
  bool prerenderWasOn_ = false;
  std::optional<std::string> projectId_;
  std::optional<std::string> narration_;
  std::optional<std::string> characterVoices_;
};

}  // namespace tavro::bloc
