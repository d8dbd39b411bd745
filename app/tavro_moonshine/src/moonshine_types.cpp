/*
 * Converts a raw number to a model architecture and formats a transcript line as one readable
 * string.
 */
#include "tavro_moonshine/moonshine_types.hpp"

#include <cstdio>

namespace tavro::moonshine {

std::optional<MoonshineArch> moonshineArchOf(std::uint32_t number) {
  // Valid only while mediumStreaming is the highest enumerator; a larger one would be refused
  // here.
  if (number > static_cast<std::uint32_t>(MoonshineArch::mediumStreaming)) return std::nullopt;
  return static_cast<MoonshineArch>(number);
}

std::string toString(const MoonshineLine& line) {
  char start[32];
  std::snprintf(start, sizeof start, "%.1f", line.startTime);
  return std::string("[") + start + "s" + (line.isComplete ? "" : " …") + "] " + line.text;
}

}  // namespace tavro::moonshine
