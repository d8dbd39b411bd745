#pragma once

#include "tavro/audio/voices/voice_libraries.hpp"
#include "tavro/audio/voices/voice_subject.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tavro::data {
class PlanRepository;
class ProjectSession;
}  // namespace tavro::data

// Which saved voice and which reading engine belong to a speaker, where the
// assignment is kept (the shelf voice itself, the app settings, the project
// meta or the character's codex entry), and how a speaker is given another
// voice: a voice from elsewhere is copied into the speaker's own library,
// and the voice it replaces, always such a copy, is deleted.
namespace tavro::audio {

struct VoiceAssignment {
  std::optional<std::string> readBy;  // the engine kind that reads the speaker
  std::optional<std::string> voice;   // a saved voice id or a built-in id
  bool operator==(const VoiceAssignment&) const = default;
};

struct BuiltinSource {
  std::string id;
};

struct SavedSource {
  SavedVoice voice;
  std::shared_ptr<VoiceLibrary> library;
};

struct NewSource {
  std::string name;
  std::string description;
  std::string transcript;
  voices::VoiceAudio audio;
  long long seed = 0;
};

using VoiceSource = std::variant<BuiltinSource, SavedSource, NewSource>;

class SpeakerVoices {
 public:
  using AppVoiceGetter = std::function<VoiceAssignment()>;
  using AppVoiceSetter = std::function<void(VoiceAssignment)>;

  SpeakerVoices(VoiceLibraries& libraries, data::ProjectSession& session, data::PlanRepository& plan,
                AppVoiceGetter appVoice, AppVoiceSetter setAppVoice);

  platform::Task<VoiceAssignment> of(VoiceSubject speaker);
  // The shelf voice's or character's name, "Tavro" or "the narrator".
  platform::Task<std::optional<std::string>> nameOf(VoiceSubject speaker);
  // None for the narrator and characters without an open project.
  std::shared_ptr<VoiceLibrary> libraryOf(const VoiceSubject& speaker);
  // Gives the speaker the source's voice; returns its voice id afterwards,
  // none when nothing changed.
  platform::Task<std::optional<std::string>> use(VoiceSubject speaker, VoiceSource source,
                                                 std::optional<std::string> name, std::optional<std::string> readBy);
  // A copy (or a new voice) on the shelf; none for a built-in source.
  platform::Task<std::optional<SavedVoice>> saveToShelf(VoiceSource source, std::string name,
                                                        std::optional<std::string> readBy);
  // Takes the speaker's voice away; nothing for a shelf voice.
  platform::Task<void> clear(VoiceSubject speaker);

 private:
  platform::Task<void> record(const VoiceSubject& speaker, VoiceAssignment assignment);

  VoiceLibraries& libraries_;
  data::ProjectSession& session_;
  data::PlanRepository& plan_;
  AppVoiceGetter appVoice_;
  AppVoiceSetter setAppVoice_;
};

}  // namespace tavro::audio
