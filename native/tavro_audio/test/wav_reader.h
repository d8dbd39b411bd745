// Reads the 16-bit PCM WAV files that the reference programs write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavro::audio {

struct WavAudio {
  uint32_t sample_rate = 0;
  uint16_t channels = 0;
  std::vector<float> samples;  // interleaved, in -1..1

  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Throws std::runtime_error naming the file when it is not such a WAV file.
WavAudio read_wav(const std::filesystem::path& path);

}  // namespace tavro::audio
