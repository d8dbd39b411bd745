#include "speech_engine.h"

#include "compute_threads.h"

namespace tavro::zezuz {

std::string SpeechEngine::read_sticky_error() {
  std::lock_guard lock(mutex);
  return sticky_error;
}

void SpeechEngine::stop(std::string_view message) {
  std::lock_guard lock(mutex);
  if (sticky_error.empty()) sticky_error.assign(message);
}

void SpeechEngine::fit_threads() {
  if (kOneComputeThread) return;
  // Until the cores are measured, prefill borrows every decoder thread.
  ThreadSplit split{asked_backbone_threads, asked_decoder_threads, asked_decoder_threads};
  if (split.backbone > 0 && split.decoder > 0) {
    const CpuSample now = sample_cpus();
    if (threads_fitted && now.wall_seconds - cpus.wall_seconds < 0.2) return;
    split = split_threads(split.backbone, split.decoder, free_cores(cpus, now));
    cpus = now;
    backbone->set_threads(split.backbone);
    decoder->set_threads(split.decoder);
    decoder_threads = split.decoder;
  }
  threads_fitted = true;
  // A pool fixes the backbone's threads; without one, prefill also takes the
  // decoder's, idle until the first frames exist.
  if (!backbone_pool) backbone->lend_prefill_threads(split.lent);
}

void* SpeechEngine::normaliser() {
  std::lock_guard lock(normalizer_mutex);
  if (!normalizer) normalizer = normaliser_api->handle_new(nullptr, 0);
  return normalizer;
}

}  // namespace tavro::zezuz
