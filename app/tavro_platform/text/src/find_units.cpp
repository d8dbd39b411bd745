#include "tavro_text/find_units.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavro::text {
namespace {

// Eight UTF-16 units as one vector (GCC and Clang); comparing two gives
// all ones in each lane that is equal.
using Units8 = std::uint16_t __attribute__((vector_size(16)));

// Up to this many units are compared with each step at once; more are
// looked for one unit at a time. A step that holds one tells which lane.
constexpr std::size_t unitsCompared = 4;

// The first lane that is all ones, or 8 when none is.
std::size_t firstLane(const Units8& lanes) {
#if defined(__SSE2__)
  // Two mask bits a lane, one instruction.
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
  return mask == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(mask)) / 2;
#else
  for (std::size_t lane = 0; lane < 8; ++lane) {
    if (lanes[lane] != 0) return lane;
  }
  return 8;
#endif
}

Units8 unitsAt(std::u16string_view text, std::size_t at) {
  Units8 units;
  std::memcpy(&units, text.data() + at, sizeof units);
  return units;
}

// Lanes equal to one of the first Count wanted units.
template <std::size_t Count>
Units8 equalLanes(const Units8& step, const Units8 (&wanted)[unitsCompared]) {
  Units8 equal = step == wanted[0];
  for (std::size_t k = 1; k < Count; ++k) equal |= step == wanted[k];
  return equal;
}

// The first wanted unit at or after at, in steps of sixteen and then of
// eight units. Fewer than eight units at the end are left to look at one
// by one: then found is false and the offset returned is where they start.
template <std::size_t Count>
std::size_t findInSteps(std::u16string_view text, std::size_t at, const Units8 (&wanted)[unitsCompared], bool& found) {
  found = true;
  for (; at + 16 <= text.size(); at += 16) {
    const Units8 low = equalLanes<Count>(unitsAt(text, at), wanted);
    const Units8 high = equalLanes<Count>(unitsAt(text, at + 8), wanted);
    if (firstLane(low | high) < 8) {
      const std::size_t inLow = firstLane(low);
      return inLow < 8 ? at + inLow : at + 8 + firstLane(high);
    }
  }
  for (; at + 8 <= text.size(); at += 8) {
    if (const std::size_t lane = firstLane(equalLanes<Count>(unitsAt(text, at), wanted)); lane < 8) return at + lane;
  }
  found = false;
  return at;
}

// Sixteen bytes as one vector, and the same for bytes looked for.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t bytesCompared = 8;

// One bit for each lane that is all ones.
unsigned laneBits(const Bytes16& lanes) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
  unsigned bits = 0;
  for (unsigned lane = 0; lane < 16; ++lane) bits |= lanes[lane] != 0 ? 1u << lane : 0u;
  return bits;
#endif
}

// Lanes equal to one of the first Count wanted bytes, and with NonAscii
// also lanes of bytes above 0x7f.
template <std::size_t Count, bool NonAscii>
unsigned equalByteBits(std::string_view text, std::size_t at, const Bytes16 (&wanted)[bytesCompared]) {
  Bytes16 step;
  std::memcpy(&step, text.data() + at, sizeof step);
  auto equal = step == wanted[0];
  for (std::size_t k = 1; k < Count; ++k) equal |= step == wanted[k];
  if constexpr (NonAscii) equal |= step > 0x7f;
  return laneBits(reinterpret_cast<const Bytes16&>(equal));
}

// As findInSteps, for bytes: steps of thirty-two and then sixteen; fewer
// than sixteen at the end are left to look at one by one.
template <std::size_t Count, bool NonAscii>
std::size_t findBytesInSteps(std::string_view text, std::size_t at, const Bytes16 (&wanted)[bytesCompared],
                             bool& found) {
  found = true;
  for (; at + 32 <= text.size(); at += 32) {
    const unsigned bits =
        equalByteBits<Count, NonAscii>(text, at, wanted) | equalByteBits<Count, NonAscii>(text, at + 16, wanted) << 16;
    if (bits != 0) return at + static_cast<std::size_t>(std::countr_zero(bits));
  }
  for (; at + 16 <= text.size(); at += 16) {
    if (const unsigned bits = equalByteBits<Count, NonAscii>(text, at, wanted); bits != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(bits));
    }
  }
  found = false;
  return at;
}

template <bool NonAscii>
std::size_t findBytes(std::string_view text, std::size_t from, std::string_view bytes) {
  std::size_t at = from;
  if (at >= text.size() || (bytes.empty() && !NonAscii)) return text.size();
  if (!bytes.empty() && bytes.size() <= bytesCompared) {
    Bytes16 wanted[bytesCompared];
    for (std::size_t k = 0; k < bytes.size(); ++k) wanted[k] = Bytes16{} + static_cast<std::uint8_t>(bytes[k]);
    bool found = false;
    switch (bytes.size()) {
      case 1: at = findBytesInSteps<1, NonAscii>(text, at, wanted, found); break;
      case 2: at = findBytesInSteps<2, NonAscii>(text, at, wanted, found); break;
      case 3: at = findBytesInSteps<3, NonAscii>(text, at, wanted, found); break;
      case 4: at = findBytesInSteps<4, NonAscii>(text, at, wanted, found); break;
      case 5: at = findBytesInSteps<5, NonAscii>(text, at, wanted, found); break;
      case 6: at = findBytesInSteps<6, NonAscii>(text, at, wanted, found); break;
      case 7: at = findBytesInSteps<7, NonAscii>(text, at, wanted, found); break;
      default: at = findBytesInSteps<8, NonAscii>(text, at, wanted, found); break;
    }
    if (found) return at;
  }
  for (; at < text.size(); ++at) {
    if ((NonAscii && static_cast<unsigned char>(text[at]) > 0x7f) || bytes.find(text[at]) != std::string_view::npos) {
      return at;
    }
  }
  return text.size();
}

}  // namespace

std::size_t findAsciiByte(std::string_view text, std::size_t from, std::string_view bytes) {
  return findBytes<false>(text, from, bytes);
}

std::size_t findAsciiByteOrNonAscii(std::string_view text, std::size_t from, std::string_view bytes) {
  return findBytes<true>(text, from, bytes);
}

std::size_t findAsciiUnit(std::u16string_view text, std::size_t from, std::string_view units) {
  std::size_t at = from;
  if (at >= text.size() || units.empty()) return text.size();
  if (units.size() <= unitsCompared) {
    Units8 wanted[unitsCompared];
    for (std::size_t k = 0; k < units.size(); ++k) wanted[k] = Units8{} + static_cast<unsigned char>(units[k]);
    bool found = false;
    switch (units.size()) {
      case 1: at = findInSteps<1>(text, at, wanted, found); break;
      case 2: at = findInSteps<2>(text, at, wanted, found); break;
      case 3: at = findInSteps<3>(text, at, wanted, found); break;
      default: at = findInSteps<4>(text, at, wanted, found); break;
    }
    if (found) return at;
  }
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c >= 0x80) continue;
    for (const char unit : units) {
      if (c == static_cast<unsigned char>(unit)) return at;
    }
  }
  return text.size();
}

}  // namespace tavro::text
