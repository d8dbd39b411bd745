#include "tavro/services/voice_models_repository.hpp"

#include <algorithm>

namespace tavro::services {

const std::vector<DictationModel>& VoiceModelsRepository::models() {
  static const std::vector<DictationModel> all{{"small"}, {"tiny"}};
  return all;
}

VoiceModelsRepository::VoiceModelsRepository(std::string folder, PreferencesStore& preferences)
    : folder_(std::move(folder)), preferences_(preferences) {}

std::vector<std::string> dictationPreferenceOrder(const std::vector<DictationModel>& installed,
                                                  const std::optional<std::string>& selectedId) {
  std::vector<std::string> order;
  for (const auto& model : installed) order.push_back("moonshine-" + model.id);
  if (selectedId) {
    auto selected = std::find(order.begin(), order.end(), "moonshine-" + *selectedId);
    if (selected != order.end()) std::rotate(order.begin(), selected, selected + 1);
  }
  return order;
}

}  // namespace tavro::services
