/*
 * Brings the registry's preference order in line with the chosen model and unloads other engines
 * that hold one.
 */
#include "tavro/audio/dictation/voice_engine_sync.hpp"

namespace tavro::audio {

void syncVoiceEngines(services::DictationEngineRegistry& registry, const DictationModelsChoice& state) {
  registry.preferred = services::dictationPreferenceOrder(state.installed, state.activeId);
  for (const auto& engine : registry.engines()) {
    auto* holding = dynamic_cast<ModelHoldingDictationEngine*>(engine.get());
    // Without an active model, every engine that holds one is considered.
    if (holding == nullptr || (state.activeId && holding->modelId() == *state.activeId)) continue;
    auto engineState = engine->state();
    // A listening engine is not interrupted, and an idle one is left alone too.
    if (engineState == services::DictationEngineState::listening ||
        engineState == services::DictationEngineState::idle) {
      continue;
    }
    // Unloading finishes later; a failure there is the engine's to report.
    platform::detach(holding->unload());
  }
}

}  // namespace tavro::audio
