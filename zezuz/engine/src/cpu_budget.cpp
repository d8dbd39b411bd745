/*
 * Estimates how many cores other programs leave free and fits the engine's thread counts to that.
 * sample_cpus reads the clocks and the busy ticks of the allowed CPUs, free_cores compares two
 * such samples, and split_threads divides a number of free cores between backbone and decoder.
 * Where the counters can't be read, the estimate falls back to the allowed CPUs.
 */
#include "cpu_budget.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace tavro::zezuz {
namespace {

double clock_seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<int> allowed_cpus() {
  std::vector<int> cpus;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

// The busy ticks of one "cpuN ..." line's fields, or -1 when it has too few.
int64_t line_busy(std::string_view fields) {
  // user nice system idle iowait irq softirq steal: all but idle and iowait.
  constexpr bool busy[] = {true, true, true, false, false, true, true, true};
  int64_t sum = 0;
  size_t at = 0;
  for (bool counts : busy) {
    while (at < fields.size() && fields[at] == ' ') ++at;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(fields.data() + at, fields.data() + fields.size(), value);
    // A field that is missing or not a number fails the whole line, so a short line can't pass for
    // a low count.
    if (error != std::errc{}) return -1;
    at = static_cast<size_t>(end - fields.data());
    if (counts) sum += value;
  }
  return sum;
}

}  // namespace

int64_t busy_ticks(std::string_view proc_stat, const std::vector<int>& cpus) {
  int64_t sum = 0;
  for (int cpu : cpus) {
    // The newline ties the key to the start of a line and the space ends the number, so CPU 1
    // doesn't match cpu10. The text therefore needs a newline before its first line too, which
    // sample_cpus puts there.
    const std::string key = "\ncpu" + std::to_string(cpu) + " ";
    const size_t at = proc_stat.find(key);
    if (at == std::string_view::npos) return -1;
    const size_t start = at + key.size();
    const size_t end = proc_stat.find('\n', start);
    const int64_t ticks = line_busy(proc_stat.substr(start, end == std::string_view::npos ? end : end - start));
    if (ticks < 0) return -1;
    sum += ticks;
  }
  return sum;
}

CpuSample sample_cpus() {
  CpuSample sample;
  const std::vector<int> cpus = allowed_cpus();
  sample.allowed = std::max<int>(1, static_cast<int>(cpus.size()));
  sample.wall_seconds = clock_seconds(CLOCK_MONOTONIC);
  sample.own_seconds = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
  std::ifstream file("/proc/stat");
  const long tick = sysconf(_SC_CLK_TCK);
  if (!file || cpus.empty() || tick <= 0) return sample;
  std::ostringstream text;
  text << '\n' << file.rdbuf();
  const int64_t ticks = busy_ticks(text.str(), cpus);
  if (ticks < 0) return sample;
  sample.busy_seconds = static_cast<double>(ticks) / static_cast<double>(tick);
  sample.has_busy_times = true;
  return sample;
}

int32_t free_cores(const CpuSample& before, const CpuSample& after) {
  const int32_t allowed = std::max(1, after.allowed);
  const double wall = after.wall_seconds - before.wall_seconds;
  if (!before.has_busy_times || !after.has_busy_times || wall < 0.2) return allowed;
  // With 8 allowed CPUs and 2 s between samples, 7 s busy of which 1 s is this process's own
  // leaves 6 s, so 3 cores are taken and 5 are free.
  const double others = (after.busy_seconds - before.busy_seconds) - (after.own_seconds - before.own_seconds);
  const double busy_cores = std::max(0.0, others / wall);
  const auto free = static_cast<int32_t>(std::lround(static_cast<double>(allowed) - busy_cores));
  return std::clamp(free, 1, allowed);
}

ThreadSplit split_threads(int32_t backbone, int32_t decoder, int32_t free) {
  backbone = std::max(1, backbone);
  decoder = std::max(1, decoder);
  free = std::max(1, free);
  const int32_t asked = backbone + decoder;
  if (asked <= free) return {backbone, decoder, decoder};
  // For 6 and 2 threads asked with 4 cores free, shared is 4 * 6 / 8 = 3, rest is 1 and lent is 1.
  // With 1 core free both sides still get 1 thread, and lent is 0.
  const int32_t shared = std::max(1, static_cast<int32_t>(static_cast<int64_t>(free) * backbone / asked));
  const int32_t rest = std::max(1, free - shared);
  return {shared, rest, std::clamp(free - shared, 0, rest)};
}

int32_t decoder_step_threads(int32_t frames, int32_t fitted, bool pooled) {
  return frames == 1 && !pooled && fitted > 1 ? 1 : fitted;
}

}  // namespace tavro::zezuz
