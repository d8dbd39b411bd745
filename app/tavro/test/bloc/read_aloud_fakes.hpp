/*
 * Lets a read be stepped through in fake time while each call made by the reader is logged.
 * ClockedVoice and ClockedPlayback follow one pattern: record the call, throw if failWith is set,
 * start a timer and wait on a completer that the timer or a stop completes. Calls are recorded
 * before a failure is thrown, so a failed attempt shows up in the logs as well.
 */
#pragma once

// Stand-ins for what the reader drives: voices and a playback that take
// time on a fake clock, so a test moves through a read by advancing it.
#include <tavro/bloc/read_aloud/read_aloud_playback.hpp>
#include <tavro/services/tts_service.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

// Speaks each text in one second (on the clock) unless stopped first.
class ClockedVoice final : public services::TtsService {
 public:
  explicit ClockedVoice(platform::Clock& clock) : clock_(clock) {}

  platform::Task<void> speak(std::string text, std::optional<double> rate) override {
    spoken.push_back(text);
    asked.push_back("speak " + text);
    rates.push_back(rate);
    if (failWith) throw std::runtime_error(*failWith);
    platform::Completer<void> done;
    // pending_ and the timer's callback hold copies that share one completion, so whichever comes
    // first, the second running out or a stop, ends the speech.
    pending_ = done;
    timer_ = clock_.startTimer(std::chrono::seconds(1), [done]() mutable { done.complete(); });
    platform::Task<void> speaking = done.task();
    co_await speaking;
  }
  platform::Task<void> stop() override {
    ++stops;
    // pending_ stays set after a speech has ended, so stopping a voice that has finished completes
    // the same completer again.
    if (pending_) pending_->complete();
    co_return;
  }
  void prepare(const std::string& text) override {
    prepared.push_back(text);
    asked.push_back("prepare " + text);
  }
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }
  // Sends a progress event by hand; speak itself emits none.
  void report(bool waiting) { progress_.add(services::TtsProgress{waiting}); }

  std::vector<std::string> spoken;
  std::vector<std::optional<double>> rates;
  std::vector<std::string> prepared;
  std::vector<std::string> asked;  // "speak <text>" and "prepare <text>" in the order asked
  std::optional<std::string> failWith;
  int stops = 0;

 private:
  platform::Clock& clock_;
  std::optional<platform::Completer<void>> pending_;
  std::unique_ptr<platform::Timer> timer_;
  platform::StreamController<services::TtsProgress> progress_;
};

// Stored audio by text; playing takes the audio's length at the speed.
// Audio being made answers within five seconds, or when the test says.
class ClockedPlayback final : public ReadAloudPlayback {
 public:
  explicit ClockedPlayback(platform::Clock& clock) : clock_(clock) {}

  // Stored audio wins over everySecondLong, and with neither the answer is empty. The voice is
  // logged, with "-" for none, but plays no part in the lookup.
  platform::Task<std::optional<voices::VoiceAudio>> find(std::string text, std::optional<std::string> voice) override {
    calls.push_back("find " + text + " / " + voice.value_or("-"));
    const auto found = stored.find(text);
    if (found != stored.end()) co_return found->second;
    if (everySecondLong) co_return voices::VoiceAudio(std::vector<float>(24000, 0.1f), 24000);
    co_return std::nullopt;
  }
  platform::Task<std::optional<voices::VoiceAudio>> rendering(std::string text, std::optional<std::string>) override {
    calls.push_back("rendering " + text);
    platform::Completer<std::optional<voices::VoiceAudio>> answer;
    renderingNow = answer;
    // Held in the coroutine's own frame, so the timer lives as long as the wait. A test can answer
    // sooner through renderingNow, which shares the completion.
    const auto timer =
        clock_.startTimer(std::chrono::seconds(5), [answer]() mutable { answer.complete(std::nullopt); });
    platform::Task<std::optional<voices::VoiceAudio>> waiting = answer.task();
    co_return co_await waiting;
  }
  platform::Task<void> play(voices::VoiceAudio audio, double speed) override {
    speeds.push_back(speed);
    if (failWith) throw std::runtime_error(*failWith);
    // The duration is in microseconds: 10 s at speed 3 is 10000000 / 1000 / 3 = 3333.3, and the
    // cast below cuts it to 3333 ms.
    const double millis = static_cast<double>(audio.duration()) / 1000.0 / speed;
    platform::Completer<void> done;
    playing_ = done;
    timer_ = clock_.startTimer(std::chrono::milliseconds(static_cast<long long>(millis)),
                               [done]() mutable { done.complete(); });
    platform::Task<void> waiting = done.task();
    co_await waiting;
  }
  platform::Task<void> stop() override {
    calls.push_back("stop");
    if (playing_) playing_->complete();
    co_return;
  }
  void readingAt(const std::string& documentId, const std::string& paragraphId) override {
    calls.push_back("readingAt " + documentId + " " + paragraphId);
  }
  void liveStarting() override { calls.push_back("liveStarting"); }
  void liveEnded() override { calls.push_back("liveEnded"); }
  void readingStopped() override { calls.push_back("readingStopped"); }

  std::size_t count(const std::string& prefix) const {
    std::size_t n = 0;
    // rfind from position 0 matches only at the start, so "find Hello there." also counts a call
    // that goes on with a voice.
    for (const auto& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::map<std::string, voices::VoiceAudio> stored;
  bool everySecondLong = false;  // every text has a second of stored audio
  std::optional<std::string> failWith;
  std::optional<platform::Completer<std::optional<voices::VoiceAudio>>> renderingNow;
  std::vector<std::string> calls;
  std::vector<double> speeds;

 private:
  platform::Clock& clock_;
  std::optional<platform::Completer<void>> playing_;
  std::unique_ptr<platform::Timer> timer_;
};

}  // namespace tavro::bloc::testing
