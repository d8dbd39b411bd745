#include "tavro_text/find_units.hpp"

#include <cstdint>
#include <cstring>

namespace tavro::text {
namespace {

// Eight UTF-16 units as one vector (GCC and Clang); comparing two gives
// all ones in each lane that is equal.
using Units8 = std::uint16_t __attribute__((vector_size(16)));

// Up to this many units are compared with each step at once; more are
// looked for one unit at a time.
constexpr std::size_t unitsCompared = 4;

bool holdsAny(const Units8& lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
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

// Past the steps of sixteen, then of eight, that hold none of the wanted
// units; the step where one is, is left to look at unit by unit.
template <std::size_t Count>
std::size_t skipSteps(std::u16string_view text, std::size_t at, const Units8 (&wanted)[unitsCompared]) {
  for (; at + 16 <= text.size(); at += 16) {
    if (holdsAny(equalLanes<Count>(unitsAt(text, at), wanted) | equalLanes<Count>(unitsAt(text, at + 8), wanted))) {
      break;
    }
  }
  for (; at + 8 <= text.size(); at += 8) {
    if (holdsAny(equalLanes<Count>(unitsAt(text, at), wanted))) break;
  }
  return at;
}

}  // namespace

std::size_t findAsciiUnit(std::u16string_view text, std::size_t from, std::string_view units) {
  std::size_t at = from;
  if (!units.empty() && units.size() <= unitsCompared) {
    Units8 wanted[unitsCompared];
    for (std::size_t k = 0; k < units.size(); ++k) wanted[k] = Units8{} + static_cast<unsigned char>(units[k]);
    switch (units.size()) {
      case 1: at = skipSteps<1>(text, at, wanted); break;
      case 2: at = skipSteps<2>(text, at, wanted); break;
      case 3: at = skipSteps<3>(text, at, wanted); break;
      default: at = skipSteps<4>(text, at, wanted); break;
    }
  }
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c < 0x80 && units.find(static_cast<char>(c)) != std::string_view::npos) return at;
  }
  return text.size();
}

}  // namespace tavro::text
