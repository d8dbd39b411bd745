/*
 * Loads a whole WAV file into memory and walks its chunks, turning 16-bit PCM into floats. The
 * format chunk has to come before the data chunk, because its fields decide whether the samples
 * can be decoded. The first data chunk ends the walk.
 */
#include "wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tavro::audio {
namespace {

// The top byte is widened to unsigned first: as an int, 128 or more would shift into the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

WavAudio read_wav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields no bytes and fails the header check below.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto bad = [&](const char* why) { return std::runtime_error(path.string() + ": " + why); };
  if (bytes.size() < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    throw bad("not a WAV file");
  }
  WavAudio audio;
  uint16_t bits = 0;
  // Chunks follow one another, each padded to an even length.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = le32(data + at + 4);
    const size_t body = at + 8;
    // soundstretch leaves the data size open (0 or too large) when it cannot seek back.
    const size_t available = std::min<size_t>(size, bytes.size() - body);
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (available < 16) throw bad("short format chunk");
      if (le16(data + body) != 1) throw bad("not PCM");
      audio.channels = le16(data + body + 2);
      audio.sample_rate = le32(data + body + 4);
      bits = le16(data + body + 14);
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      if (bits != 16 || audio.channels == 0) throw bad("data before a 16-bit format");
      // An odd last byte is dropped: 5 bytes give 2 samples.
      audio.samples.resize(available / 2);
      for (size_t i = 0; i < audio.samples.size(); ++i) {
        // The cast restores the sign: 0x8000 becomes -32768, hence -1.0, while 32767 stays just
        // below 1.
        audio.samples[i] = static_cast<int16_t>(le16(data + body + 2 * i)) / 32768.0f;
      }
      return audio;
    }
    at = body + available + (available & 1);
  }
  throw bad("no data chunk");
}

}  // namespace tavro::audio
