#include "tavro/audio/playback/stream_audio_out.hpp"

#include "tavro/audio/playback/wake_list.hpp"

#include <tavro_voices/wav_file.hpp>

#include <algorithm>

namespace tavro::audio {

namespace {

// The end of one playback, seen by the progress loop and the final wait.
struct PlaybackEnd {
  bool done = false;
  std::exception_ptr error;
  WakeList waiters;
};

platform::Task<void> noteEnd(platform::Task<void> reached, std::shared_ptr<PlaybackEnd> end) {
  try {
    co_await reached;
  } catch (...) {
    end->error = std::current_exception();
  }
  end->done = true;
  end->waiters.wake();
}

// What a running playParts listens with; left as soon as stop() came.
struct PartsPlay {
  bool ended = false;
  std::exception_ptr error;
  WakeList waiters;
};

}  // namespace

StreamAudioOut::StreamAudioOut(std::shared_ptr<voices::StreamPlayer> player, platform::Clock& clock)
    : player_(std::move(player)), clock_(clock) {}

platform::Task<void> StreamAudioOut::play(std::vector<std::uint8_t> wav) {
  voices::WavAudio decoded = voices::decodeWav16(wav);
  platform::Task<void> playing =
      playAudio(voices::VoiceAudio(std::move(decoded.samples), decoded.rate), Micros(0), nullptr, 1.0);
  co_await playing;
}

platform::Task<void> StreamAudioOut::playAudio(voices::VoiceAudio audio, Micros from, PlayProgress onProgress,
                                               double speed) {
  voices::VoiceAudio cut = cutAudioAt(audio, from);
  player_->setTempo(speed);
  const std::int64_t startMark = player_->written();
  player_->write(cut.samples());
  const std::int64_t endMark = player_->written();
  auto end = std::make_shared<PlaybackEnd>();
  platform::Task<void> watching = noteEnd(player_->reached(endMark), end);
  // The first report comes at once, then one every interval until the end.
  while (onProgress) {
    const std::int64_t played = std::clamp<std::int64_t>(player_->position() - startMark, 0, endMark - startMark);
    onProgress(from + Micros(played * 1'000'000 / cut.sampleRate()));
    if (end->done) break;
    platform::Task<bool> tick = end->waiters.next(clock_, kProgressInterval);
    co_await tick;
  }
  co_await watching;
  if (end->error) std::rethrow_exception(end->error);
}

platform::Task<void> StreamAudioOut::playParts(platform::Stream<voices::VoiceAudio> parts, double speed) {
  player_->setTempo(speed);
  const std::int64_t generation = generation_;
  auto state = std::make_shared<PartsPlay>();
  platform::Subscription listening = parts.listen(
      [this, state, generation](const voices::VoiceAudio& part) {
        if (state->ended) return;
        if (generation_ != generation) {
          state->ended = true;
          state->waiters.wake();
          return;
        }
        try {
          player_->write(part.samples());
        } catch (const voices::StreamPlayerError&) {
          // No output to play on: the rest of the parts go nowhere either.
          state->ended = true;
          state->error = std::current_exception();
          state->waiters.wake();
        }
      },
      [state](std::exception_ptr error) {
        if (state->ended) return;
        state->ended = true;
        state->error = error;
        state->waiters.wake();
      },
      [state] {
        state->ended = true;
        state->waiters.wake();
      });
  while (!state->ended) {
    platform::Task<bool> changed = state->waiters.next(clock_);
    co_await changed;
  }
  listening.cancel();
  if (state->error) std::rethrow_exception(state->error);
  if (generation_ != generation) co_return;
  platform::Task<void> reached = player_->reached(player_->written());
  co_await reached;
}

platform::Task<void> StreamAudioOut::stop() {
  ++generation_;
  player_->clear();
  co_return;
}

}  // namespace tavro::audio
