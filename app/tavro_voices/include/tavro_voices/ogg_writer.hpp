#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One logical Ogg stream being paged. Packets are never split between pages
// unless they are too long for one page (65,025 bytes or more); such a
// packet fills whole pages, each after the first flagged as continuing it.
namespace tavro::voices {

std::uint32_t oggCrc(std::span<const std::uint8_t> bytes);

// The number of whole pages in a run of pages.
std::size_t oggPageCount(std::span<const std::uint8_t> pages);
// Gives a run of whole pages the sequence numbers from first on, with new
// checksums.
void renumberOggPages(std::span<std::uint8_t> pages, std::uint32_t first);

class OggWriter {
 public:
  explicit OggWriter(std::uint32_t serial, bool first = true, std::uint32_t sequence = 0)
      : serial_(serial), first_(first), sequence_(sequence) {}

  // Adds one packet; endPage closes the page after it, last closes it as
  // the stream's end. A page is closed once it holds more than 4,000 bytes.
  void packet(std::span<const std::uint8_t> bytes, std::int64_t granule, bool endPage = false, bool last = false);
  // Takes the finished pages.
  std::vector<std::uint8_t> bytes();

 private:
  void flush(bool last);

  std::uint32_t serial_;
  bool first_;
  std::uint32_t sequence_;
  std::int64_t granule_ = 0;
  bool continued_ = false;  // the open page starts with the rest of a packet
  std::vector<std::uint8_t> segments_;
  std::vector<std::uint8_t> body_;
  std::vector<std::uint8_t> output_;
};

}  // namespace tavro::voices
