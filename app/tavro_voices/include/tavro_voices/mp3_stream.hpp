#pragma once

#include "tavro_voices/audio_tags.hpp"
#include "tavro_voices/native_libraries.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

// Mono float audio as MP3 (64 kbit/s) through LAME, fed in pieces; the
// header is an ID3v2.4 tag with a chapter table, and the file is the tag
// followed by the MP3 frames.
namespace tavro::voices {

// Tags an ID3v2 tag cannot hold.
class AudioTagError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Mp3Stream {
 public:
  // Throws NativeLibraryError or CodecError ("LAME would not start", "LAME
  // would not take these settings").
  Mp3Stream(const LibraryFolder& folder, int sampleRate);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  void add(std::span<const float> samples);
  std::vector<std::uint8_t> takeBody() { return std::exchange(body_, {}); }
  // Flushes LAME, releases it and returns the frames not yet taken.
  std::vector<std::uint8_t> finish();
  // The ID3v2 tag; chapter starts and the end of the last one are where a
  // decoder's output has them, the encoder's and decoder's delay later than
  // in the audio added.
  std::vector<std::uint8_t> header(const AudioTags& tags) const;

 private:
  struct Encoder;

  int sampleRate_;
  std::int64_t total_ = 0;
  int delay_ = 0;  // samples
  std::unique_ptr<Encoder> encoder_;
  std::vector<std::uint8_t> body_;
};

// The whole ID3v2.4 tag. Each chapter ends where the next starts, the last
// at lengthMs, the audio's length in milliseconds. Throws AudioTagError for
// more than 255 chapters, which the table of contents cannot count.
std::vector<std::uint8_t> id3v2(const AudioTags& tags, std::int64_t lengthMs);

}  // namespace tavro::voices
