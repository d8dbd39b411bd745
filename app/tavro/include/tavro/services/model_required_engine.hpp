#pragma once

#include "tavro/services/dictation_engine.hpp"

// The dictation engine registered as "system": this desktop has no speech
// recogniser of its own, so the engine is never available, and preparing it
// asks the author to download a dictation model.
namespace tavro::services {

class ModelRequiredEngine : public DictationEngine {
 public:
  static constexpr const char* kLabel = "Dictation needs a free download · Settings ▸ Speech ▸ Voice engines";
  static constexpr const char* kMessage = "Download a dictation model to dictate on this computer.";

  std::string id() const override { return DictationEngineRegistry::kSystemId; }
  std::string label() const override { return kLabel; }
  EngineState state() const override { return EngineState::unavailable; }
  platform::Stream<EngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  EngineCapabilities capabilities() const override { return {}; }
  // Always fails with the download message, flagged as needing a model.
  platform::Task<void> prepare() override;
  platform::Task<void> setVocabulary(std::vector<std::string>) override { co_return; }
  // Fails as prepare does.
  platform::Task<void> start() override;
  platform::Task<void> stop() override { co_return; }

 private:
  // Nothing is ever added to either.
  platform::StreamController<DictationSegment> segments_;
  platform::StreamController<EngineState> states_;
};

}  // namespace tavro::services
