/*
 * Encodes mono float samples to Ogg Opus as they arrive. add fills frames of 20 ms, emit encodes
 * each full frame and hands the packet to an OggWriter, and takeBody returns the pages finished so
 * far. finish pushes out the encoder's delayed tail and ends the stream. header builds the opening
 * pages apart from the body but with the same serial, and the two are joined with the header in
 * front.
 */
#include "tavro_voices/opus_stream.hpp"

#include "byte_io.hpp"
#include "c_buffer.hpp"

#include <algorithm>
#include <random>
#include <string>

namespace tavro::voices {

namespace {

constexpr int applicationAudio = 2049;
constexpr int setBitrate = 4002;
constexpr int getLookahead = 4027;
constexpr int kOpusPacketCapacity = 4000;

using EncoderCreate = void*(int rate, int channels, int application, int* error);
using EncoderCtl = int(void* encoder, int request, ...);
using OpusEncodeFloat = int(void* encoder, const float* pcm, int frameSize, unsigned char* data, std::int32_t capacity);
using EncoderDestroy = void(void* encoder);

// Clears the top bit, so the serial also fits a signed 32-bit integer.
std::uint32_t randomSerial() {
  std::random_device device;
  return device() & 0x7FFFFFFFu;
}

}  // namespace

// The libopus encoder and its native buffers, released together.
struct OpusStream::Encoder {
  NativeLibrary library;
  OpusEncodeFloat* encode;
  EncoderDestroy* destroy;
  void* handle = nullptr;
  CBuffer<float> pcm;
  CBuffer<unsigned char> packet;

  Encoder(NativeLibrary lib, int frame)
      : library(std::move(lib)),
        encode(library.function<OpusEncodeFloat>("opus_encode_float")),
        destroy(library.function<EncoderDestroy>("opus_encoder_destroy")),
        pcm(static_cast<std::size_t>(frame)),
        packet(kOpusPacketCapacity) {}
  ~Encoder() {
    if (handle) destroy(handle);
  }
};

// At 24000 Hz a frame is 480 samples and scale_ is 2, the factor that turns sample counts into Ogg
// Opus's 48 kHz units. The whole-number division is exact for the rates libopus encodes: 8, 12,
// 16, 24 and 48 kHz.
OpusStream::OpusStream(const LibraryFolder& folder, int sampleRate)
    : sampleRate_(sampleRate), serial_(randomSerial()), frame_(sampleRate / 50), scale_(48000 / sampleRate) {
  NativeLibrary library = NativeLibrary::open(folder, "opus");
  auto* create = library.function<EncoderCreate>("opus_encoder_create");
  auto* ctl = library.function<EncoderCtl>("opus_encoder_ctl");
  encoder_ = std::make_unique<Encoder>(std::move(library), frame_);
  CBuffer<int> error(1);
  encoder_->handle = create(sampleRate, 1, applicationAudio, error.data());
  // encoder_ already owns the handle, so throwing here still releases it.
  if (!encoder_->handle || error[0] != 0) {
    throw CodecError("Opus would not start (" + std::to_string(error[0]) + ")");
  }
  ctl(encoder_->handle, setBitrate, 32000);
  CBuffer<int> lookahead(1);
  ctl(encoder_->handle, getLookahead, lookahead.data());
  // The encoder's delay in samples at sampleRate. finish pads by it, and header announces it as
  // the pre-skip.
  lookahead_ = lookahead[0];
  pending_.assign(static_cast<std::size_t>(frame_), 0.0f);
}

OpusStream::~OpusStream() = default;

void OpusStream::add(std::span<const float> samples) {
  for (float sample : samples) {
    pending_[static_cast<std::size_t>(fill_++)] = sample;
    if (fill_ == frame_) emit(false);
  }
  // The granule of the last packet depends on this count of real samples, without padding.
  total_ += static_cast<std::int64_t>(samples.size());
}

void OpusStream::emit(bool last) {
  // finish drops the encoder, so no further frame can be encoded after it.
  if (!encoder_) throw CodecError("Opus failed (the stream has ended)");
  std::copy(pending_.begin(), pending_.end(), encoder_->pcm.data());
  const int length =
      encoder_->encode(encoder_->handle, encoder_->pcm.data(), frame_, encoder_->packet.data(), kOpusPacketCapacity);
  if (length < 0) throw CodecError("Opus failed (" + std::to_string(length) + ")");
  ++packets_;
  // Ordinary packets count whole frames: at 24000 Hz the third ends at 3 * 480 * 2 = 2880. The
  // last one counts just the real samples and the delay, so a decoder cuts the padding: 1000
  // samples with a lookahead of 156 give 2312.
  const std::int64_t granule = last ? (lookahead_ + total_) * scale_ : packets_ * frame_ * scale_;
  // The body numbers its pages from 2, after the two packets that header puts on pages of their
  // own. Tags too long for one page take more numbers than that.
  if (!ogg_) ogg_.emplace(serial_, false, 2);
  ogg_->packet(std::span(encoder_->packet.data(), static_cast<std::size_t>(length)), granule, false, last);
  fill_ = 0;
  // Zeroing the frame lets finish pad with silence by moving fill_ alone.
  std::fill(pending_.begin(), pending_.end(), 0.0f);
}

std::vector<std::uint8_t> OpusStream::takeBody() { return ogg_ ? ogg_->bytes() : std::vector<std::uint8_t>{}; }

std::vector<std::uint8_t> OpusStream::finish() {
  int padding = lookahead_;
  // Adds lookahead_ samples of silence, so the last real samples leave the encoder. With frames of
  // 480, 400 samples waiting and a lookahead of 156, 80 complete a frame that is emitted and 76 go
  // into the next. A frame that is filled just as the padding runs out is left for emit(true),
  // since the final packet must carry the end flag.
  while (padding >= 1) {
    const int take = std::min(frame_ - fill_, padding);
    fill_ += take;
    padding -= take;
    if (fill_ == frame_ && padding >= 1) emit(false);
  }
  fill_ = frame_;
  emit(true);
  encoder_.reset();
  return takeBody();
}

// Builds the 19-byte identification packet: version 1, one channel, no gain and mapping family 0.
// preSkip is in 48 kHz units whatever the sampleRate.
std::vector<std::uint8_t> opusHead(int sampleRate, int preSkip) {
  std::vector<std::uint8_t> head;
  bytes::putText(head, "OpusHead");
  bytes::putU8(head, 1);
  bytes::putU8(head, 1);
  bytes::putU16le(head, static_cast<unsigned>(preSkip));
  bytes::putU32le(head, static_cast<std::uint32_t>(sampleRate));
  bytes::putU16le(head, 0);
  bytes::putU8(head, 0);
  return head;
}

std::vector<std::uint8_t> OpusStream::header(const AudioTags& tags) const {
  OggWriter writer(serial_);
  // Head and tags each end their page, so audio starts on a fresh one. Nothing here depends on the
  // samples, so header can be called before or after the audio is encoded.
  writer.packet(opusHead(sampleRate_, lookahead_ * scale_), 0, true);
  std::vector<std::uint8_t> opusTags;
  bytes::putText(opusTags, "OpusTags");
  const auto comments = vorbisComment(tags);
  opusTags.insert(opusTags.end(), comments.begin(), comments.end());
  writer.packet(opusTags, 0, true);
  return writer.bytes();
}

std::vector<std::uint8_t> encodeOggOpus(const LibraryFolder& folder, std::span<const float> samples, int sampleRate) {
  OpusStream stream(folder, sampleRate);
  stream.add(samples);
  // Taken before finish, which returns just the pages completed since then.
  std::vector<std::uint8_t> body = stream.takeBody();
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  std::vector<std::uint8_t> file = stream.header(AudioTags{});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace tavro::voices
