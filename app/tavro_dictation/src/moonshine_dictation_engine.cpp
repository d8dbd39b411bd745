#include "tavro_dictation/moonshine_dictation_engine.hpp"

#include <cstdio>

namespace tavro::dictation {

namespace {

std::string segmentId(std::int64_t lineId) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(lineId));
  return std::string("m") + hex;
}

std::string textOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

MoonshineDictationEngine::MoonshineDictationEngine(MoonshineModel model, std::string modelFolder, MicFactory microphone,
                                                   platform::Clock& clock)
    : model_(std::move(model)),
      folder_(std::move(modelFolder)),
      makeMicrophone_(std::move(microphone)),
      clock_(clock),
      transcriber_(clock) {}

void MoonshineDictationEngine::setState(EngineState state) {
  if (state == state_) return;
  state_ = state;
  if (!states_.isClosed()) states_.add(state);
}

platform::Task<void> MoonshineDictationEngine::prepare() {
  if (transcriber_.isLoaded()) {
    if (state_ != EngineState::listening) setState(EngineState::ready);
    co_return;
  }
  if (!model_.isInstalled(folder_)) {
    setState(EngineState::unavailable);
    throw DictationException(model_.label + " is not downloaded", false, true);
  }
  setState(EngineState::preparing);
  std::optional<std::string> failure;
  try {
    platform::Task<void> loading = transcriber_.load(model_.arch, vocabulary_, folder_);
    co_await loading;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure) {
    setState(EngineState::error);
    throw DictationException(model_.label + " failed to load: " + *failure);
  }
  updates_ = transcriber_.updates().listen(
      [this](const moonshine::MoonshineUpdate& update) {
        // The final lines are emitted by stop, from the session's reply.
        if (!update.isFinal) emitLines(update.lines, false);
      },
      [this](std::exception_ptr error) {
        setState(EngineState::error);
        if (!segments_.isClosed()) segments_.addError(std::make_exception_ptr(DictationException(textOf(error))));
      });
  setState(EngineState::ready);
}

platform::Task<void> MoonshineDictationEngine::setVocabulary(std::vector<std::string> words) {
  vocabulary_ = moonshine::sanitizeKeyterms(words);
  joiner_.vocabulary = std::set<std::string>(vocabulary_.begin(), vocabulary_.end());
  if (transcriber_.isLoaded()) {
    platform::Task<void> applied = transcriber_.setKeyterms(vocabulary_);
    co_await applied;
  }
}

platform::Task<void> MoonshineDictationEngine::start() {
  if (state_ == EngineState::listening) co_return;
  if (!transcriber_.isLoaded()) {
    platform::Task<void> preparing = prepare();
    co_await preparing;
  }
  platform::Task<void> opening = transcriber_.startSession();
  co_await opening;
  std::optional<std::string> failure;
  try {
    if (!microphone_) microphone_ = makeMicrophone_();
    microphone_->start(kDictationSampleRate);
    pumpTimer_ = std::make_unique<PeriodicTimer>(clock_, kPumpPeriod, [this] { pump(); });
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure) {
    platform::Task<moonshine::MoonshineUpdate> closing = transcriber_.stopSession();
    co_await closing;
    setState(EngineState::error);
    throw DictationException("Microphone unavailable: " + *failure);
  }
  setState(EngineState::listening);
}

void MoonshineDictationEngine::pump() {
  auto samples = microphone_->read();
  if (!samples.empty() && transcriber_.sessionActive()) transcriber_.addAudio(std::move(samples));
}

platform::Task<void> MoonshineDictationEngine::stop() {
  pumpTimer_.reset();
  if (microphone_) {
    auto rest = microphone_->read();
    microphone_->stop();
    if (!rest.empty() && transcriber_.sessionActive()) transcriber_.addAudio(std::move(rest));
  }
  if (transcriber_.sessionActive()) {
    platform::Task<moonshine::MoonshineUpdate> closing = transcriber_.stopSession();
    const moonshine::MoonshineUpdate final = co_await closing;
    emitLines(final.lines, true);
  }
  if (state_ == EngineState::listening) setState(EngineState::ready);
}

platform::Task<void> MoonshineDictationEngine::dispose() {
  platform::Task<void> stopping = stop();
  co_await stopping;
  updates_.cancel();
  platform::Task<void> releasing = transcriber_.dispose();
  co_await releasing;
  segments_.close();
  states_.close();
}

void MoonshineDictationEngine::emitLines(const std::vector<moonshine::MoonshineLine>& lines, bool allFinal) {
  for (const auto& line : lines) {
    if (finished_.count(line.id) > 0) continue;
    const std::string id = segmentId(line.id);
    if (line.isComplete || allFinal) {
      finished_.insert(line.id);
      const std::string text = joiner_.preview(line.text);
      if (!text.empty()) {
        joiner_.precedingText = text;
      } else if (shown_.erase(line.id) == 0) {
        continue;  // nothing was shown for the line, so nothing to clear
      }
      if (!segments_.isClosed()) segments_.add({id, text, true});
    } else if (!isBlank(line.text)) {
      shown_.insert(line.id);
      if (!segments_.isClosed()) segments_.add({id, joiner_.preview(line.text), false});
    }
  }
}

}  // namespace tavro::dictation
