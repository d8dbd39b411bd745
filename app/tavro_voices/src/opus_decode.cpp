/*
 * Decodes an Ogg Opus file held in memory to mono float samples at 24 kHz. decodeOggOpus walks the
 * pages, joins lacing segments into packets and passes each audio packet to Decoder, which wraps
 * libopus. The pre-skip from the head and the last granule position then trim the result.
 * Malformed containers throw AudioFormatError, and codec failures throw CodecError.
 */
#include "byte_io.hpp"
#include "c_buffer.hpp"
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/opus_stream.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace tavro::voices {

namespace {

// Half of the 48 kHz at which Ogg Opus counts pre-skip and granule positions, hence the divisions
// by 2 when trimming.
constexpr int decodeRate = 24000;
constexpr int maxFrame = 5760;  // 120 ms at 48 kHz, the longest Opus packet
constexpr std::size_t kOpusPacketByteLimit = 65536;

using DecoderCreate = void*(int rate, int channels, int* error);
using DecodeFloat = int(void* decoder, const unsigned char* data, std::int32_t length, float* pcm, int frameSize,
                        int fec);
using DecoderDestroy = void(void* decoder);

class Decoder {
 public:
  explicit Decoder(const LibraryFolder& folder) : library_(NativeLibrary::open(folder, "opus")) {
    auto* create = library_.function<DecoderCreate>("opus_decoder_create");
    decode_ = library_.function<DecodeFloat>("opus_decode_float");
    destroy_ = library_.function<DecoderDestroy>("opus_decoder_destroy");
    CBuffer<int> error(1);
    handle_ = create(decodeRate, 1, error.data());
    if (!handle_ || error[0] != 0) {
      // A constructor that throws does not run its destructor, so the handle has to be released
      // here.
      if (handle_) destroy_(handle_);
      throw CodecError("Opus decoder would not start (" + std::to_string(error[0]) + ")");
    }
  }
  ~Decoder() { destroy_(handle_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Appends the packet's samples to out. The packet must not exceed kOpusPacketByteLimit, the size
  // of packet_; decodeOggOpus checks this while it gathers the segments. Packets have to come in
  // stream order, since the decoder keeps state between them.
  void decode(std::span<const std::uint8_t> packet, std::vector<float>& out) {
    std::copy(packet.begin(), packet.end(), packet_.data());
    const int count =
        decode_(handle_, packet_.data(), static_cast<std::int32_t>(packet.size()), pcm_.data(), maxFrame, 0);
    if (count < 0) throw CodecError("Opus decode failed (" + std::to_string(count) + ")");
    out.insert(out.end(), pcm_.data(), pcm_.data() + count);
  }

 private:
  NativeLibrary library_;
  DecodeFloat* decode_ = nullptr;
  DecoderDestroy* destroy_ = nullptr;
  void* handle_ = nullptr;
  CBuffer<float> pcm_{maxFrame};
  CBuffer<unsigned char> packet_{kOpusPacketByteLimit};
};

}  // namespace

std::vector<float> decodeOggOpus(const LibraryFolder& folder, std::span<const std::uint8_t> data) {
  Decoder decoder(folder);
  std::vector<float> output;
  std::vector<std::uint8_t> packet;
  int packetsDone = 0;
  std::int64_t preSkip = 0;
  std::optional<std::int64_t> lastGranule;
  std::size_t at = 0;
  // Fewer than 27 bytes cannot hold a page header, so such a remainder is ignored.
  while (data.size() - at >= 27) {
    if (!bytes::textAt(data, at, "OggS")) throw AudioFormatError("Not an Ogg page");
    const auto granule = static_cast<std::int64_t>(bytes::u64le(data, at + 6));
    const std::size_t segments = data[at + 26];
    if (data.size() - at - 27 < segments) throw AudioFormatError("An Ogg page runs past the end of the file");
    std::size_t position = at + 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t lacing = data[at + 27 + i];
      if (data.size() - position < lacing) throw AudioFormatError("An Ogg page runs past the end of the file");
      // The tags are passed over unread, however long they are.
      const bool isTags = packetsDone == 1;
      if (!isTags && packet.size() + lacing > kOpusPacketByteLimit)
        throw AudioFormatError("An Opus packet is too long");
      if (!isTags) {
        packet.insert(packet.end(), data.begin() + static_cast<std::ptrdiff_t>(position),
                      data.begin() + static_cast<std::ptrdiff_t>(position + lacing));
      }
      position += lacing;
      // 255 means the packet goes on in the next segment, which may lie on the next page; packet
      // therefore keeps its bytes across pages.
      if (lacing == 255) continue;
      if (packetsDone == 0) {
        if (packet.size() < 12) throw AudioFormatError("The Opus head is too short");
        // The pre-skip is a little-endian 16-bit number at bytes 10 and 11, which is why at least
        // 12 bytes are required.
        preSkip = packet[10] + 256 * packet[11];
      } else if (packetsDone > 1) {
        decoder.decode(packet, output);
      }
      ++packetsDone;
      packet.clear();
    }
    // A page on which no packet ends carries -1 and says nothing about the length.
    if (granule >= 0) lastGranule = granule;
    at = position;
  }
  const auto length = static_cast<std::int64_t>(output.size());
  const std::int64_t start = preSkip / 2;
  // Has to come before std::clamp, whose lower bound must not exceed its upper one.
  if (start > length) throw AudioFormatError("The Opus audio is shorter than its pre-skip");
  std::int64_t end = length;
  // The granule includes the pre-skip. With a pre-skip of 312 and a last granule of 48312, start
  // is 156 and end is 156 + 24000 = 24156. The clamp keeps the range inside what was decoded, and
  // without any granule all samples after start are kept.
  if (lastGranule) end = std::clamp(preSkip / 2 + (*lastGranule - preSkip) / 2, start, length);
  return {output.begin() + start, output.begin() + end};
}

}  // namespace tavro::voices
