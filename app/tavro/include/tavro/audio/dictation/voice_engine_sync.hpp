#pragma once

#include <tavro/services/dictation_engine.hpp>
#include <tavro/services/voice_models_repository.hpp>

#include <optional>
#include <string>
#include <vector>

// Keeps the dictation engine registry in step with the installed dictation
// models: the order of preference, and which engines may keep a model loaded.
namespace tavro::audio {

// A dictation engine over one on-device model, which it can let go of to
// free its memory.
class ModelHoldingDictationEngine {
 public:
  virtual ~ModelHoldingDictationEngine() = default;
  virtual std::string modelId() const = 0;
  // Stops and frees a loaded recogniser; nothing when none is loaded.
  virtual platform::Task<void> unload() = 0;
};

// What the sync needs of the dictation models' state.
struct DictationModelsChoice {
  std::vector<services::DictationModel> installed;  // in the order of the entries
  std::optional<std::string> activeId;              // the selected installed model, else the first installed
};

// Orders the registry's engines by the installed models, the active one
// first, and starts unloading every model-holding engine of another model
// that is neither listening nor idle. Returns at once.
void syncVoiceEngines(services::DictationEngineRegistry& registry, const DictationModelsChoice& state);

}  // namespace tavro::audio
