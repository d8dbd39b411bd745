#pragma once

#include <cstdint>
#include <span>
#include <vector>

// 16-bit PCM WAV files: saved voice recordings and audio for outside players.
namespace tavro::voices {

// A mono 16-bit file; samples are clamped to -1..1 (NaN counts as 1) and
// scaled by 32767.
std::vector<std::uint8_t> encodeWav16(std::span<const float> samples, int rate);

struct WavAudio {
  std::vector<float> samples;  // the channels' mean, scaled by 1/32768
  int rate = 0;
};

// Throws AudioFormatError ("not a WAV file", "WAV is not PCM", "WAV must be
// 16-bit PCM", "WAV has no data", or a message on a length or channel count
// the file cannot hold).
WavAudio decodeWav16(std::span<const std::uint8_t> bytes);

}  // namespace tavro::voices
