/*
 * Condenses the voice models state into what the dictation engine needs: the installed models in
 * list order, and the active model's id if there is one.
 */
#include "tavro/bloc/dictation/dictation_engine_sync.hpp"

namespace tavro::bloc {

audio::DictationModelsChoice modelsChoice(const VoiceModelsState& state) {
  audio::DictationModelsChoice choice;
  for (const auto& entry : state.entries) {
    if (entry.status == ModelStatus::installed) choice.installed.push_back(entry.model);
  }
  if (auto active = state.activeModel()) choice.activeId = active->id;
  return choice;
}

}  // namespace tavro::bloc
