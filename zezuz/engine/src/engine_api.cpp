// The engine's life cycle through the C interface.
#include "tavro_zezuz/tavro_zezuz.h"

#include "abandoned_memory.h"
#include "abort_guard.h"
#include "c_boundary.h"
#include "diagnostics.h"
#include "speech_engine.h"
#include "thread_pools.h"

#include <ggml-cpu.h>

#include <sys/resource.h>

#include <memory>

using namespace tavro::zezuz;

namespace {

// An engine whose loading aborted is left allocated: its state is not trusted.
TzEngine* abandon_after_abort(std::unique_ptr<TzEngine> engine) {
  set_last_error(std::string("The voice engine had to stop while loading: ") + abort_message());
  abandon(std::move(engine));
  return nullptr;
}

// What failed, then the loader's reasons when it gave any.
std::string failed_load(std::string what, size_t mark) {
  const std::string reasons = diagnosed_since(mark);
  if (!reasons.empty()) what += ": " + reasons;
  return what;
}

TzEngine* init_engine(const TzInitParams* params) {
  if (!params || params->abi != TZ_ABI) {
    set_last_error("tavro_zezuz: ABI version mismatch");
    return nullptr;
  }
  if (!params->backbone_path || !params->decoder_path) {
    set_last_error("tavro_zezuz: model paths missing");
    return nullptr;
  }
  install_abort_hook();
  auto engine = std::make_unique<TzEngine>();
  // Other programs' use of the cores is measured over the load.
  engine->cpus = sample_cpus();

  const std::string backbone_path = params->backbone_path;
  size_t mark = diagnostics_mark();
  switch (engine->backbone->load(backbone_path, params->backbone_threads)) {
    case ModelResult::ok: break;
    case ModelResult::aborted: return abandon_after_abort(std::move(engine));
    case ModelResult::failed:
      set_last_error(failed_load("Could not load the voice model (" + backbone_path + ")", mark));
      return nullptr;
  }
  const std::string decoder_path = params->decoder_path;
  mark = diagnostics_mark();
  switch (engine->decoder->load(decoder_path, params->decoder_threads, params->decoder_repack != 0)) {
    case ModelResult::ok: break;
    case ModelResult::aborted: return abandon_after_abort(std::move(engine));
    case ModelResult::failed:
      engine->backbone->reset();
      set_last_error(failed_load("Could not load the voice decoder (" + decoder_path + ")", mark));
      return nullptr;
  }
  if (engine->decoder->codebooks() != engine->backbone->codebooks()) {
    engine->decoder->reset();
    engine->backbone->reset();
    set_last_error("The voice decoder doesn't match the voice model.");
    return nullptr;
  }
  engine->output_gain = engine->decoder->headroom_gain(-1.0);
  make_thread_pools(*engine, params->backbone_threads, params->decoder_threads);
  // Decode steps keep their own count: their many small nodes make extra
  // threads a loss on a busy machine.
  engine->asked_backbone_threads = params->backbone_threads;
  engine->asked_decoder_threads = params->decoder_threads;
  engine->fit_threads();
  if (params->speaker_encoder_path) engine->speaker_encoder_path = params->speaker_encoder_path;
  engine->speaker_encoder_threads = params->decoder_threads;
  return engine.release();
}

}  // namespace

extern "C" {

const char* tz_version(void) { return "tavro-zezuz 1 (ZEZUZ3-Mini 96d9e0e)"; }

const char* tz_last_error(void) { return last_error(); }

TzEngine* tz_init(const TzInitParams* params) {
  return at_c_boundary<TzEngine*>(nullptr, [&] { return init_engine(params); });
}

void tz_free(TzEngine* engine) {
  at_c_boundary<int>(0, [&] {
    if (!engine) return 0;
    // A worker of this engine was stopped by an abort: its state is not trusted.
    if (!engine->read_sticky_error().empty()) {
      abandon(engine);
      return 0;
    }
    engine->decoder->reset();
    engine->backbone->reset();
    if (engine->backbone_pool) ggml_threadpool_free(engine->backbone_pool);
    if (engine->decoder_pool) ggml_threadpool_free(engine->decoder_pool);
    if (engine->normalizer) engine->normaliser_api->handle_free(engine->normalizer);
    delete engine;
    return 0;
  });
}

int32_t tz_speaker_dim(const TzEngine* engine) { return engine ? engine->backbone->speaker_dim() : 0; }

int64_t tz_peak_rss(void) {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

}  // extern "C"
