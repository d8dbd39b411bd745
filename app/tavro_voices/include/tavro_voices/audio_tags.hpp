#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The metadata the audio encoders put in front of an audiobook file.
namespace tavro::voices {

struct AudioChapter {
  std::string title;
  std::int64_t start = 0;  // first sample, at the tags' sample rate
};

struct AudioTags {
  std::optional<std::string> title;
  std::optional<std::string> album;
  std::optional<std::string> artist;
  std::optional<int> track;
  std::optional<int> trackTotal;
  std::string genre = "Audiobook";
  std::vector<AudioChapter> chapters;
  int sampleRate = 24000;

  // The tag fields in their fixed order; absent values are left out, empty
  // ones kept.
  std::vector<std::pair<std::string, std::string>> fields() const;
  // "HH:MM:SS.mmm", hours at least two digits.
  static std::string clock(double seconds);
};

// The Vorbis comment block (vendor "Tavro"), without a framing bit.
std::vector<std::uint8_t> vorbisComment(const AudioTags& tags);

}  // namespace tavro::voices
