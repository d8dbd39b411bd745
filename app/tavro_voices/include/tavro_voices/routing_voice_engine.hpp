#pragma once

#include "tavro_voices/voice_engine.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Engines that join others into one: the routing engine sends each text to
// the engine its speech style names, freeing memory and trying once more
// when an engine runs out of it; the split engine designs with one engine
// and reads with another.
namespace tavro::voices {

// Engine id and engine, in the order they were routed.
using VoiceRoutes = std::vector<std::pair<std::string, std::shared_ptr<VoiceEngine>>>;

// Whether a failure is worth freeing memory for: a bridge that could not
// start, or a message that speaks of memory or of a model that would not
// load. Cancellation never is.
bool wantsRoom(const VoiceEngineException& failure);

class RoutingVoiceEngine final : public StreamingVoiceEngine {
 public:
  RoutingVoiceEngine(std::shared_ptr<StreamingVoiceEngine> base, VoiceRoutes routes);

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  platform::Stream<VoiceAudio> speakParts(std::string text, VoiceReference reference, int seed, std::string language,
                                          std::optional<VoiceCancel> cancel) override;
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  // The base engine's.
  platform::Task<void> releaseDesign() override;
  // The base engine, then every routed engine in order.
  platform::Task<void> close() override;

  // False only for a routed engine with a load state that is not loaded.
  bool isLoaded(const std::string& id) const;
  const VoiceRoutes& routes() const;

  struct Graph;

 private:
  std::shared_ptr<Graph> graph_;
};

class SplitVoiceEngine final : public StreamingVoiceEngine {
 public:
  // live designs voices and may be none; reading speaks.
  SplitVoiceEngine(std::shared_ptr<VoiceEngine> live, std::shared_ptr<VoiceEngine> reading);

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  platform::Stream<VoiceAudio> speakParts(std::string text, VoiceReference reference, int seed, std::string language,
                                          std::optional<VoiceCancel> cancel) override;
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  platform::Task<void> releaseDesign() override;
  platform::Task<void> close() override;

 private:
  std::shared_ptr<VoiceEngine> live_;
  std::shared_ptr<VoiceEngine> reading_;
};

}  // namespace tavro::voices
