#pragma once

#include "tavro/audio/playback/wake_list.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The audio of one text as an engine makes it: the parts so far, kept until
// the take is dropped, so it can be played while it is still being made.
namespace tavro::audio {

class VoiceTake : public std::enable_shared_from_this<VoiceTake> {
 public:
  // Starts listening at once; onEnd runs when the engine's stream has ended.
  static std::shared_ptr<VoiceTake> listen(platform::Stream<voices::VoiceAudio> parts, platform::Clock& clock,
                                           std::function<void()> onEnd);
  // A take that failed before any audio came.
  static std::shared_ptr<VoiceTake> failed(std::exception_ptr error, platform::Clock& clock);

  bool done() const { return done_; }
  // The length of the parts so far, in microseconds.
  std::int64_t buffered() const { return buffered_; }
  std::exception_ptr error() const { return error_; }

  // Finishes with true once the take is done or holds at least amount of
  // audio, with false when limit passes first or giveUp() says so at a wake.
  platform::Task<bool> ready(platform::Duration amount, platform::Duration limit, std::function<bool()> giveUp);
  // Every part in one audio once the take is done; fails with its error.
  platform::Task<voices::VoiceAudio> whole();
  // The parts from the first on, then each new one until the take is done;
  // never the take's error.
  platform::Stream<voices::VoiceAudio> replay();
  // Lets every waiter look again (a stop came).
  void wake() { waiters_.wake(); }

 private:
  explicit VoiceTake(platform::Clock& clock) : clock_(clock) {}
  static platform::Task<void> replayTo(std::shared_ptr<VoiceTake> take,
                                       platform::StreamHandlers<voices::VoiceAudio> out,
                                       std::shared_ptr<bool> listening);

  platform::Clock& clock_;
  std::vector<voices::VoiceAudio> parts_;
  std::int64_t buffered_ = 0;
  std::exception_ptr error_;
  bool done_ = false;
  WakeList waiters_;
  platform::Subscription subscription_;
};

}  // namespace tavro::audio
