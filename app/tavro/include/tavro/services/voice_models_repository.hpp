#pragma once

#include "tavro/services/preferences_store.hpp"

#include <optional>
#include <string>
#include <vector>

// The on-device dictation models, kept in the folder "models" of the
// support folder. Downloading and recognising are not available yet, so no
// model counts as installed.
namespace tavro::services {

struct DictationModel {
  std::string id;  // "small", "tiny"
  bool operator==(const DictationModel&) const = default;
};

class VoiceModelsRepository {
 public:
  // The models dictation knows, in order of preference.
  static const std::vector<DictationModel>& models();

  VoiceModelsRepository(std::string folder, PreferencesStore& preferences);

  const std::string& folder() const { return folder_; }
  // Models whose files are all present; none until models can be downloaded.
  std::vector<DictationModel> installed() const { return {}; }
  // The preference "voiceModel".
  std::optional<std::string> selectedId() const { return preferences_.getString("voiceModel"); }

 private:
  std::string folder_;
  PreferencesStore& preferences_;
};

// The dictation registry's preference order: "moonshine-" + id of every
// installed model in the models' order, the selected one moved to the front.
std::vector<std::string> dictationPreferenceOrder(const std::vector<DictationModel>& installed,
                                                  const std::optional<std::string>& selectedId);

}  // namespace tavro::services
