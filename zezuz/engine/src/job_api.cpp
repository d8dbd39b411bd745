// Synthesis jobs through the C interface.
#include "tavro_zezuz/tavro_zezuz.h"

#include "c_boundary.h"
#include "speech_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

using namespace tavro::zezuz;

namespace {

std::unique_ptr<TzJob> make_job(TzEngine& engine, const TzTtsParams& params) {
  auto job = std::make_unique<TzJob>(engine);
  job->text = params.text;
  job->language = params.language ? params.language : "en_us";
  if (params.speaker_embedding) {
    // The caller's array must hold speaker_dim() floats, as no length comes with it; a dimension
    // of 0 or less gives an empty embedding.
    const int32_t dim = engine.backbone->speaker_dim();
    job->speaker_embedding.assign(params.speaker_embedding, params.speaker_embedding + std::max(dim, 0));
  }
  job->seed = params.seed;
  job->cfg_scale = params.cfg_scale > 0 ? params.cfg_scale : 1.0f;  // NaN fails the test too
  job->frame_limit = params.frame_limit;
  // The flag arrives as an integer holding an address; only the address is kept, not the value
  // behind it.
  job->cancel_flag = reinterpret_cast<int32_t*>(static_cast<intptr_t>(params.cancel_flag));
  job->first_chunk_frames = std::max(params.first_chunk_frames, 1);
  job->max_chunk_frames = params.max_chunk_frames < 1 ? 15 : params.max_chunk_frames;
  return job;
}

// Stops whatever threads did start and frees the engine again.
void undo_start(TzJob& job) {
  // Set before the lock and the wake-up, so that a thread woken by them already finds the job
  // cancelled.
  job.cancelled.store(true);
  {
    std::lock_guard lock(job.mutex);
    job.generation_done = true;
  }
  job.frames_ready.notify_all();
  // Either thread may never have started, and joining such a thread would throw.
  if (job.generation.joinable()) job.generation.join();
  if (job.decoder.joinable()) job.decoder.join();
  job.engine.busy.exchange(false);
}

// The checks before the busy flag is claimed can simply return; from then on each failure caught
// below must give the engine back.
TzJob* start_job(TzEngine* engine, const TzTtsParams* params) {
  if (!engine || !params || params->abi != TZ_ABI || !params->text) {
    set_last_error("tavro_zezuz: bad arguments");
    return nullptr;
  }
  const std::string sticky = engine->read_sticky_error();
  if (!sticky.empty()) {
    set_last_error("The voice engine stopped earlier (" + sticky + ").");
    return nullptr;
  }
  if (!engine->backbone->file_intact() || !engine->decoder->file_intact()) {
    set_last_error("The voice's model files were cut short on disk after they were loaded; load the voice again.");
    return nullptr;
  }
  bool idle = false;
  // Tests and claims in one atomic step, so of two simultaneous callers only one gets the engine.
  if (!engine->busy.compare_exchange_strong(idle, true)) {
    set_last_error("The voice engine is busy.");
    return nullptr;
  }
  engine->fit_threads();
  std::unique_ptr<TzJob> job;
  try {
    job = make_job(*engine, *params);
    // std::ref hands the threads this very job. Its address stays the same when the unique_ptr
    // lets go of it at the end.
    job->generation = std::thread(run_generation, std::ref(*job));
    job->decoder = std::thread(run_decoder, std::ref(*job));
  } catch (const std::exception&) {
    // A null job means make_job threw before any thread existed, so only the busy flag needs
    // resetting.
    if (job) {
      undo_start(*job);
    } else {
      engine->busy.exchange(false);
    }
    set_last_error("The voice engine could not start the job.");
    return nullptr;
  }
  // The caller now owns the job and gives it back through tz_job_free.
  return job.release();
}

// Returns the number of samples copied, 0 when none came in time, TZ_END after the last one, or an
// error code.
int32_t read_samples(TzJob* job, float* buffer, int32_t capacity, int32_t timeout_ms) {
  if (!job || !buffer || capacity <= 0) {
    set_last_error("tavro_zezuz: bad arguments");
    return TZ_FAILED;
  }
  std::unique_lock lock(job->mutex);
  if (job->chunks.empty() && !job->done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    // The predicate is tested again on each wake-up, so a spurious one does not end the wait
    // early. A negative timeout counts as 0.
    job->samples_ready.wait_until(lock, deadline, [&] { return !job->chunks.empty() || job->done; });
  }
  int32_t copied = 0;
  // With chunks of 300 and 500 samples and a capacity of 400, this copies 300, drops that chunk,
  // copies 100 and leaves read_pos at 100 for the next call.
  while (copied < capacity && !job->chunks.empty()) {
    std::vector<float>& front = job->chunks.front();
    const size_t n = std::min<size_t>(front.size() - job->read_pos, static_cast<size_t>(capacity - copied));
    std::memcpy(buffer + copied, front.data() + job->read_pos, n * sizeof(float));
    copied += static_cast<int32_t>(n);
    job->read_pos += n;
    if (job->read_pos == front.size()) {
      job->chunks.pop_front();
      job->read_pos = 0;
    }
  }
  // Samples go out before any status, so audio queued ahead of an error is still delivered.
  if (copied > 0) return copied;
  if (!job->done) return 0;
  if (job->error_code == 0) return TZ_END;
  set_last_error(job->error_text);
  return job->error_code;
}

}  // namespace

extern "C" {

TzJob* tz_start(TzEngine* engine, const TzTtsParams* params) {
  return at_c_boundary<TzJob*>(nullptr, [&] { return start_job(engine, params); });
}

int32_t tz_read(TzJob* job, float* buffer, int32_t capacity, int32_t timeout_ms) {
  return at_c_boundary<int32_t>(TZ_FAILED, [&] { return read_samples(job, buffer, capacity, timeout_ms); });
}

void tz_job_stats(TzJob* job, TzStats* stats) {
  if (!job || !stats) return;
  // The lock keeps the copy from mixing values of two updates made under the same mutex.
  std::lock_guard lock(job->mutex);
  *stats = job->stats;
}

void tz_job_free(TzJob* job) {
  at_c_boundary<int>(0, [&] {
    if (!job) return 0;
    job->cancelled.exchange(true);
    { std::lock_guard lock(job->mutex); }  // a waiting decoder sees cancelled when woken
    job->frames_ready.notify_all();
    // Blocks until both threads end. No joinable() test is needed, since start_job returns a job
    // only when both have started.
    job->generation.join();
    job->decoder.join();
    // Released after the joins, so that no new job starts beside the old threads, and before the
    // delete, because the engine is reached through the job.
    job->engine.busy.exchange(false);
    delete job;
    return 0;
  });
}

}  // extern "C"
