#include "tavro_voices/wav_file.hpp"

#include "byte_io.hpp"
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/pcm16.hpp"

namespace tavro::voices {

std::vector<std::uint8_t> encodeWav16(std::span<const float> samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  bytes::putText(out, "RIFF");
  bytes::putU32le(out, dataBytes + 36);
  bytes::putText(out, "WAVEfmt ");
  bytes::putU32le(out, 16);
  bytes::putU16le(out, 1);
  bytes::putU16le(out, 1);
  bytes::putU32le(out, static_cast<std::uint32_t>(rate));
  bytes::putU32le(out, static_cast<std::uint32_t>(rate) * 2);
  bytes::putU16le(out, 2);
  bytes::putU16le(out, 16);
  bytes::putText(out, "data");
  bytes::putU32le(out, dataBytes);
  for (float sample : samples) bytes::putU16le(out, static_cast<std::uint16_t>(toPcm16(sample)));
  return out;
}

WavAudio decodeWav16(std::span<const std::uint8_t> data) {
  if (data.size() < 12 || !bytes::textAt(data, 0, "RIFF") || !bytes::textAt(data, 8, "WAVE")) {
    throw AudioFormatError("not a WAV file");
  }
  bool haveFormat = false;
  unsigned channels = 0;
  unsigned bits = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  while (data.size() - at >= 8) {
    const std::uint32_t size = bytes::u32le(data, at + 4);
    const std::size_t body = at + 8;
    if (bytes::textAt(data, at, "fmt ")) {
      if (size < 16 || data.size() - body < 16) throw AudioFormatError("WAV format chunk is cut short");
      if (bytes::u16le(data, body) != 1) throw AudioFormatError("WAV is not PCM");
      channels = bytes::u16le(data, body + 2);
      rate = bytes::u32le(data, body + 4);
      bits = bytes::u16le(data, body + 14);
      haveFormat = true;
    } else if (bytes::textAt(data, at, "data")) {
      if (!haveFormat || bits != 16) throw AudioFormatError("WAV must be 16-bit PCM");
      if (channels == 0) throw AudioFormatError("WAV has no channels");
      if (rate == 0 || rate > 0x7FFFFFFF) throw AudioFormatError("WAV has no valid sample rate");
      if (size > data.size() - body) throw AudioFormatError("WAV data runs past the end of the file");
      const std::size_t frames = size / (2 * channels);
      WavAudio audio{std::vector<float>(frames), static_cast<int>(rate)};
      for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int32_t sum = 0;
        for (unsigned channel = 0; channel < channels; ++channel) {
          sum += static_cast<std::int16_t>(bytes::u16le(data, body + 2 * (frame * channels + channel)));
        }
        audio.samples[frame] = static_cast<float>(static_cast<double>(sum) / channels / 32768.0);
      }
      return audio;
    }
    const std::size_t next = static_cast<std::size_t>(size) + (size & 1);
    if (next > data.size() - body) break;
    at = body + next;
  }
  throw AudioFormatError("WAV has no data");
}

}  // namespace tavro::voices
