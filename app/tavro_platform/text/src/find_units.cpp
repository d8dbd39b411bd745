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
std::size_t findInSteps(std::u16string_view text, std::size_t at, const Units8 (&wanted)[unitsCompared],
                        bool& found) {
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

}  // namespace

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
