#include "tavro_text/find_units.hpp"

#include <cstdint>
#include <cstring>

namespace tavro::text {
namespace {

// Eight UTF-16 units as one vector (GCC and Clang); comparing two gives
// all ones in each lane that is equal.
using Units8 = std::uint16_t __attribute__((vector_size(16)));

bool holdsAny(const Units8& lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

std::uint16_t unitOf(char c) { return static_cast<unsigned char>(c); }

// Up to this many units are compared a step of eight at once; more are
// looked for one unit at a time.
constexpr std::size_t unitsCompared = 4;

}  // namespace

std::size_t findAsciiUnit(std::u16string_view text, std::size_t from, std::string_view units) {
  std::size_t at = from;
  if (!units.empty() && units.size() <= unitsCompared) {
    // Each unit in every lane, the first one again where fewer are asked.
    Units8 wanted[unitsCompared];
    for (std::size_t k = 0; k < unitsCompared; ++k) wanted[k] = Units8{} + unitOf(units[k < units.size() ? k : 0]);
    // Whole steps of eight until one holds a unit, which is then found one
    // unit at a time.
    for (; at + 8 <= text.size(); at += 8) {
      Units8 step;
      std::memcpy(&step, text.data() + at, sizeof step);
      if (holdsAny((step == wanted[0]) | (step == wanted[1]) | (step == wanted[2]) | (step == wanted[3]))) break;
    }
  }
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c < 0x80 && units.find(static_cast<char>(c)) != std::string_view::npos) return at;
  }
  return text.size();
}

}  // namespace tavro::text
