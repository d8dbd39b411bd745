// The optional CPU thread pools of an engine, made only when TZ_POOL asks for
// them and placed on the CPUs that TZ_CPUS names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct ggml_threadpool_params;

namespace tavro::zezuz {

struct SpeechEngine;

// TZ_POOL read as strtol does, the low 32 bits: pools are made when nonzero.
bool pools_wanted(const char* tz_pool);

struct CpuRange {
  int first;
  int last;
};
// The "%d-%d" range right after the first occurrence of key ("bb=" or "dec="),
// when both numbers are read and 0 <= first <= last.
std::optional<CpuRange> cpu_range(std::string_view tz_cpus, std::string_view key);

// Thread-pool parameters for a thread count: sleeping threads, and the range's
// CPUs (up to 511) marked with strict placement when a range is given.
void fill_pool_params(ggml_threadpool_params& params, int32_t threads, std::optional<CpuRange> range);

// Reads TZ_POOL and TZ_CPUS and attaches pools to the engine's models.
void make_thread_pools(SpeechEngine& engine, int32_t backbone_threads, int32_t decoder_threads);

}  // namespace tavro::zezuz
