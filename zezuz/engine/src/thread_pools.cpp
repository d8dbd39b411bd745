/*
 * Builds up to two ggml CPU thread pools, one for the backbone and one for the decoder, as
 * environment variables direct. TZ_POOL decides whether anything happens; TZ_CPUS may then pin
 * each pool to a CPU range. Each pool is attached to its model's CPU backend and its pointer is
 * kept in the engine.
 */
#include "thread_pools.h"

#include "speech_engine.h"

#include <ggml-cpu.h>
#include <ggml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tavro::zezuz {

bool pools_wanted(const char* tz_pool) {
  return tz_pool && static_cast<int32_t>(std::strtol(tz_pool, nullptr, 10)) != 0;
}

// From "bb=0-3,dec=4-7" the key "dec=" gives {4, 7}. Text after the second number is ignored.
std::optional<CpuRange> cpu_range(std::string_view tz_cpus, std::string_view key) {
  const size_t at = tz_cpus.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // Copied because sscanf needs a terminated string.
  const std::string rest(tz_cpus.substr(at + key.size()));
  int first = 0, last = 0;
  if (std::sscanf(rest.c_str(), "%d-%d", &first, &last) != 2) return std::nullopt;
  if (first < 0 || first > last) return std::nullopt;
  return CpuRange{first, last};
}

void fill_pool_params(ggml_threadpool_params& params, int32_t threads, std::optional<CpuRange> range) {
  params = ggml_threadpool_params_default(threads);
  params.poll = 0;  // idle threads sleep between jobs
  if (!range) return;
  // Clamped to the mask's size; a range starting beyond it marks nothing.
  if (range->first < GGML_MAX_N_THREADS) {
    const int last = std::min(range->last, GGML_MAX_N_THREADS - 1);
    std::fill(params.cpumask + range->first, params.cpumask + last + 1, true);
  }
  params.strict_cpu = true;
}

namespace {

// A pool is returned even without a backend to attach it to.
ggml_threadpool* make_pool(int32_t threads, const char* tz_cpus, std::string_view key, ggml_backend* backend) {
  if (threads <= 0) return nullptr;
  ggml_threadpool_params params;
  fill_pool_params(params, threads, tz_cpus ? cpu_range(tz_cpus, key) : std::nullopt);
  ggml_threadpool* pool = ggml_threadpool_new(&params);
  if (pool && backend) ggml_backend_cpu_set_threadpool(backend, pool);
  return pool;
}

}  // namespace

void make_thread_pools(SpeechEngine& engine, int32_t backbone_threads, int32_t decoder_threads) {
  if (!pools_wanted(std::getenv("TZ_POOL"))) return;
  const char* tz_cpus = std::getenv("TZ_CPUS");
  // Both models must exist by now, as they are dereferenced.
  engine.backbone_pool = make_pool(backbone_threads, tz_cpus, "bb=", engine.backbone->cpu_backend());
  engine.decoder_pool = make_pool(decoder_threads, tz_cpus, "dec=", engine.decoder->cpu_backend());
}

}  // namespace tavro::zezuz
