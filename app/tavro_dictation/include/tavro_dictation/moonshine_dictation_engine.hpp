#pragma once

#include "tavro_dictation/dictation_engine.hpp"
#include "tavro_dictation/mic_capture.hpp"
#include "tavro_dictation/moonshine_model.hpp"
#include "tavro_dictation/periodic_timer.hpp"
#include "tavro_dictation/segment_joiner.hpp"

#include <tavro_moonshine/moonshine_transcriber.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>

// Dictation on this computer with one speech recogniser model: the model
// runs on the transcriber's thread, the microphone is pumped to it every
// 100 ms, and its transcript lines become segments fitted to the text
// before the caret.
namespace tavro::dictation {

using MicFactory = std::function<std::unique_ptr<PcmSource>()>;

// An engine that can be let go of, freeing what it loaded.
class DisposableDictationEngine : public DictationEngine, public PrecedingTextAware {
 public:
  // Stops, releases what the engine holds and ends both streams.
  virtual platform::Task<void> dispose() = 0;
};

class MoonshineDictationEngine final : public DisposableDictationEngine {
 public:
  static constexpr platform::Duration kPumpPeriod = std::chrono::milliseconds(100);

  MoonshineDictationEngine(MoonshineModel model, std::string modelFolder, MicFactory microphone,
                           platform::Clock& clock = platform::systemClock());

  std::string id() const override { return model_.engineId(); }
  std::string label() const override { return model_.label + " · on device"; }
  EngineState state() const override { return state_; }
  platform::Stream<EngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  EngineCapabilities capabilities() const override { return {true}; }
  void setPrecedingText(std::string text) override { joiner_.precedingText = std::move(text); }

  platform::Task<void> prepare() override;
  platform::Task<void> setVocabulary(std::vector<std::string> words) override;
  platform::Task<void> start() override;
  platform::Task<void> stop() override;
  platform::Task<void> dispose() override;

 private:
  void setState(EngineState state);
  void pump();
  void emitLines(const std::vector<moonshine::MoonshineLine>& lines, bool allFinal);

  MoonshineModel model_;
  std::string folder_;
  MicFactory makeMicrophone_;
  platform::Clock& clock_;
  moonshine::MoonshineTranscriber transcriber_;
  std::unique_ptr<PcmSource> microphone_;
  std::unique_ptr<PeriodicTimer> pumpTimer_;
  platform::Subscription updates_;
  platform::StreamController<DictationSegment> segments_;
  platform::StreamController<EngineState> states_;
  EngineState state_ = EngineState::idle;
  MoonshineSegmentJoiner joiner_;
  std::set<std::int64_t> finished_;
  std::set<std::int64_t> shown_;
  std::vector<std::string> vocabulary_;
};

}  // namespace tavro::dictation
