#include "tavro/bloc/performances/performances_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_platform/async/event_loop.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tavro::bloc {

namespace {

using std::chrono::milliseconds;

// A segment has at most this many takes made here, three at a time.
constexpr std::size_t kTakesAtOnce = 3;

milliseconds takeLength(const voices::VoiceAudio& audio) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::microseconds(audio.duration()));
}

// An engine's message as the dialog shows it after "Couldn’t make it: ".
std::string takeFailureSentence(std::string message) {
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
  if (message.empty()) return "the voice gave no reason.";
  const char last = message.back();
  if (last != '.' && last != '!' && last != '?') message += '.';
  return message;
}

}  // namespace

PerformancesCubit::PerformancesCubit(std::shared_ptr<PerformanceTakes> takes, SegmentAt segment)
    : Cubit(PerformancesState{}), takes_(std::move(takes)), segment_(std::move(segment)) {}

PerformancesState PerformancesCubit::withTakes(PerformancesState next) const {
  next.audios.clear();
  for (std::size_t index = 0; index < audios_.size(); ++index) {
    const auto& audio = audios_[index];
    if (audio) {
      next.audios.push_back({segment_.storeKey + "/" + std::to_string(index), takeLength(*audio)});
    } else {
      next.audios.push_back({});
    }
  }
  return next;
}

platform::Task<void> PerformancesCubit::start() {
  const auto self = shared_from_this();
  platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> loading =
      takes_->performances(segment_);
  auto [stored, chosen] = co_await loading;
  if (isClosed()) co_return;
  audios_ = std::move(stored);
  PerformancesState next = withTakes(state());
  next.chosen = next.selected = static_cast<std::size_t>(std::max(0, chosen));
  next.loaded = true;
  emit(std::move(next));
  if (audios_.size() < kTakesAtOnce) {
    platform::Task<void> making = make(kTakesAtOnce - audios_.size());
    co_await making;
  }
}

platform::Task<void> PerformancesCubit::more() {
  // Before the stored takes are in, new ones would take their places.
  if (!state().loaded || !state().canMakeMore()) co_return;
  const auto self = shared_from_this();
  platform::Task<void> making = make(kTakesAtOnce);
  co_await making;
}

platform::Task<void> PerformancesCubit::make(std::size_t count) {
  // Background rendering waits while the author's takes are made.
  struct Held {
    PerformanceTakes& takes;
    explicit Held(PerformanceTakes& held) : takes(held) { takes.hold(); }
    ~Held() { takes.release(); }
  };
  const auto self = shared_from_this();
  Held held(*takes_);
  platform::Task<void> making = makeHeld(count);
  co_await making;
}

platform::Task<void> PerformancesCubit::makeHeld(std::size_t count) {
  const std::size_t before = audios_.size();
  audios_.resize(before + count);
  PerformancesState making = withTakes(state());
  making.making = true;
  making.error.reset();
  emit(std::move(making));
  // Ends the making with the takes that exist, and why when it failed.
  const auto endWith = [this, before](std::size_t madeHere, std::optional<std::string> error) {
    cancel_.reset();
    if (isClosed()) return;
    audios_.resize(before + madeHere);
    PerformancesState ended = withTakes(state());
    ended.making = false;
    ended.error = std::move(error);
    emit(std::move(ended));
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (isClosed()) break;
    cancel_ = voices::VoiceCancel();
    std::optional<std::pair<int, voices::VoiceAudio>> take;
    std::optional<std::string> failure;
    try {
      platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> performing =
          takes_->perform(segment_, *cancel_);
      take = co_await performing;
    } catch (const voices::VoiceEngineException& error) {
      failure = takeFailureSentence(error.message());
    } catch (...) {
      // The store could not keep the take, or the voice could not be read:
      // the dialog says so rather than wait on a take that never comes.
      failure = failureReason(std::current_exception()) + ".";
    }
    if (isClosed()) {
      cancel_.reset();
      co_return;
    }
    if (failure) {
      endWith(i, std::move(failure));
      co_return;
    }
    if (!take) {
      endWith(i, std::nullopt);
      co_return;
    }
    audios_[before + i] = std::move(take->second);
    emit(withTakes(state()));
  }
  endWith(count, std::nullopt);
}

platform::Task<void> PerformancesCubit::use(std::size_t index) {
  if (!made(index)) co_return;
  const auto self = shared_from_this();
  platform::Task<void> choosing = takes_->use(segment_, static_cast<int>(index));
  co_await choosing;
  if (isClosed()) co_return;
  PerformancesState next = state();
  next.chosen = index;
  emit(std::move(next));
}

void PerformancesCubit::play(std::size_t index) { platform::detach(playTake(index)); }

platform::Task<void> PerformancesCubit::playTake(std::size_t index) {
  if (!made(index) || isClosed()) co_return;
  const auto self = shared_from_this();
  const PerformancesState& now = state();
  if (index == now.selected && now.playing) {
    platform::Task<void> pausing = pause();
    co_await pausing;
    co_return;
  }
  const milliseconds length = takeLength(*audios_[index]);
  milliseconds from{0};
  if (index != now.selected) {
    // The same point of the line in the other take.
    const milliseconds selectedLength = now.duration();
    if (now.playing && selectedLength.count() > 0) {
      const double fraction =
          std::clamp(static_cast<double>(now.position.count()) / static_cast<double>(selectedLength.count()), 0.0, 1.0);
      from = milliseconds(std::llround(static_cast<double>(length.count()) * fraction));
    }
  } else if (now.position < length) {
    from = now.position;
  }
  platform::Task<void> playing = playFrom(index, from);
  co_await playing;
}

platform::Task<void> PerformancesCubit::playFrom(std::size_t index, milliseconds from) {
  const auto self = shared_from_this();
  const int token = ++playToken_;
  platform::Task<void> stopping = takes_->stopListening();
  co_await stopping;
  const auto current = [this, token] { return !isClosed() && token == playToken_; };
  if (!current() || !made(index)) co_return;
  PerformancesState next = state();
  next.selected = index;
  next.playing = true;
  next.position = from;
  emit(std::move(next));
  const std::weak_ptr<PerformancesCubit> weak = self;
  platform::Task<void> listening =
      takes_->listen(*audios_[index], std::chrono::duration_cast<audio::Micros>(from), [weak, token](audio::Micros at) {
        const auto holder = weak.lock();
        if (!holder || holder->isClosed() || token != holder->playToken_) return;
        PerformancesState moved = holder->state();
        moved.position = std::chrono::duration_cast<milliseconds>(at);
        holder->emit(std::move(moved));
      });
  co_await listening;
  if (!current()) co_return;
  PerformancesState ended = state();
  ended.playing = false;
  ended.position = milliseconds(0);
  emit(std::move(ended));
}

platform::Task<void> PerformancesCubit::pause() {
  const auto self = shared_from_this();
  ++playToken_;
  platform::Task<void> stopping = takes_->stopListening();
  co_await stopping;
  if (isClosed()) co_return;
  PerformancesState paused = state();
  paused.playing = false;
  emit(std::move(paused));
}

void PerformancesCubit::seek(milliseconds to) {
  if (isClosed()) return;
  const PerformancesState& now = state();
  const milliseconds clamped = std::clamp(to, milliseconds(0), now.duration());
  if (now.playing) {
    platform::detach(playFrom(now.selected, clamped));
    return;
  }
  PerformancesState next = now;
  next.position = clamped;
  emit(std::move(next));
}

platform::Task<void> PerformancesCubit::close() {
  const auto self = weak_from_this().lock();
  ++playToken_;
  // The engine stops the take it is making; its late answer is dropped.
  if (cancel_) cancel_->cancel();
  platform::Task<void> stopping = takes_->stopListening();
  co_await stopping;
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

}  // namespace tavro::bloc
