// The object behind an engine handle: both models, their thread pools, the
// lazily made text normaliser and the sticky error that an abort leaves.
#pragma once

#include "cpu_budget.h"
#include "models.h"
#include "normaliser_api.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

struct ggml_threadpool;

namespace tavro::zezuz {

struct SpeechEngine {
  std::unique_ptr<Backbone> backbone = make_backbone();
  std::unique_ptr<CodecDecoder> decoder = make_codec_decoder();
  ggml_threadpool* backbone_pool = nullptr;
  ggml_threadpool* decoder_pool = nullptr;
  std::string speaker_encoder_path;
  int32_t speaker_encoder_threads = 0;
  const NormaliserApi* normaliser_api = &linked_normaliser();
  void* normalizer = nullptr;
  std::mutex normalizer_mutex;
  std::atomic<bool> busy{false};
  std::mutex mutex;
  std::string sticky_error;  // guarded by mutex; empty while the engine is sound
  float output_gain = 1.0f;
  // The thread counts the caller asked for, the most the models run with,
  // and the CPU sample the last fit was measured from.
  int32_t asked_backbone_threads = 0;
  int32_t asked_decoder_threads = 0;
  CpuSample cpus;
  bool threads_fitted = false;
  int32_t decoder_threads = 0;  // as last fitted; 0 leaves ggml's count

  std::string read_sticky_error();
  // The first abort's message wins.
  void stop(std::string_view message);
  // Fits the models' threads to the cores that were free since the last
  // sample: never more threads than free cores (each model at least one),
  // the backbone's prefill also on as many of the decoder's as cores are free. Called once the models are
  // loaded and then while no job runs; samples less than 0.2 s after the last
  // keep its fit.
  void fit_threads();
  // The normaliser handle, made on first use.
  void* normaliser();
};

}  // namespace tavro::zezuz

// The opaque handles of the C interface.
struct TzEngine final : tavro::zezuz::SpeechEngine {};
