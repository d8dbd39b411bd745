#pragma once

#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <memory>
#include <optional>
#include <string>

// The voice studio and the voice libraries as the AI workflows use them:
// designing a voice from a description and keeping it for a character.
// They come with the voice features; until then the application gives the
// empty ones below, so the workflows say why they cannot make voices.
namespace tavro::bloc {

class VoiceStudio {
 public:
  virtual ~VoiceStudio() = default;
  virtual bool hasDesignPack() const = 0;
  // The engine that designs voices from descriptions; none without one.
  virtual std::shared_ptr<voices::VoiceEngine> designEngine() = 0;
};

struct NewVoice {
  std::string description;
  std::string name;
  voices::VoiceAudio audio;
  int seed = 0;
  std::string transcript;
};

// The open project's own voices.
class ProjectVoiceLibrary {
 public:
  virtual ~ProjectVoiceLibrary() = default;
  // Gives the saved voice's id.
  virtual platform::Task<std::string> save(NewVoice voice) = 0;
  virtual platform::Task<void> remove(std::string voiceId) = 0;
};

class VoiceLibraries {
 public:
  virtual ~VoiceLibraries() = default;
  // A built-in voice, or a saved one some library holds; false for none.
  virtual platform::Task<bool> exists(std::optional<std::string> voiceId) = 0;
  virtual bool isBuiltIn(const std::string& voiceId) const = 0;
  // None without an open project.
  virtual ProjectVoiceLibrary* projectLibrary() = 0;
};

// A studio with no design pack.
class NoVoiceStudio final : public VoiceStudio {
 public:
  bool hasDesignPack() const override { return false; }
  std::shared_ptr<voices::VoiceEngine> designEngine() override { return nullptr; }
};

// Libraries that hold no voice.
class NoVoiceLibraries final : public VoiceLibraries {
 public:
  platform::Task<bool> exists(std::optional<std::string>) override { co_return false; }
  bool isBuiltIn(const std::string&) const override { return false; }
  ProjectVoiceLibrary* projectLibrary() override { return nullptr; }
};

}  // namespace tavro::bloc
