/*
 * Gathers a stream of voice audio into a buffer that can be awaited, joined into one piece or
 * replayed from its start. The stream callbacks fill the buffer and wake the list of waiters,
 * while ready(), whole() and replayTo() loop over the same state: look, wait for a wake, look
 * again. Parts are only ever appended, so each replay needs no more than an index of its own.
 */
#include "tavro/audio/playback/voice_take.hpp"

#include "tavro/audio/playback/audio_out.hpp"

#include <tavro_platform/async/completer.hpp>

namespace tavro::audio {

std::shared_ptr<VoiceTake> VoiceTake::listen(platform::Stream<voices::VoiceAudio> parts, platform::Clock& clock,
                                             std::function<void()> onEnd) {
  std::shared_ptr<VoiceTake> take(new VoiceTake(clock));
  // The take owns the subscription, so a strong pointer held by these callbacks could form a cycle
  // that keeps both alive.
  std::weak_ptr<VoiceTake> weak = take;
  take->subscription_ = parts.listen(
      [weak](const voices::VoiceAudio& part) {
        auto self = weak.lock();
        if (!self) return;
        self->parts_.push_back(part);
        self->buffered_ += part.duration();
        self->waiters_.wake();
      },
      [weak](std::exception_ptr error) {
        auto self = weak.lock();
        if (self && !self->error_) self->error_ = error;
      },
      [weak, onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
        auto self = weak.lock();
        if (!self) return;
        self->done_ = true;
        self->waiters_.wake();
      });
  return take;
}

// Already done, so ready() returns true at once and whole() rethrows the error without waiting.
std::shared_ptr<VoiceTake> VoiceTake::failed(std::exception_ptr error, platform::Clock& clock) {
  std::shared_ptr<VoiceTake> take(new VoiceTake(clock));
  take->error_ = error;
  take->done_ = true;
  return take;
}

// Gives true once the amount is buffered or the take has ended, however short it is, and false
// when giveUp says so or the limit runs out. giveUp is asked only before each wait, so a change in
// its answer is noticed after the next wake.
platform::Task<bool> VoiceTake::ready(platform::Duration amount, platform::Duration limit,
                                      std::function<bool()> giveUp) {
  auto self = shared_from_this();
  const platform::TimePoint deadline = clock_.now() + limit;
  const auto wanted = std::chrono::duration_cast<std::chrono::microseconds>(amount).count();
  while (!done_ && buffered_ < wanted) {
    if (giveUp && giveUp()) co_return false;
    // The limit covers the whole call: with 5 s allowed and a part arriving after 2 s, the next
    // wait gets 3 s.
    const platform::Duration left = deadline - clock_.now();
    if (left <= platform::Duration::zero()) co_return false;
    platform::Task<bool> changed = waiters_.next(clock_, left);
    if (!co_await changed) co_return false;
  }
  co_return true;
}

platform::Task<voices::VoiceAudio> VoiceTake::whole() {
  auto self = shared_from_this();
  while (!done_) {
    platform::Task<bool> changed = waiters_.next(clock_);
    co_await changed;
  }
  if (error_) std::rethrow_exception(error_);
  platform::StreamController<voices::VoiceAudio> all;
  platform::Task<voices::VoiceAudio> joined = joinParts(all.stream());
  for (const auto& part : parts_) all.add(part);
  all.close();
  co_return co_await joined;
}

platform::Task<void> VoiceTake::replayTo(std::shared_ptr<VoiceTake> take,
                                         platform::StreamHandlers<voices::VoiceAudio> out,
                                         std::shared_ptr<bool> listening) {
  // Events come later, never inside the call that listens.
  platform::Completer<void> turn;
  platform::postToLoop([turn] { turn.complete(); });
  platform::Task<void> later = turn.task();
  co_await later;
  std::size_t next = 0;
  // Parts already held go out one after another, then each wake brings the loop back for more. The
  // flag is read again before each part, so a cancel made inside onData stops the next one.
  while (*listening) {
    if (next < take->parts_.size()) {
      out.onData(take->parts_[next++]);
      continue;
    }
    if (take->done_) {
      out.onDone();
      co_return;
    }
    platform::Task<bool> changed = take->waiters_.next(take->clock_);
    co_await changed;
  }
}

platform::Stream<voices::VoiceAudio> VoiceTake::replay() {
  return platform::Stream<voices::VoiceAudio>(
      [self = shared_from_this()](platform::StreamHandlers<voices::VoiceAudio> out) {
        auto listening = std::make_shared<bool>(true);
        platform::Task<void> replaying = replayTo(self, std::move(out), listening);
        (void)replaying;
        return platform::Subscription([listening, self] {
          *listening = false;
          // A replay waiting for its next part would otherwise sleep on after the cancel, still
          // holding the take.
          self->waiters_.wake();
        });
      });
}

}  // namespace tavro::audio
