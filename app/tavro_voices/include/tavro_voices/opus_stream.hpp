#pragma once

#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/audio_tags.hpp"
#include "tavro_voices/native_libraries.hpp"
#include "tavro_voices/ogg_writer.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Mono float audio as an Ogg Opus file through libopus, fed in pieces. The
// body pages come out while audio arrives; the two header pages (OpusHead,
// OpusTags) are made last, and the file is the header followed by the body.
namespace tavro::voices {

class OpusStream {
 public:
  // Throws NativeLibraryError or CodecError ("Opus would not start (…)").
  OpusStream(const LibraryFolder& folder, int sampleRate);
  ~OpusStream();
  OpusStream(const OpusStream&) = delete;
  OpusStream& operator=(const OpusStream&) = delete;

  void add(std::span<const float> samples);
  std::vector<std::uint8_t> takeBody();
  // Pads with the encoder's look-ahead, encodes the last packet (marked as
  // the end, its granule trimming the padding), releases the encoder and
  // returns the remaining body pages.
  std::vector<std::uint8_t> finish();
  // Page 0 (OpusHead) and page 1 (OpusTags); may follow finish. The body
  // pages are numbered from 2 on; a tag too long for one page (thousands of
  // chapters) takes more, and the body is then renumbered with
  // renumberOggPages to follow the header's oggPageCount.
  std::vector<std::uint8_t> header(const AudioTags& tags) const;

 private:
  struct Encoder;
  void emit(bool last);

  int sampleRate_;
  std::uint32_t serial_;
  int lookahead_ = 0;
  int frame_;
  int scale_;
  std::unique_ptr<Encoder> encoder_;
  std::vector<float> pending_;
  int fill_ = 0;
  std::int64_t packets_ = 0;
  std::int64_t total_ = 0;
  std::optional<OggWriter> ogg_;
};

// A whole Ogg Opus file for one piece of audio, tagged only with the genre.
std::vector<std::uint8_t> encodeOggOpus(const LibraryFolder& folder, std::span<const float> samples, int sampleRate);

// The samples at 24 kHz of an Ogg Opus file, the encoder's look-ahead and
// end padding trimmed. Throws AudioFormatError for bytes that are not such
// a file and CodecError when libopus fails.
std::vector<float> decodeOggOpus(const LibraryFolder& folder, std::span<const std::uint8_t> bytes);

// The OpusHead packet.
std::vector<std::uint8_t> opusHead(int sampleRate, int preSkip);

}  // namespace tavro::voices
