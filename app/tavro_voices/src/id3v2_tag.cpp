/*
 * Builds an ID3v2.4 tag from the audio tags: text frames, then a table of contents and one frame
 * per chapter. id3v2() gathers the frames in a list of their own, because the header in front of
 * them states their total size. Sizes beyond 28 bits and more than 255 chapters throw
 * AudioTagError.
 */
#include "byte_io.hpp"
#include "tavro_voices/mp3_stream.hpp"

#include <cmath>
#include <string>

namespace tavro::voices {

namespace {

// Stores 7 bits per byte, so the top bit stays clear and a size cannot look like an MPEG sync
// pattern. 300 is 2 * 128 + 44 and becomes 00 00 02 2C.
void putSynchsafe(std::vector<std::uint8_t>& out, std::size_t n) {
  if (n >= (std::size_t{1} << 28)) throw AudioTagError("The audio tags are too large for an MP3 file.");
  for (int shift = 21; shift >= 0; shift -= 7) bytes::putU8(out, (n >> shift) & 0x7F);
}

void putFrame(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& data) {
  bytes::putText(out, id);
  putSynchsafe(out, data.size());
  bytes::putU16be(out, 0);
  out.insert(out.end(), data.begin(), data.end());
}

void putTextFrame(std::vector<std::uint8_t>& out, std::string_view id, const std::string& text) {
  std::vector<std::uint8_t> data{3};  // UTF-8
  bytes::putText(data, text);
  putFrame(out, id, data);
}

// Latin-1 text with its terminating 0; the identifiers here are ASCII.
void putTerminated(std::vector<std::uint8_t>& out, const std::string& text) {
  bytes::putText(out, text);
  bytes::putU8(out, 0);
}

// Rounds to the nearest millisecond: sample 100 at 24000 Hz is 4.17 ms and gives 4.
std::uint32_t milliseconds(std::int64_t sample, int sampleRate) {
  return static_cast<std::uint32_t>(std::llround(static_cast<double>(sample) * 1000.0 / sampleRate));
}

}  // namespace

std::vector<std::uint8_t> id3v2(const AudioTags& tags, std::int64_t lengthMs) {
  // The table of contents stores its entry count in one byte.
  if (tags.chapters.size() > 255) {
    throw AudioTagError("An MP3 file can hold at most 255 chapters; this book has " +
                        std::to_string(tags.chapters.size()) + ".");
  }
  std::vector<std::uint8_t> frames;
  if (tags.title && !tags.title->empty()) putTextFrame(frames, "TIT2", *tags.title);
  if (tags.album && !tags.album->empty()) putTextFrame(frames, "TALB", *tags.album);
  if (tags.artist && !tags.artist->empty()) {
    putTextFrame(frames, "TPE1", *tags.artist);
    putTextFrame(frames, "TPE2", *tags.artist);
  }
  if (tags.track) {
    // Gives "3/12", or just "3" when the total is not known.
    putTextFrame(frames, "TRCK",
                 std::to_string(*tags.track) + (tags.trackTotal ? "/" + std::to_string(*tags.trackTotal) : ""));
  }
  putTextFrame(frames, "TCON", tags.genre);
  if (!tags.chapters.empty()) {
    std::vector<std::uint8_t> toc;
    putTerminated(toc, "toc");
    bytes::putU8(toc, 0x03);  // top level, ordered
    bytes::putU8(toc, static_cast<unsigned>(tags.chapters.size()));
    // These names must equal those the chapter frames start with below, as they link the table to
    // its chapters.
    for (std::size_t i = 0; i < tags.chapters.size(); ++i) putTerminated(toc, "ch" + std::to_string(i));
    putFrame(frames, "CTOC", toc);
  }
  for (std::size_t i = 0; i < tags.chapters.size(); ++i) {
    std::vector<std::uint8_t> chapter;
    putTerminated(chapter, "ch" + std::to_string(i));
    const std::uint32_t start = milliseconds(tags.chapters[i].start, tags.sampleRate);
    // A chapter ends where the next one starts. The last ends at lengthMs, but never before its
    // own start.
    const std::uint32_t end = i + 1 < tags.chapters.size()
                                  ? milliseconds(tags.chapters[i + 1].start, tags.sampleRate)
                                  : static_cast<std::uint32_t>(std::max<std::int64_t>(lengthMs, start));
    bytes::putU32be(chapter, start);
    bytes::putU32be(chapter, end);
    // All ones in both byte offsets tells players to go by the times.
    bytes::putU32be(chapter, 0xFFFFFFFF);
    bytes::putU32be(chapter, 0xFFFFFFFF);
    // The title frame is nested inside the chapter's data and counts toward its size.
    putTextFrame(chapter, "TIT2", tags.chapters[i].title);
    putFrame(frames, "CHAP", chapter);
  }
  std::vector<std::uint8_t> tag{'I', 'D', '3', 4, 0, 0};
  // The size leaves out the 10 header bytes.
  putSynchsafe(tag, frames.size());
  tag.insert(tag.end(), frames.begin(), frames.end());
  return tag;
}

}  // namespace tavro::voices
