/*
 * Encodes one channel of float samples as 16-bit FLAC as they arrive, holding at most one block of
 * them unencoded. add() fills block_, and emit() turns each full block into a frame at the end of
 * body_. finish() must follow the last samples, because it writes the short final frame; header()
 * must come after that, since only then are the frame sizes and the sample total final.
 */
#include "tavro_voices/flac_stream.hpp"

#include "byte_io.hpp"
#include "tavro_voices/pcm16.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tavro::voices {

namespace {

// FLAC's numbers in frame headers: up to 7 bits in one byte, otherwise a
// lead byte of m one bits and continuation bytes of 6 bits each.
void writeFrameNumber(BitWriter& out, std::uint64_t value) {
  // The value 0x80 no longer fits one byte and is written as C2 80.
  if (value < 0x80) {
    out.write(value, 8);
    return;
  }
  // A form of n bytes carries 5n + 1 bits: 11 in two bytes, 16 in three, 36 in seven.
  int bytes = 2;
  while (bytes < 7 && value >= (std::uint64_t{1} << (5 * bytes + 1))) ++bytes;
  // At seven bytes no value bits are left in the lead byte, which is then 0xFE.
  const int leadBits = 7 - bytes;
  const std::uint64_t leadMarker = (0xFFu << (8 - bytes)) & 0xFF;
  out.write(leadMarker | ((value >> (6 * (bytes - 1))) & ((1u << leadBits) - 1)), 8);
  for (int i = bytes - 2; i >= 0; --i) out.write(0x80 | ((value >> (6 * i)) & 0x3F), 8);
}

// The difference of the given order, for which i must be at least order. With samples 10, 13, 17,
// order 2 gives 17 - 26 + 10 = 1. The 64-bit terms leave room for the growth at higher orders.
std::int64_t residual(const std::int32_t* x, int i, int order) {
  switch (order) {
    case 0: return x[i];
    case 1: return std::int64_t{x[i]} - x[i - 1];
    case 2: return std::int64_t{x[i]} - 2LL * x[i - 1] + x[i - 2];
    case 3: return std::int64_t{x[i]} - 3LL * x[i - 1] + 3LL * x[i - 2] - x[i - 3];
    default: return std::int64_t{x[i]} - 4LL * x[i - 1] + 6LL * x[i - 2] - 4LL * x[i - 3] + x[i - 4];
  }
}

void writeSubframe(BitWriter& out, const std::int32_t* x, int n) {
  // Also catches a block of one sample, so the code below has at least two.
  if (std::all_of(x, x + n, [&](std::int32_t v) { return v == x[0]; })) {
    out.write(0, 8);  // zero bit, CONSTANT, no wasted bits
    out.writeSigned(x[0], 16);
    return;
  }
  int order = 0;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  // Picks the order with the smallest sum of absolute residuals; a tie keeps the lower order. The
  // limit of n - 1 leaves at least one residual, so count below is never zero.
  for (int p = 0; p <= std::min(4, n - 1); ++p) {
    std::int64_t sum = 0;
    for (int i = p; i < n; ++i) sum += std::llabs(residual(x, i, p));
    if (sum < best) {
      best = sum;
      order = p;
    }
  }
  out.write(0, 1);
  // The type bits 001 followed by the order mark a fixed predictor: order 2 gives 0x0A.
  out.write(0x08 | static_cast<unsigned>(order), 6);
  out.write(0, 1);
  // The first samples go out whole, since a decoder needs them to start predicting.
  for (int i = 0; i < order; ++i) out.writeSigned(x[i], 16);
  const int count = n - order;
  const int k = riceParameter(static_cast<double>(best) / count);
  // The 4-bit parameter field ends at 14, because 15 is its escape code; larger parameters need
  // the method with 5-bit fields.
  out.write(k > 14 ? 1 : 0, 2);
  out.write(0, 4);  // partition order
  out.write(static_cast<unsigned>(k), k > 14 ? 5 : 4);
  for (int i = order; i < n; ++i) {
    const std::int64_t r = residual(x, i, order);
    // Folds the sign into the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3.
    const std::uint64_t u = r >= 0 ? static_cast<std::uint64_t>(2 * r) : static_cast<std::uint64_t>(-2 * r - 1);
    // The quotient is written as that many zeros and a one, then k low bits follow. For r = -5 and
    // k = 2, u is 9, q is 2 and the bits are 001 01.
    std::uint64_t q = u >> k;
    while (q > 31) {
      out.write(0, 32);
      q -= 32;
    }
    out.write(1, static_cast<int>(q) + 1);
    if (k > 0) out.write(u & ((std::uint64_t{1} << k) - 1), k);
  }
}

}  // namespace

// Appends the lowest bits of value, highest first; bits that do not fill a byte wait in current_.
void BitWriter::write(std::uint64_t value, int bits) {
  // Bit positions of 64 and more repeat the sign bit.
  for (; bits > 64; --bits) write(value >> 63, 1);
  while (bits > 0) {
    // With at most 7 bits waiting, taking 32 keeps current_ within 39 bits.
    const int take = std::min(bits, 32);
    bits -= take;
    const std::uint64_t chunk = (value >> bits) & ((std::uint64_t{1} << take) - 1);
    current_ = (current_ << take) | chunk;
    bitCount_ += take;
    while (bitCount_ >= 8) {
      bitCount_ -= 8;
      bytes_.push_back(static_cast<std::uint8_t>(current_ >> bitCount_));
    }
    current_ &= (std::uint64_t{1} << bitCount_) - 1;
  }
}

void BitWriter::alignByte() {
  if (bitCount_ > 0) write(0, 8 - bitCount_);
}

std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
  unsigned crc = 0;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80) ? ((crc << 1) ^ 0x07) & 0xFF : (crc << 1) & 0xFF;
  }
  return static_cast<std::uint8_t>(crc);
}

// The table is built on the first call and holds the effect of each possible top byte, so the loop
// takes one step per byte instead of eight.
std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  static const auto table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned crc = i << 8;
      for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x8005) & 0xFFFF : (crc << 1) & 0xFFFF;
      t[i] = static_cast<std::uint16_t>(crc);
    }
    return t;
  }();
  unsigned crc = 0;
  for (std::uint8_t byte : bytes) crc = ((crc << 8) ^ table[((crc >> 8) ^ byte) & 0xFF]) & 0xFFFF;
  return static_cast<std::uint16_t>(crc);
}

// The smallest j for which 2^(j+1) exceeds the mean: a mean of 10 gives 3, as 8 is too small and
// 16 is enough. It stops at 30 because 31 is the escape code of the 5-bit field.
int riceParameter(double meanMagnitude) {
  for (int j = 0; j < 30; ++j) {
    if (static_cast<double>(std::uint64_t{1} << (j + 1)) > meanMagnitude) return j;
  }
  return 30;
}

void FlacStream::add(std::span<const float> samples) {
  for (float sample : samples) {
    block_[static_cast<std::size_t>(fill_++)] = toPcm16(sample);
    // emit() sets fill_ back to 0, which keeps the index above within the block.
    if (fill_ == blockSize) emit(blockSize);
  }
  total_ += samples.size();
}

void FlacStream::emit(int count) {
  BitWriter frame;
  frame.write(0x3FFE, 14);
  frame.write(0, 2);  // reserved, fixed block size
  frame.write(7, 4);  // block size - 1 follows in 16 bits
  frame.write(0, 4);  // sample rate from STREAMINFO
  frame.write(0, 4);  // one channel
  frame.write(4, 3);  // 16 bits per sample
  frame.write(0, 1);
  writeFrameNumber(frame, frameNumber_);
  frame.write(static_cast<unsigned>(count - 1), 16);
  // The header fields add up to whole bytes here, so bytes() holds all of them for the checksum.
  frame.write(crc8(frame.bytes()), 8);
  writeSubframe(frame, block_.data(), count);
  // The closing checksum covers the padding too, so alignment has to come first.
  frame.alignByte();
  frame.write(crc16(frame.bytes()), 16);
  const auto bytes = frame.take();
  ++frameNumber_;
  smallestFrame_ = std::min(smallestFrame_, static_cast<std::uint32_t>(bytes.size()));
  largestFrame_ = std::max(largestFrame_, static_cast<std::uint32_t>(bytes.size()));
  body_.insert(body_.end(), bytes.begin(), bytes.end());
  fill_ = 0;
}

std::vector<std::uint8_t> FlacStream::finish() {
  // A stream without samples still gets a frame of one sample, so the body is never empty.
  if (fill_ > 0 || frameNumber_ == 0) emit(std::max(fill_, 1));
  return takeBody();
}

// The packed fields take 144 bits, or 18 bytes; with the 16 checksum bytes they make the 34 stated
// in the block header.
std::vector<std::uint8_t> FlacStream::header(const AudioTags& tags) const {
  BitWriter info;
  info.write(blockSize, 16);
  info.write(blockSize, 16);
  info.write(smallestFrame_, 24);
  info.write(largestFrame_, 24);
  info.write(static_cast<unsigned>(sampleRate_), 20);
  info.write(0, 3);
  info.write(15, 5);
  info.write(total_, 36);
  std::vector<std::uint8_t> out{'f', 'L', 'a', 'C', 0};
  bytes::putU24be(out, 34);
  out.insert(out.end(), info.bytes().begin(), info.bytes().end());
  out.resize(out.size() + 16, 0);  // MD5 not computed
  const auto comments = vorbisComment(tags);
  // Block type 4, the comments, with the top bit set to mark the last metadata block.
  bytes::putU8(out, 0x84);
  bytes::putU24be(out, static_cast<std::uint32_t>(comments.size()));
  out.insert(out.end(), comments.begin(), comments.end());
  return out;
}

}  // namespace tavro::voices
