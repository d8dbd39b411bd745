#pragma once

#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// The one way the application plays sound: speech as it is made, rendered
// takes, voice clips and previews. Every caller gives a speed of 1.0 to 3.0.
namespace tavro::audio {

using Micros = std::chrono::microseconds;
// The position reached, in the audio's own time from its start.
using PlayProgress = std::function<void(Micros)>;

class AudioOut {
 public:
  virtual ~AudioOut() = default;

  // A complete 16-bit PCM WAV file; ends when it has played or was stopped.
  virtual platform::Task<void> play(std::vector<std::uint8_t> wav) = 0;
  // Plays the audio from `from` on, faster without a change of pitch at
  // speeds above 1; ends when it has played or was stopped.
  virtual platform::Task<void> playAudio(voices::VoiceAudio audio, Micros from = Micros(0),
                                         PlayProgress onProgress = nullptr, double speed = 1.0) = 0;
  // Plays the parts in order as they arrive; ends when all have played or
  // playing was stopped. An error of the stream reaches the caller.
  virtual platform::Task<void> playParts(platform::Stream<voices::VoiceAudio> parts, double speed = 1.0) = 0;
  // Ends what is playing, so that the pending calls return.
  virtual platform::Task<void> stop() = 0;
};

// Every part of the stream in one audio, at the rate of the last part
// (24 000 Hz when there was none); an error of the stream reaches the caller.
platform::Task<voices::VoiceAudio> joinParts(platform::Stream<voices::VoiceAudio> parts);

// The audio from `from` on (all of it for 0 or less, none past the end).
voices::VoiceAudio cutAudioAt(const voices::VoiceAudio& audio, Micros from);

}  // namespace tavro::audio
