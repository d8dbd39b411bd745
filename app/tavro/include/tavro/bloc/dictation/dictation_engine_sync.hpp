#pragma once

#include <tavro/audio/dictation/voice_engine_sync.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>

// The root state runs this on every state of the dictation models: the
// registry's order follows the installed models, the active one first, and
// recognisers of other models are let go.
namespace tavro::bloc {

audio::DictationModelsChoice modelsChoice(const VoiceModelsState& state);

inline void syncDictationEngines(services::DictationEngineRegistry& registry, const VoiceModelsState& state) {
  audio::syncVoiceEngines(registry, modelsChoice(state));
}

}  // namespace tavro::bloc
