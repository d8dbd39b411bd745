#include "tavro_dictation/on_device_voice_engine.hpp"

namespace tavro::dictation {

EngineFactory moonshineEngineFactory(platform::Clock& clock) {
  return [&clock](const MoonshineModel& model, const std::string& folder, MicFactory microphone) {
    return std::make_unique<MoonshineDictationEngine>(model, folder, std::move(microphone), clock);
  };
}

OnDeviceVoiceEngine::OnDeviceVoiceEngine(MoonshineModel model, VoiceModelsRepository& models, DictationHost& host,
                                         MicFactory microphone, EngineFactory engines)
    : model_(std::move(model)),
      models_(models),
      host_(host),
      microphone_(std::move(microphone)),
      engines_(std::move(engines)) {}

void OnDeviceVoiceEngine::setState(EngineState state) {
  if (state == state_) return;
  state_ = state;
  if (!states_.isClosed()) states_.add(state);
}

void OnDeviceVoiceEngine::setPrecedingText(std::string text) {
  precedingText_ = std::move(text);
  if (inner_) inner_->setPrecedingText(precedingText_);
}

void OnDeviceVoiceEngine::create() {
  inner_ = engines_(model_, models_.dirFor(model_), microphone_);
  innerSegments_ = inner_->segments().listen(
      [this](const DictationSegment& segment) {
        if (!segments_.isClosed()) segments_.add(segment);
      },
      [this](std::exception_ptr error) {
        if (!segments_.isClosed()) segments_.addError(error);
      });
  innerStates_ = inner_->states().listen([this](const EngineState& inner) {
    if (state_ == EngineState::listening && (inner == EngineState::error || inner == EngineState::permissionDenied)) {
      platform::Task<void> ending = endForeground();
      setState(inner);
    }
  });
}

platform::Task<void> OnDeviceVoiceEngine::prepare() {
  if (!models_.isInstalled(model_)) {
    setState(EngineState::unavailable);
    throw DictationException("Download " + catalogueTitle(model_) + " to dictate on this device", false, true);
  }
  platform::Task<bool> asking = host_.permitMicrophone();
  if (!co_await asking) {
    setState(EngineState::permissionDenied);
    throw DictationException("Microphone blocked", true, false);
  }
  if (!inner_) create();
  if (state_ != EngineState::listening) setState(EngineState::preparing);
  // Failures of the recogniser pass through and leave this state as it is.
  platform::Task<void> preparing = inner_->prepare();
  co_await preparing;
  platform::Task<void> vocabulary = inner_->setVocabulary(vocabulary_);
  co_await vocabulary;
  inner_->setPrecedingText(precedingText_);
  if (state_ != EngineState::listening) setState(EngineState::ready);
}

platform::Task<void> OnDeviceVoiceEngine::setVocabulary(std::vector<std::string> words) {
  vocabulary_ = words;
  if (inner_) {
    platform::Task<void> applied = inner_->setVocabulary(std::move(words));
    co_await applied;
  }
}

platform::Task<void> OnDeviceVoiceEngine::start() {
  if (state_ == EngineState::listening) co_return;
  if (!inner_ || state_ == EngineState::idle) {
    platform::Task<void> preparing = prepare();
    co_await preparing;
  }
  std::optional<HostError> refused;
  try {
    platform::Task<void> notice = host_.listeningStarted();
    co_await notice;
  } catch (const HostError& error) {
    refused = error;
  }
  if (refused) {
    const bool permission = refused->code() == "permission";
    // Stored without a notice: the failure itself tells the caller.
    state_ = permission ? EngineState::permissionDenied : EngineState::error;
    const std::string message = refused->what();
    throw DictationException(message.empty() ? "Could not start" : message, permission, false);
  }
  foreground_ = true;
  std::exception_ptr failure;
  try {
    platform::Task<void> starting = inner_->start();
    co_await starting;
  } catch (const DictationException&) {
    failure = std::current_exception();
  } catch (const std::exception& error) {
    failure = std::make_exception_ptr(DictationException(error.what()));
  }
  if (failure) {
    platform::Task<void> ending = endForeground();
    co_await ending;
    state_ = EngineState::error;
    std::rethrow_exception(failure);
  }
  setState(EngineState::listening);
}

platform::Task<void> OnDeviceVoiceEngine::stop() {
  if (inner_) {
    platform::Task<void> stopping = inner_->stop();
    co_await stopping;
  }
  platform::Task<void> ending = endForeground();
  co_await ending;
  if (state_ == EngineState::listening) setState(EngineState::ready);
}

platform::Task<void> OnDeviceVoiceEngine::endForeground() {
  if (!foreground_) co_return;
  foreground_ = false;
  try {
    platform::Task<void> notice = host_.listeningEnded();
    co_await notice;
  } catch (const HostError&) {
    // The recogniser has stopped either way.
  }
}

platform::Task<void> OnDeviceVoiceEngine::unload() {
  std::unique_ptr<DisposableDictationEngine> inner = std::move(inner_);
  if (!inner) co_return;
  platform::Task<void> stopping = inner->stop();
  co_await stopping;
  platform::Task<void> ending = endForeground();
  co_await ending;
  innerSegments_.cancel();
  innerStates_.cancel();
  platform::Task<void> disposing = inner->dispose();
  co_await disposing;
  setState(EngineState::idle);
}

}  // namespace tavro::dictation
