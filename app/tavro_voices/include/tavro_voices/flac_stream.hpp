#pragma once

#include "tavro_voices/audio_tags.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// FLAC files written without a library: 16-bit mono, fixed blocks of 4,096
// samples, each a CONSTANT or a FIXED-predictor subframe with Rice-coded
// residuals. Frames come out as audio arrives; the header, which holds the
// totals, is made last, and the file is the header followed by the frames.
namespace tavro::voices {

class BitWriter {
 public:
  // The low bits of value, most significant first.
  void write(std::uint64_t value, int bits);
  void writeSigned(std::int64_t value, int bits) { write(static_cast<std::uint64_t>(value), bits); }
  // Zero bits up to the next byte boundary.
  void alignByte();
  // The finished whole bytes.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::exchange(bytes_, {}); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t current_ = 0;  // bits not yet a whole byte
  int bitCount_ = 0;
};

std::uint8_t crc8(std::span<const std::uint8_t> bytes);
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

class FlacStream {
 public:
  static constexpr int blockSize = 4096;

  explicit FlacStream(int sampleRate) : sampleRate_(sampleRate) {}

  void add(std::span<const float> samples);
  std::vector<std::uint8_t> takeBody() { return std::exchange(body_, {}); }
  // Writes the last, short block (one zero sample for an empty stream) and
  // returns the frames not yet taken.
  std::vector<std::uint8_t> finish();
  // "fLaC", STREAMINFO with the totals and the Vorbis comments.
  std::vector<std::uint8_t> header(const AudioTags& tags) const;

 private:
  void emit(int count);

  int sampleRate_;
  std::array<std::int32_t, blockSize> block_{};
  int fill_ = 0;
  std::uint64_t frameNumber_ = 0;
  std::uint64_t total_ = 0;
  std::uint32_t smallestFrame_ = 0xFFFFFF;
  std::uint32_t largestFrame_ = 0;
  std::vector<std::uint8_t> body_;
};

// The Rice parameter for residuals of this mean magnitude.
int riceParameter(double meanMagnitude);

}  // namespace tavro::voices
