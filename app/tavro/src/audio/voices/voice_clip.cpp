/*
 * Turns the bytes of a WAV file into a mono clip at kVoiceRate with a bounded length. decodeAnyWav
 * walks the chunks, checks the format and averages the channels; resampleTo24k changes the rate;
 * loadVoiceClip runs both and cuts the result. Files that cannot be decoded throw AudioFormatError
 * with a message fit for the user.
 */
#include "tavro/audio/voices/voice_clip.hpp"

#include <tavro_voices/audio_format_error.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tavro::audio {

namespace {

// WAV numbers are little-endian: bytes 1, 2, 0, 0 read as 513. The caller must have checked that
// four bytes are there.
std::uint32_t clipU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t clipU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool clipTagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct ClipFormat {
  int tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// Scales one sample to about -1 to 1. Eight-bit WAV samples are unsigned with silence at 128, so 0
// gives -1.0; the wider integers are signed.
double clipValue(std::span<const std::uint8_t> b, std::size_t at, const ClipFormat& format) {
  switch (format.bits) {
    case 8: return (static_cast<int>(b[at]) - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(clipU16(b, at)) / 32768.0;
    case 24: {
      std::int32_t value = static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16);
      // Carries the sign of the 24-bit value into 32 bits: 0xFFFFFF becomes -1.
      if (value & 0x800000) value -= 0x1000000;
      return value / 8388608.0;
    }
    case 32:
      if (format.tag == 3) {
        float value;
        std::uint32_t raw = clipU32(b, at);
        std::memcpy(&value, &raw, 4);
        return value;
      }
      return static_cast<std::int32_t>(clipU32(b, at)) / 2147483648.0;
    // Reached for 64-bit floats alone, as decodeAnyWav lets no other depth through.
    default: {
      std::uint64_t raw = static_cast<std::uint64_t>(clipU32(b, at)) | static_cast<std::uint64_t>(clipU32(b, at + 4))
                                                                           << 32;
      double value;
      std::memcpy(&value, &raw, 8);
      return value;
    }
  }
}

}  // namespace

DecodedWav decodeAnyWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !clipTagIs(bytes, 0, "RIFF") || !clipTagIs(bytes, 8, "WAVE")) {
    throw voices::AudioFormatError("That is not a WAV file.");
  }
  std::optional<ClipFormat> format;
  std::size_t at = 12;
  std::size_t dataStart = 0;
  std::size_t dataSize = 0;
  // Stops at the data chunk, so the format must come before it. The size checks keep at within the
  // bytes, which keeps the unsigned subtractions from wrapping.
  for (;;) {
    if (bytes.size() - at < 8) throw voices::AudioFormatError("That WAV file has no sound in it.");
    const std::uint32_t size = clipU32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (clipTagIs(bytes, at, "data")) {
      dataStart = body;
      dataSize = size;
      break;
    }
    if (clipTagIs(bytes, at, "fmt ") && size >= 16 && bytes.size() >= body + 16) {
      ClipFormat read{clipU16(bytes, body), clipU16(bytes, body + 2), static_cast<int>(clipU32(bytes, body + 4)),
                      clipU16(bytes, body + 14)};
      // 0xFFFE marks the extensible layout, where the real format tag is the start of the
      // subformat field, 24 bytes into the chunk.
      if (read.tag == 0xFFFE && size >= 26 && bytes.size() >= body + 26) read.tag = clipU16(bytes, body + 24);
      format = read;
    }
    // Chunks are padded to an even length, so one of size 5 takes 6 bytes.
    const std::size_t next = static_cast<std::size_t>(size) + (size & 1);
    if (next > bytes.size() - body) throw voices::AudioFormatError("That WAV file has no sound in it.");
    at = body + next;
  }
  if (!format || format->channels == 0) throw voices::AudioFormatError("That WAV file has no format description.");
  if (format->tag != 1 && format->tag != 3) {
    throw voices::AudioFormatError("That WAV file is compressed; save it as plain PCM.");
  }
  const bool supported = format->tag == 1
                             ? (format->bits == 8 || format->bits == 16 || format->bits == 24 || format->bits == 32)
                             : (format->bits == 32 || format->bits == 64);
  if (!supported) throw voices::AudioFormatError(std::to_string(format->bits) + "-bit WAV files are not supported.");
  // A rate too large for int has turned negative by now and is refused here too.
  if (format->rate <= 0) throw voices::AudioFormatError("That WAV file has no format description.");
  const std::size_t width = static_cast<std::size_t>(format->bits / 8);
  const std::size_t frameSize = width * static_cast<std::size_t>(format->channels);
  // The stated size may run past the file, so it is cut to the bytes present, and an incomplete
  // last frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4.
  const std::size_t dataEnd = std::min(bytes.size(), dataStart + dataSize);
  const std::size_t frames = (dataEnd - dataStart) / frameSize;
  DecodedWav decoded;
  decoded.rate = format->rate;
  decoded.samples.resize(frames);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    double sum = 0;
    const std::size_t base = dataStart + frame * frameSize;
    for (int channel = 0; channel < format->channels; ++channel) {
      sum += clipValue(bytes, base + static_cast<std::size_t>(channel) * width, *format);
    }
    const double mean = sum / format->channels;
    // clamp would let a NaN from float samples through, so it is replaced by 1.
    decoded.samples[frame] = std::isnan(mean) ? 1.0f : static_cast<float>(std::clamp(mean, -1.0, 1.0));
  }
  return decoded;
}

// Interpolates linearly between neighbours. At half of kVoiceRate, 4 samples become 8: output 3
// sits at position 1.5, midway between samples 1 and 2, and output 7 at 3.5 has no right
// neighbour, so it repeats the last sample.
std::vector<float> resampleTo24k(std::vector<float> samples, int rate) {
  if (samples.size() < 2 || rate == kVoiceRate) return samples;
  const std::size_t count = samples.size();
  const auto n = static_cast<std::size_t>(std::floor(static_cast<double>(count) * kVoiceRate / rate));
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double position = static_cast<double>(rate) * static_cast<double>(i) / kVoiceRate;
    const auto k = static_cast<std::size_t>(std::floor(position));
    const double f = position - static_cast<double>(k);
    out[i] = k + 1 < count ? static_cast<float>(samples[k] * (1 - f) + samples[k + 1] * f) : samples.back();
  }
  return out;
}

voices::VoiceAudio loadVoiceClip(std::span<const std::uint8_t> bytes) {
  DecodedWav decoded = decodeAnyWav(bytes);
  std::vector<float> samples =
      decoded.rate == kVoiceRate ? std::move(decoded.samples) : resampleTo24k(std::move(decoded.samples), decoded.rate);
  // Cut after resampling, so the limit means the same duration whatever the file's own rate.
  if (samples.size() > kMaxClipSamples) samples.resize(kMaxClipSamples);
  return voices::VoiceAudio(std::move(samples), kVoiceRate);
}

}  // namespace tavro::audio
