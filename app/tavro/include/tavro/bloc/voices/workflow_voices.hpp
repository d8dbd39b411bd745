#pragma once

#include <tavro/bloc/shared/voice_studio.hpp>

#include <memory>

namespace tavro::audio {
class VoiceLibraries;
class VoiceLibrary;
class VoiceStudio;
}  // namespace tavro::audio

// The application's speech studio and voice libraries as the AI workflows
// use them: the voice designer the voice screen makes voices with, and the
// open project's voices.
namespace tavro::bloc {

class StudioForWorkflows final : public VoiceStudio {
 public:
  explicit StudioForWorkflows(audio::VoiceStudio& studio) : studio_(studio) {}

  bool hasDesignPack() const override;
  // The engine graph, which designs with the installed pack.
  std::shared_ptr<voices::VoiceEngine> designEngine() override;

 private:
  audio::VoiceStudio& studio_;
};

class LibrariesForWorkflows final : public VoiceLibraries, public ProjectVoiceLibrary {
 public:
  explicit LibrariesForWorkflows(audio::VoiceLibraries& libraries) : libraries_(libraries) {}

  platform::Task<bool> exists(std::optional<std::string> voiceId) override;
  bool isBuiltIn(const std::string& voiceId) const override;
  // The library of the project open now, which saving and removing then
  // keep to though another project opens meanwhile.
  ProjectVoiceLibrary* projectLibrary() override;
  platform::Task<std::string> save(NewVoice voice) override;
  platform::Task<void> remove(std::string voiceId) override;

 private:
  audio::VoiceLibraries& libraries_;
  std::shared_ptr<audio::VoiceLibrary> held_;
};

}  // namespace tavro::bloc
