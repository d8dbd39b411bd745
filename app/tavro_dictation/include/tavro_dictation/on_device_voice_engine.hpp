#pragma once

#include "tavro_dictation/moonshine_dictation_engine.hpp"
#include "tavro_dictation/voice_models_repository.hpp"

#include <stdexcept>

// The registry's engine for one catalogue model, installed or not. It is
// cheap: the recogniser is made the first time it is prepared, after the
// model and the microphone have been checked, and can be let go again to
// free its memory while the engine itself stays registered.
namespace tavro::dictation {

// A refusal of the host, with its code ("permission" when the microphone
// may not be used).
class HostError : public std::runtime_error {
 public:
  HostError(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// What dictation asks of the desktop.
class DictationHost {
 public:
  virtual ~DictationHost() = default;
  virtual platform::Task<bool> permitMicrophone() = 0;
  // Notices around listening; either may fail with HostError.
  virtual platform::Task<void> listeningStarted() = 0;
  virtual platform::Task<void> listeningEnded() = 0;
};

using EngineFactory =
    std::function<std::unique_ptr<DisposableDictationEngine>(const MoonshineModel&, const std::string&, MicFactory)>;

// The factory of the program: a recogniser over the model's folder.
EngineFactory moonshineEngineFactory(platform::Clock& clock);

class OnDeviceVoiceEngine : public DictationEngine, public PrecedingTextAware {
 public:
  OnDeviceVoiceEngine(MoonshineModel model, VoiceModelsRepository& models, DictationHost& host, MicFactory microphone,
                      EngineFactory engines);

  std::string id() const override { return model_.engineId(); }
  std::string label() const override { return catalogueTitle(model_) + " · on device"; }
  EngineState state() const override { return state_; }
  platform::Stream<EngineState> states() const override { return states_.stream(); }
  platform::Stream<DictationSegment> segments() const override { return segments_.stream(); }
  EngineCapabilities capabilities() const override { return {true}; }
  void setPrecedingText(std::string text) override;

  const MoonshineModel& model() const { return model_; }
  bool hasRecogniser() const { return inner_ != nullptr; }

  platform::Task<void> prepare() override;
  platform::Task<void> setVocabulary(std::vector<std::string> words) override;
  platform::Task<void> start() override;
  platform::Task<void> stop() override;
  // Stops and releases the recogniser; the next prepare or start makes a
  // new one.
  platform::Task<void> unload();

 private:
  void setState(EngineState state);
  void create();
  platform::Task<void> endForeground();

  MoonshineModel model_;
  VoiceModelsRepository& models_;
  DictationHost& host_;
  MicFactory microphone_;
  EngineFactory engines_;
  std::unique_ptr<DisposableDictationEngine> inner_;
  platform::Subscription innerSegments_;
  platform::Subscription innerStates_;
  platform::StreamController<DictationSegment> segments_;
  platform::StreamController<EngineState> states_;
  EngineState state_ = EngineState::idle;
  std::vector<std::string> vocabulary_;
  std::string precedingText_;
  bool foreground_ = false;
};

}  // namespace tavro::dictation
