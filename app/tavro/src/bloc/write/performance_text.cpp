/*
 * Formats a duration as a clock reading, with hours only from 3600 seconds on: 3,725,900 ms reads
 * 1:02:05, 65 seconds read 1:05, and a negative time reads 0:00.
 */
#include "tavro/bloc/write/performance_text.hpp"

#include <algorithm>
#include <cstdio>

namespace tavro::bloc {

std::string clockText(std::chrono::milliseconds time) {
  const long long total = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(time).count());
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

}  // namespace tavro::bloc
