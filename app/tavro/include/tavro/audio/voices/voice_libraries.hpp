#pragma once

#include "tavro/audio/voices/voice_library.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// The three libraries the application reads voices from (the open
// project's, the app voice's and the shelf), searched in that order, and
// the two built-in voices, which need no clip.
namespace tavro::audio {

class BuiltinVoices {
 public:
  static constexpr const char* male = "builtin:m2";
  static constexpr const char* female = "builtin:f2";

  static bool isBuiltin(std::string_view id);
  // "Vuzirivovu female" for the female voice, "Vuzirivovu male" for any other id.
  static std::string nameOf(std::string_view id);
  // The built-in engine's reference ("tinyvoca:m2" or "tinyvoca:f2", no
  // samples); none for any other id. Built-in ids never touch files.
  static std::optional<voices::VoiceReference> reference(std::string_view id);
  // The male voice while the built-in voices are here, else none.
  static std::optional<std::string> fallback();
  // Whether the built-in voices are present; false until the application
  // finds the basic voice available and says how to ask.
  static bool here();
  static void setHere(std::function<bool()> here);
};

class VoiceLibraries {
 public:
  VoiceLibraries(std::filesystem::path supportFolder, data::ProjectSession& session, platform::Clock& clock,
                 VoiceLibrary::Notice onSetAside = nullptr);

  VoiceLibrary& shelf() { return shelf_; }
  VoiceLibrary& appVoice() { return appVoice_; }
  // "<project folder>/voices" while a project is open.
  std::shared_ptr<VoiceLibrary> project();

  platform::Task<std::optional<std::pair<std::shared_ptr<VoiceLibrary>, SavedVoice>>> find(
      std::optional<std::string> id);
  platform::Task<std::vector<SavedVoice>> all();
  platform::Task<std::optional<voices::VoiceReference>> reference(std::optional<std::string> id);
  platform::Task<bool> exists(std::optional<std::string> id);
  platform::Task<std::optional<std::string>> own(std::optional<std::string> id);
  platform::Task<std::optional<std::string>> narrator();
  platform::Task<std::optional<std::string>> tavro(std::optional<std::string> id);
  platform::Task<std::optional<std::string>> descriptionOf(std::optional<std::string> id);
  // The stored narrator voice, unchecked; the built-in fallback without one.
  static std::optional<std::string> narratorVoiceIn(const data::ProjectSession& session);

 private:
  // Project, app voice, shelf; the two kept ones shared without owning.
  std::vector<std::shared_ptr<VoiceLibrary>> searchOrder();

  data::ProjectSession& session_;
  platform::Clock& clock_;
  VoiceLibrary::Notice onSetAside_;
  VoiceLibrary shelf_;
  VoiceLibrary appVoice_;
};

}  // namespace tavro::audio
