#include "tavro_voices/audio_tags.hpp"

#include "byte_io.hpp"

#include <cmath>
#include <cstdio>

namespace tavro::voices {

namespace {

std::string padded(std::int64_t value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AudioTags::fields() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (title) out.emplace_back("TITLE", *title);
  if (album) out.emplace_back("ALBUM", *album);
  if (artist) {
    out.emplace_back("ARTIST", *artist);
    out.emplace_back("ALBUMARTIST", *artist);
  }
  if (track) out.emplace_back("TRACKNUMBER", std::to_string(*track));
  if (trackTotal) out.emplace_back("TRACKTOTAL", std::to_string(*trackTotal));
  out.emplace_back("GENRE", genre);
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const std::string key = "CHAPTER" + padded(static_cast<std::int64_t>(i + 1), 3);
    out.emplace_back(key, clock(static_cast<double>(chapters[i].start) / sampleRate));
    out.emplace_back(key + "NAME", chapters[i].title);
  }
  return out;
}

std::string AudioTags::clock(double seconds) {
  const auto ms = static_cast<std::int64_t>(std::round(seconds * 1000));
  return padded(ms / 3'600'000, 2) + ":" + padded((ms / 60'000) % 60, 2) + ":" + padded((ms / 1000) % 60, 2) + "." +
         padded(ms % 1000, 3);
}

std::vector<std::uint8_t> vorbisComment(const AudioTags& tags) {
  std::vector<std::uint8_t> out;
  const std::string vendor = "Tavro";
  bytes::putU32le(out, static_cast<std::uint32_t>(vendor.size()));
  bytes::putText(out, vendor);
  const auto fields = tags.fields();
  bytes::putU32le(out, static_cast<std::uint32_t>(fields.size()));
  for (const auto& [key, value] : fields) {
    const std::string entry = key + "=" + value;
    bytes::putU32le(out, static_cast<std::uint32_t>(entry.size()));
    bytes::putText(out, entry);
  }
  return out;
}

}  // namespace tavro::voices
