#pragma once

#include <tavro_voices/voice_audio.hpp>

#include <cstdint>
#include <span>
#include <vector>

// A voice given as a WAV file of someone speaking: far more kinds of WAV
// than the application writes, brought to mono 24 kHz for the voice library.
// Every rejection is an AudioFormatError whose message the author sees.
namespace tavro::audio {

constexpr int kVoiceRate = 24000;
// The longest clip kept: 20 s at 24 kHz.
constexpr std::size_t kMaxClipSamples = 480000;

struct DecodedWav {
  std::vector<float> samples;  // one per frame: the mean of its channels, within -1..1
  int rate = 0;
};

// Integer PCM of 8, 16, 24 and 32 bits, 32- and 64-bit floats, any number
// of channels, the extensible header.
DecodedWav decodeAnyWav(std::span<const std::uint8_t> bytes);
// To 24 000 Hz by linear interpolation.
std::vector<float> resampleTo24k(std::vector<float> samples, int rate);
// Decoded, at 24 000 Hz, at most the first 20 s.
voices::VoiceAudio loadVoiceClip(std::span<const std::uint8_t> bytes);

}  // namespace tavro::audio
