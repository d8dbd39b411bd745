#pragma once

// The background renderer's takes as a test plays them: the stored takes
// and the choice in fields, each new take answered from a script, and
// listening on a fake clock.
#include <tavro/bloc/performances/performance_takes.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tavro::bloc::testing {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// One millisecond a sample, so a take's sample count is its length.
inline voices::VoiceAudio takeOf(milliseconds length) {
  return voices::VoiceAudio(std::vector<float>(static_cast<std::size_t>(length.count()), 0.1f), 1000);
}

// The renderer as the holder sees it. Stored takes and the choice live in
// fields; each new take is answered from the queue (a length, none, or a
// failure), at once or when the test replies; listening moves 100 ms of the
// fake clock at a time until the take's end or a stop.
class ScriptedTakes final : public PerformanceTakes {
 public:
  using Answer = std::variant<milliseconds, std::nullopt_t, std::exception_ptr>;
  struct Perform {
    voices::VoiceCancel cancel;
    platform::Completer<std::optional<std::pair<int, voices::VoiceAudio>>> reply;
  };
  struct Listened {
    milliseconds from;
    milliseconds length;
  };

  explicit ScriptedTakes(platform::testing::FakeClock& clock) : clock_(clock) {}

  platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> performances(SegmentAt) override {
    calls.push_back("performances");
    if (loadGate) {
      platform::Task<void> waiting = loadGate->task();
      co_await waiting;
    }
    co_return std::pair{stored, chosen};
  }

  platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> perform(SegmentAt segment,
                                                                            voices::VoiceCancel cancel) override {
    calls.push_back("perform " + segment.storeKey);
    auto call = std::make_shared<Perform>(Perform{cancel, {}});
    performs.push_back(call);
    if (!held) answer(*call);
    platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> replied = call->reply.task();
    co_return co_await replied;
  }

  // Answers a held call with the next scripted answer.
  void answer(Perform& call) {
    const Answer next = answers.empty() ? Answer(1000ms) : answers.front();
    if (!answers.empty()) answers.pop_front();
    if (const auto* length = std::get_if<milliseconds>(&next)) {
      stored.push_back(takeOf(*length));
      call.reply.complete(std::pair{static_cast<int>(stored.size()) - 1, takeOf(*length)});
    } else if (const auto* failure = std::get_if<std::exception_ptr>(&next)) {
      call.reply.fail(*failure);
    } else {
      call.reply.complete(std::nullopt);
    }
  }

  platform::Task<void> use(SegmentAt, int take) override {
    calls.push_back("use " + std::to_string(take));
    chosen = take;
    co_return;
  }

  platform::Task<void> listen(voices::VoiceAudio audio, audio::Micros from, audio::PlayProgress progress) override {
    const auto length = milliseconds(audio.duration() / 1000);
    listened.push_back({std::chrono::duration_cast<milliseconds>(from), length});
    auto playing = std::make_shared<Playing>();
    playing->at = std::chrono::duration_cast<milliseconds>(from);
    playing->length = length;
    playing->progress = std::move(progress);
    playing_ = playing;
    tick(playing);
    platform::Task<void> ended = playing->ended.task();
    co_await ended;
  }

  platform::Task<void> stopListening() override {
    calls.push_back("stopListening");
    if (const auto playing = std::exchange(playing_, nullptr)) {
      playing->timer.reset();
      playing->ended.complete();
    }
    co_return;
  }

  void hold() override { calls.push_back("hold"); }
  void release() override { calls.push_back("release"); }

  std::size_t count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  std::vector<std::optional<voices::VoiceAudio>> stored;
  int chosen = 0;
  std::optional<platform::Completer<>> loadGate;
  bool held = false;
  std::deque<Answer> answers;
  std::vector<std::shared_ptr<Perform>> performs;
  std::vector<Listened> listened;
  std::vector<std::string> calls;

 private:
  struct Playing {
    milliseconds at{0};
    milliseconds length{0};
    audio::PlayProgress progress;
    std::unique_ptr<platform::Timer> timer;
    platform::Completer<> ended;
  };

  void tick(const std::shared_ptr<Playing>& playing) {
    playing->timer = clock_.startTimer(100ms, [this, weak = std::weak_ptr<Playing>(playing)] {
      const auto now = weak.lock();
      if (!now) return;
      now->at = std::min(now->at + 100ms, now->length);
      if (now->progress) now->progress(now->at);
      if (now->at < now->length) {
        tick(now);
      } else {
        if (playing_ == now) playing_.reset();
        now->ended.complete();
      }
    });
  }

  platform::testing::FakeClock& clock_;
  std::shared_ptr<Playing> playing_;
};

}  // namespace tavro::bloc::testing
