#include "tavro_voices/mp3_stream.hpp"

#include "c_buffer.hpp"
#include "tavro_voices/audio_format_error.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavro::voices {

namespace {

constexpr std::size_t chunkSamples = 65536;
// LAME's bound on one call's output: 1.25 × the input samples plus 7,200.
constexpr int outputSize = 89120;

using Init = void*();
using SetInt = int(void* flags, int value);
using InitParams = int(void* flags);
using LameEncodeFloat = int(void* flags, const float* left, const float* right, int count, unsigned char* out,
                            int outSize);
using Flush = int(void* flags, unsigned char* out, int outSize);
using Close = int(void* flags);
using GetInt = int(void* flags);

// The samples a Layer III decoder's synthesis filter bank delays its output by.
constexpr int kDecoderDelay = 529;

}  // namespace

// LAME's state and the native buffers, released together.
struct Mp3Stream::Encoder {
  NativeLibrary library;
  LameEncodeFloat* encode;
  Flush* flush;
  Close* close;
  void* flags = nullptr;
  CBuffer<float> pcm{chunkSamples};
  CBuffer<unsigned char> out{outputSize};

  GetInt* encoderDelay;

  explicit Encoder(NativeLibrary lib)
      : library(std::move(lib)),
        encode(library.function<LameEncodeFloat>("lame_encode_buffer_ieee_float")),
        flush(library.function<Flush>("lame_encode_flush")),
        close(library.function<Close>("lame_close")),
        encoderDelay(library.function<GetInt>("lame_get_encoder_delay")) {}
  ~Encoder() {
    if (flags) close(flags);
  }
};

Mp3Stream::Mp3Stream(const LibraryFolder& folder, int sampleRate) : sampleRate_(sampleRate) {
  NativeLibrary library = NativeLibrary::open(folder, "mp3lame");
  auto* init = library.function<Init>("lame_init");
  auto* initParams = library.function<InitParams>("lame_init_params");
  const std::pair<const char*, int> settings[] = {
      {"lame_set_in_samplerate", sampleRate},
      {"lame_set_num_channels", 1},
      {"lame_set_mode", 3},
      {"lame_set_brate", 64},
      {"lame_set_quality", 2},
      {"lame_set_bWriteVbrTag", 0},
      {"lame_set_write_id3tag_automatic", 0},
  };
  std::vector<SetInt*> setters;
  for (const auto& [name, value] : settings) setters.push_back(library.function<SetInt>(name));
  encoder_ = std::make_unique<Encoder>(std::move(library));
  encoder_->flags = init();
  if (!encoder_->flags) throw CodecError("LAME would not start");
  for (std::size_t i = 0; i < setters.size(); ++i) setters[i](encoder_->flags, settings[i].second);
  if (initParams(encoder_->flags) < 0) throw CodecError("LAME would not take these settings");
  // Without an information frame no player knows to skip the encoder's
  // delay, and a decoder's synthesis adds its own: each sample is heard
  // that much later than it was given.
  delay_ = std::max(0, encoder_->encoderDelay(encoder_->flags)) + kDecoderDelay;
}

Mp3Stream::~Mp3Stream() = default;

void Mp3Stream::add(std::span<const float> samples) {
  if (!encoder_) throw CodecError("LAME failed (the stream has ended)");
  for (std::size_t at = 0; at < samples.size(); at += chunkSamples) {
    const std::size_t count = std::min(chunkSamples, samples.size() - at);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, encoder_->pcm.data());
    const int made = encoder_->encode(encoder_->flags, encoder_->pcm.data(), encoder_->pcm.data(),
                                      static_cast<int>(count), encoder_->out.data(), outputSize);
    if (made < 0) throw CodecError("LAME failed (" + std::to_string(made) + ")");
    body_.insert(body_.end(), encoder_->out.data(), encoder_->out.data() + made);
  }
  total_ += static_cast<std::int64_t>(samples.size());
}

std::vector<std::uint8_t> Mp3Stream::finish() {
  if (encoder_) {
    const int made = encoder_->flush(encoder_->flags, encoder_->out.data(), outputSize);
    if (made > 0) body_.insert(body_.end(), encoder_->out.data(), encoder_->out.data() + made);
    encoder_.reset();
  }
  return takeBody();
}

std::vector<std::uint8_t> Mp3Stream::header(const AudioTags& tags) const {
  // Chapters after the first start where their audio is heard; the first
  // still starts the file, whose first moments are the delay's silence.
  AudioTags heard = tags;
  const std::int64_t shift = std::llround(static_cast<double>(delay_) * tags.sampleRate / sampleRate_);
  for (AudioChapter& chapter : heard.chapters) {
    if (chapter.start > 0) chapter.start += shift;
  }
  return id3v2(heard, std::llround(static_cast<double>(total_ + delay_) * 1000.0 / sampleRate_));
}

}  // namespace tavro::voices
