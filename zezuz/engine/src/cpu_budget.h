// How many of the process's CPUs are free for the engine's threads: the CPUs
// the process may run on (its affinity) less the share of them that other
// programs kept busy between two samples. ggml's workers spin at every
// synchronisation, so a thread more than there are free cores costs a whole
// scheduler slice at each of a graph's hundreds of nodes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

struct CpuSample {
  int allowed = 0;              // CPUs the calling thread may run on
  double busy_seconds = 0;      // their busy time since boot, every program's
  double own_seconds = 0;       // this process's processor time
  double wall_seconds = 0;      // monotonic clock
  bool has_busy_times = false;  // false when the system's counters could not be read
};

// The summed busy time (user, nice, system, interrupts, steal) of the listed
// CPUs in the text of /proc/stat, in clock ticks; -1 when a CPU is missing.
int64_t busy_ticks(std::string_view proc_stat, const std::vector<int>& cpus);

CpuSample sample_cpus();

// Whole cores free between the samples: the allowed CPUs less the time that
// other programs used of them, at least 1. With no counters, or samples less
// than 0.2 s apart, the allowed CPUs.
int32_t free_cores(const CpuSample& before, const CpuSample& after);

struct ThreadSplit {
  int32_t backbone;
  int32_t decoder;
  int32_t lent;  // decoder threads prefill borrows: as many as cores are free
};
// The asked counts when they fit the free cores together; else the cores
// shared in the asked proportion, each side at least 1 thread. Prefill's
// threads meet at every node, so it borrows only free cores.
ThreadSplit split_threads(int32_t backbone, int32_t decoder, int32_t free);

// The decoder's threads for a step of frames: one for a single frame when ggml
// starts each graph's worker threads anew (no pool), else the fitted count. A
// fresh worker that starts beside a busy thread costs so short a graph several
// times its work (a one-frame step took 40 to 84 ms on two such threads beside
// the running backbone, 16 ms on one), and the frames before first audio go one
// at a time.
int32_t decoder_step_threads(int32_t frames, int32_t fitted, bool pooled);

}  // namespace tavro::zezuz
