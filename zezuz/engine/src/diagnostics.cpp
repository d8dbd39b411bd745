/*
 * Keeps each thread's last 16 diagnostic lines in a queue and counts all it ever recorded, so a
 * mark taken before some work stays valid when old lines drop out.
 */
#include "diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace tavro::zezuz {
namespace {

constexpr size_t kKeptLines = 16;

struct Lines {
  std::deque<std::string> kept;
  size_t recorded = 0;  // lines ever recorded on this thread
};
thread_local Lines t_lines;

bool on_standard_error() {
  const char* value = std::getenv("TZ_DIAGNOSTICS");
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace

void diagnose(const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // vsnprintf returns the full length even when it cuts the text, so the length is limited to the
  // 1023 characters the buffer can hold.
  std::string line(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
  if (on_standard_error()) {
    std::fputs(line.c_str(), stderr);
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  t_lines.kept.push_back(std::move(line));
  if (t_lines.kept.size() > kKeptLines) t_lines.kept.pop_front();
  ++t_lines.recorded;
}

size_t diagnostics_mark() { return t_lines.recorded; }

std::string diagnosed_since(size_t mark) {
  const size_t first_kept = t_lines.recorded - t_lines.kept.size();
  std::string joined;
  for (size_t i = std::max(mark, first_kept); i < t_lines.recorded; ++i) {
    if (!joined.empty()) joined += "; ";
    joined += t_lines.kept[i - first_kept];
  }
  return joined;
}

}  // namespace tavro::zezuz
