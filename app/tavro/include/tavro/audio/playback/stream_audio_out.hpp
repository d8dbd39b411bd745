#pragma once

#include "tavro/audio/playback/audio_out.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_voices/stream_player.hpp>

#include <memory>

// Plays through the stream player: parts are queued as they arrive, so
// speech starts after its first part, and the tempo changes inside the
// audio library. An output that stops moving ends the play with an error.
namespace tavro::audio {

class StreamAudioOut : public AudioOut {
 public:
  static constexpr platform::Duration kProgressInterval = std::chrono::milliseconds(50);

  StreamAudioOut(std::shared_ptr<voices::StreamPlayer> player, platform::Clock& clock);

  platform::Task<void> play(std::vector<std::uint8_t> wav) override;
  platform::Task<void> playAudio(voices::VoiceAudio audio, Micros from, PlayProgress onProgress, double speed) override;
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio> parts, double speed) override;
  platform::Task<void> stop() override;

 private:
  std::shared_ptr<voices::StreamPlayer> player_;
  platform::Clock& clock_;
  std::int64_t generation_ = 0;
};

}  // namespace tavro::audio
