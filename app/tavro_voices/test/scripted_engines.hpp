/*
 * Stands in for real voice engines in tests, with answers taken from queues that the test fills
 * beforehand. Each request is written to a journal that several engines can share, which makes the
 * order between them visible. A plain engine answers with whole audio, a second kind adds a load
 * state that closing clears, and a third streams parts over the event loop and leaves its other
 * requests to a plain engine inside it. An empty queue means success with 10 samples, so a test
 * scripts just the answers it cares about.
 */
#pragma once

#include <tavro_platform/async/event_loop.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Engines whose every answer the test scripts, writing what they were asked
// to a shared journal.
namespace tavro::voices::testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

// One scripted outcome: audio of so many samples, or a failure.
struct Outcome {
  std::size_t samples = 0;
  // Empty for success. Otherwise it is called to make the exception, and the sample count goes
  // unused.
  std::function<std::exception_ptr()> failure;

  static Outcome audio(std::size_t samples) { return {samples, nullptr}; }
  // E keeps the exact type of the exception, so code that tells a failed start or a cancellation
  // from a general failure sees the difference.
  template <typename E>
  static Outcome fails(E error) {
    return {0, [error] { return std::make_exception_ptr(error); }};
  }
};

class ScriptedEngine : public VoiceEngine {
 public:
  ScriptedEngine(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference, int, std::string language,
                                   std::optional<VoiceCancel>) override {
    // Written during the call itself, because this function is no coroutine; the outcome is taken
    // later, when the body of answer() runs.
    journal_->push_back(name_ + " speak " + text + " " + language);
    return answer();
  }
  platform::Task<VoiceAudio> design(std::string description, int, std::string, std::string) override {
    journal_->push_back(name_ + " design " + description);
    return answer();
  }
  platform::Task<void> releaseDesign() override {
    journal_->push_back(name_ + " release");
    co_return;
  }
  platform::Task<void> close() override {
    journal_->push_back(name_ + " close");
    co_return;
  }

  std::deque<Outcome> outcomes;
  const std::string& nameOf() const { return name_; }
  const Journal& journalOf() const { return journal_; }

 protected:
  // Takes the front outcome, copying it before the pop destroys it. The failure is thrown inside
  // the coroutine, so it reaches whoever awaits the task. The body uses the engine's members, so
  // the engine must outlive the task.
  platform::Task<VoiceAudio> answer() {
    Outcome outcome = outcomes.empty() ? Outcome::audio(10) : outcomes.front();
    if (!outcomes.empty()) outcomes.pop_front();
    if (outcome.failure) std::rethrow_exception(outcome.failure());
    co_return VoiceAudio(std::vector<float>(outcome.samples, 0.1F), 24'000);
  }

  std::string name_;
  Journal journal_;
};

// A scripted engine with a load state.
class LoadingEngine final : public ScriptedEngine, public LoadStateVoiceEngine {
 public:
  LoadingEngine(std::string name, Journal journal, bool loaded)
      : ScriptedEngine(std::move(name), std::move(journal)), loaded_(loaded) {}
  bool loaded() const override { return loaded_; }
  platform::Task<void> close() override {
    // Nothing sets this back to true: a closed engine stays unloaded even if it speaks again.
    loaded_ = false;
    journal_->push_back(name_ + " close");
    co_return;
  }

 private:
  bool loaded_;
};

// Streams each call's outcomes: parts of the given sizes, then the end or
// the failure.
class ScriptedStreamingEngine final : public StreamingVoiceEngine {
 public:
  ScriptedStreamingEngine(std::string name, Journal journal) : plain_(std::move(name), std::move(journal)) {}

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override {
    return plain_.speak(std::move(text), std::move(reference), seed, std::move(language), std::move(cancel));
  }
  platform::Stream<VoiceAudio> speakParts(std::string text, VoiceReference, int, std::string language,
                                          std::optional<VoiceCancel>) override;
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text,
                                    std::string language) override {
    return plain_.design(std::move(description), seed, std::move(text), std::move(language));
  }
  platform::Task<void> releaseDesign() override { return plain_.releaseDesign(); }
  platform::Task<void> close() override { return plain_.close(); }

  // Each call takes the next list: part sizes, and the failure after them.
  struct Call {
    std::vector<std::size_t> parts;
    std::function<std::exception_ptr()> failure;
  };
  std::deque<Call> calls;
  // Holds the name and journal, and the outcomes for whole-audio requests, which tests script
  // through it. Streamed requests draw on the calls queue instead.
  ScriptedEngine plain_;
};

inline platform::Stream<VoiceAudio> ScriptedStreamingEngine::speakParts(std::string text, VoiceReference, int,
                                                                        std::string language,
                                                                        std::optional<VoiceCancel>) {
  // The script entry is taken and the journal written when the stream is requested, not when
  // someone listens. The stream keeps its own copy of the entry.
  Call call = calls.empty() ? Call{{10}, nullptr} : calls.front();
  if (!calls.empty()) calls.pop_front();
  plain_.journalOf()->push_back(plain_.nameOf() + " parts " + text + " " + language);
  return platform::Stream<VoiceAudio>([call](platform::StreamHandlers<VoiceAudio> out) {
    auto active = std::make_shared<bool>(true);
    // Delivery waits for the loop, so the listener has its subscription in hand before the first
    // part arrives.
    platform::postToLoop([call, out, active] {
      for (std::size_t size : call.parts) {
        // Checked again before each event, since a handler may cancel in the middle of the parts.
        if (*active) out.onData(VoiceAudio(std::vector<float>(size, 0.1F), 24'000));
      }
      if (*active && call.failure) out.onError(call.failure());
      // The end is reported after a failure too, unless the listener cancelled on the error.
      if (*active) out.onDone();
    });
    return platform::Subscription([active] { *active = false; });
  });
}

}  // namespace tavro::voices::testing
