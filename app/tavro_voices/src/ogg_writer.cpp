/*
 * Packs packets into Ogg pages and offers helpers that count and renumber finished pages.
 * OggWriter collects lacing values and payload until a page is due, then flush adds the header and
 * checksum and appends the page to the output, which bytes hands over. Sequence number and serial
 * carry on from page to page.
 */
#include "tavro_voices/ogg_writer.hpp"

#include "byte_io.hpp"

#include <array>
#include <utility>

namespace tavro::voices {

// Ogg's checksum works from the high bit down, starts at 0 and has no final inversion, so the
// common reflected CRC-32 gives other values. The table is built once, on the first call.
std::uint32_t oggCrc(std::span<const std::uint8_t> bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::uint8_t byte : bytes) crc = table[((crc >> 24) ^ byte) & 0xFF] ^ (crc << 8);
  return crc;
}

namespace {

// Calls visit with the offset and size of each whole page.
template <typename Visit>
void forEachPage(std::span<const std::uint8_t> pages, Visit visit) {
  std::size_t at = 0;
  while (pages.size() - at >= 27) {
    const std::size_t count = pages[at + 26];
    // A page is 27 fixed bytes, count lacing bytes and the sum of those as payload. A cut-off page
    // at the end is not visited.
    if (pages.size() - at - 27 < count) return;
    std::size_t size = 27 + count;
    for (std::size_t i = 0; i < count; ++i) size += pages[at + 27 + i];
    if (size > pages.size() - at) return;
    visit(at, size);
    at += size;
  }
}

}  // namespace

std::size_t oggPageCount(std::span<const std::uint8_t> pages) {
  std::size_t count = 0;
  forEachPage(pages, [&](std::size_t, std::size_t) { ++count; });
  return count;
}

void renumberOggPages(std::span<std::uint8_t> pages, std::uint32_t first) {
  forEachPage(pages, [&](std::size_t at, std::size_t size) {
    const std::uint32_t sequence = first++;
    for (int i = 0; i < 4; ++i) {
      pages[at + 18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sequence >> (8 * i));
      // The checksum is computed with its own field at zero, so the old one must be cleared first.
      pages[at + 22 + static_cast<std::size_t>(i)] = 0;
    }
    const std::uint32_t crc = oggCrc(pages.subspan(at, size));
    for (int i = 0; i < 4; ++i)
      pages[at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  });
}

void OggWriter::packet(std::span<const std::uint8_t> bytes, std::int64_t granule, bool endPage, bool last) {
  // A lacing value below 255 ends a packet: 600 bytes give 255, 255, 90, and 510 bytes give 255,
  // 255, 0, so both take three.
  const std::size_t lacing = bytes.size() / 255 + 1;
  // A page has room for 255 lacing values. When the packet would not fit, the packets collected so
  // far go out first, which also leaves segments_ empty for the loop below.
  if (segments_.size() + lacing > 255) flush(false);
  std::size_t at = 0;
  // A packet longer than a page takes whole pages of 255 full segments; no
  // packet ends on them, so they carry the granule -1.
  while (bytes.size() - at >= 255 * 255) {
    segments_.assign(255, 255);
    body_.insert(body_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 255 * 255));
    at += 255 * 255;
    granule_ = -1;
    flush(false);
    // Set after flush, which resets it, so that the next page is marked as continuing this packet.
    continued_ = true;
  }
  const std::size_t rest = bytes.size() - at;
  segments_.insert(segments_.end(), rest / 255, 255);
  segments_.push_back(static_cast<std::uint8_t>(rest % 255));
  body_.insert(body_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  granule_ = granule;
  if (endPage || last || body_.size() > 4000) flush(last);
}

void OggWriter::flush(bool last) {
  // Without collected segments there is nothing to write, unless the stream must end: then an
  // empty page carries the end flag.
  if (segments_.empty() && !last) return;
  std::vector<std::uint8_t> page;
  page.reserve(27 + segments_.size() + body_.size());
  bytes::putText(page, "OggS");
  bytes::putU8(page, 0);
  bytes::putU8(page, (continued_ ? 0x01 : 0) | (first_ ? 0x02 : 0) | (last ? 0x04 : 0));
  bytes::putU64le(page, static_cast<std::uint64_t>(granule_));
  bytes::putU32le(page, serial_);
  bytes::putU32le(page, sequence_++);
  // Holds the place of the checksum at offset 22, filled in once the whole page is known.
  bytes::putU32le(page, 0);
  bytes::putU8(page, static_cast<unsigned>(segments_.size()));
  page.insert(page.end(), segments_.begin(), segments_.end());
  page.insert(page.end(), body_.begin(), body_.end());
  const std::uint32_t crc = oggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  output_.insert(output_.end(), page.begin(), page.end());
  segments_.clear();
  body_.clear();
  first_ = false;
  continued_ = false;
}

// Leaves the output empty, so each call returns the pages finished since the call before. Segments
// still waiting for a page are not included.
std::vector<std::uint8_t> OggWriter::bytes() { return std::exchange(output_, {}); }

}  // namespace tavro::voices
