/*
 * Adapts the voice studio and the voice libraries to the calls the workflows make. The studio side
 * hands out its engine only while it can design. The library side acts as the project library
 * itself: projectLibrary() sets held_, and save() and remove() work on what it holds, so it must
 * have returned non-null before either is called.
 */
#include "tavro/bloc/voices/workflow_voices.hpp"

#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/audio/voices/voice_library.hpp>

namespace tavro::bloc {

bool StudioForWorkflows::hasDesignPack() const { return studio_.canDesign(); }

std::shared_ptr<voices::VoiceEngine> StudioForWorkflows::designEngine() {
  if (!studio_.canDesign()) return nullptr;
  return studio_.engine();
}

platform::Task<bool> LibrariesForWorkflows::exists(std::optional<std::string> voiceId) {
  return libraries_.exists(std::move(voiceId));
}

bool LibrariesForWorkflows::isBuiltIn(const std::string& voiceId) const {
  return audio::BuiltinVoices::isBuiltin(voiceId);
}

ProjectVoiceLibrary* LibrariesForWorkflows::projectLibrary() {
  held_ = libraries_.project();
  return held_ ? this : nullptr;
}

platform::Task<std::string> LibrariesForWorkflows::save(NewVoice voice) {
  // A copy of its own keeps the library alive through the co_await, even if projectLibrary()
  // replaces held_ meanwhile.
  const std::shared_ptr<audio::VoiceLibrary> library = held_;
  // A character's voice is read by whatever reads the project's voices.
  platform::Task<audio::SavedVoice> saving =
      library->save(voice.name, voice.description, voice.transcript, voice.seed, std::move(voice.audio), std::nullopt);
  const audio::SavedVoice saved = co_await saving;
  co_return saved.id;
}

platform::Task<void> LibrariesForWorkflows::remove(std::string voiceId) {
  const std::shared_ptr<audio::VoiceLibrary> library = held_;
  platform::Task<void> removing = library->remove(std::move(voiceId));
  co_await removing;
}

}  // namespace tavro::bloc
