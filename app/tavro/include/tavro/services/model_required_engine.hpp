#pragma once

#include "tavro/services/dictation_engine.hpp"

// The dictation engine that answers while no dictation model is installed:
// it is never available, and preparing it asks the author to download one.
namespace tavro::services {

class ModelRequiredEngine : public DictationEngine {
 public:
  static constexpr const char* kLabel = "Dictation needs a free download · Settings ▸ Speech ▸ Voice engines";
  static constexpr const char* kMessage = "Download a dictation model to dictate on this computer.";

  // The two controllers are the engine's streams; nothing is ever added.
  ModelRequiredEngine(platform::StreamController<DictationSegment> segments,
                      platform::StreamController<DictationEngineState> states);

  std::string id() const override { return DictationEngineRegistry::kDefaultId; }
  std::string label() const override { return kLabel; }
  DictationEngineState state() const override { return DictationEngineState::unavailable; }
  platform::Stream<DictationEngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  // Always fails with the download message, flagged as needing a model.
  platform::Task<void> prepare() override;
  void setVocabulary(std::vector<std::string>) override {}
  // Dictation prepares before it starts, so these are never reached with
  // anything to do; they fail the same way for any other caller.
  platform::Task<void> start() override;
  platform::Task<void> stop() override { co_return; }
  void setPrecedingText(std::string) override {}

 private:
  platform::StreamController<DictationSegment> segments_;
  platform::StreamController<DictationEngineState> states_;
};

}  // namespace tavro::services
