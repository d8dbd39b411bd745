// The decoder thread of a job: decodes the generated frames in growing
// chunks, limits them and queues them at 24,000 Hz for the caller.
#include "abandoned_memory.h"
#include "abort_guard.h"
#include "generation_settings.h"
#include "polyphase_resampler.h"
#include "speech_job.h"

#include <algorithm>
#include <memory>

namespace tavro::zezuz {
namespace {

// finished also covers a loop that stops early on a cancel or an error already set; run_decoder
// looks for a cancel afterwards.
enum class DecoderEnd { finished, failed, aborted };

// What the decoder takes from the job under its mutex for one step.
struct Chunk {
  std::vector<int32_t> codes;
  int32_t rows = 0;
  // The frame index to decode up to, counted from the first prefix frame, not the number of new
  // frames.
  int32_t available = 0;
  bool last = false;
};

// Runs the decoder side of one job. Each round copies the codes under the mutex, decodes without
// holding it, then drops the prefix, limits and resamples the audio, and queues it under the mutex
// again.
class DecoderLoop {
 public:
  explicit DecoderLoop(SpeechJob& job)
      : job_(job),
        decoder_(*job.engine.decoder),
        codebooks_(job.engine.backbone->codebooks()),
        hop_(decoder_.hop()),
        resampler_(decoder_.sample_rate(), kOutputRate),
        stream_(decoder_.new_stream()) {}

  DecoderEnd run() {
    if (!stream_) return DecoderEnd::failed;
    while (true) {
      Chunk chunk;
      if (!wait_for_chunk(chunk)) return DecoderEnd::finished;
      std::vector<float> decoded;
      const auto started = std::chrono::steady_clock::now();
      ModelResult result = ModelResult::ok;
      // The last round may bring no new frames, for instance when end_frame is at or before
      // decoded_; decoding is then skipped and finish alone can add audio.
      if (decoded_ < chunk.available) {
        const int32_t fitted = job_.engine.decoder_threads;
        // With 10 frames decoded and 11 available there is one to do, so without a pool it runs on
        // one thread, and the fitted count is put back after.
        const int32_t threads =
            decoder_step_threads(chunk.available - decoded_, fitted, job_.engine.decoder_pool != nullptr);
        if (threads != fitted) decoder_.set_threads(threads);
        result = stream_->decode(chunk.codes.data(), chunk.rows, chunk.available, decoded);
        if (threads != fitted) decoder_.set_threads(fitted);
        decoded_ = chunk.available;
      }
      if (result == ModelResult::ok && chunk.last && decoded_ > 0) result = stream_->finish(decoded);
      const double spent =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      if (result == ModelResult::aborted) return DecoderEnd::aborted;
      if (result == ModelResult::failed) return DecoderEnd::failed;
      queue(post_process(decoded, chunk.last), spent);
      if (chunk.last) return DecoderEnd::finished;
    }
  }

  // The stream of an aborted decoder is not trusted and stays allocated.
  void abandon_stream() { abandon(std::move(stream_)); }

 private:
  // False when the loop should end without decoding.
  bool wait_for_chunk(Chunk& chunk) {
    std::unique_lock lock(job_.mutex);
    while (true) {
      if (job_.cancel_requested() || job_.error_code != 0) return false;
      if (!job_.prefix_ready) {
        if (job_.generation_done) return false;
        job_.frames_ready.wait(lock);
        continue;
      }
      // Set once, when the prefix length is known; -1 marks it unset. A prefix of 50 rows with a
      // hop of 100 gives 5000 samples to drop.
      if (to_drop_ < 0) to_drop_ = int64_t{job_.prefix_rows} * hop_;
      const int32_t rows = static_cast<int32_t>(job_.codes.size() / std::max(codebooks_, 1));
      // A frame counts once codebooks_ - 1 more rows follow it: 20 rows with 8 codebooks give 13
      // frames. With too few rows this is zero or negative.
      int32_t available = rows - (codebooks_ - 1);
      if (job_.end_frame >= 0) available = std::min(available, job_.end_frame);
      const int32_t end = next_chunk_end(decoded_, job_.prefix_rows, job_.first_chunk_frames, job_.max_chunk_frames);
      // Once generation is done, the frames left still go in scheduled chunks.
      if (available >= end || job_.generation_done) {
        if (available < 0) return false;
        // With generation done, 40 frames available and a scheduled end of 25, this round stops at
        // 25 and is not the last; the round that reaches 40 is.
        const int32_t cut = std::min(available, end);
        chunk = {job_.codes, rows, cut, job_.generation_done && cut == available};
        return true;
      }
      job_.frames_ready.wait(lock);
    }
  }

  std::vector<float> post_process(std::vector<float>& samples, bool last) {
    // The prefix frames are context only: their audio is dropped.
    const size_t drop = static_cast<size_t>(std::min<int64_t>(to_drop_, static_cast<int64_t>(samples.size())));
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(drop));
    // A prefix can span several chunks: with 5000 to drop and 3000 samples here, all of them go
    // and 2000 remain for the next.
    to_drop_ -= static_cast<int64_t>(drop);
    for (float& s : samples) s *= job_.engine.output_gain;
    apply_output_limiter(samples.data(), samples.size());
    std::vector<float> out;
    resampler_.process(samples.data(), samples.size(), out, last);
    return out;
  }

  void queue(std::vector<float> samples, double spent_ms) {
    {
      std::lock_guard lock(job_.mutex);
      job_.stats.decoderMs += spent_ms;
      if (samples.empty()) return;
      // Must come before the count is raised, since a count of 0 marks the first audio.
      if (job_.stats.samples == 0) job_.stats.firstAudioMs = job_.ms_since_start();
      job_.stats.samples += static_cast<int32_t>(samples.size());
      job_.chunks.push_back(std::move(samples));
    }
    job_.samples_ready.notify_all();
  }

  SpeechJob& job_;
  CodecDecoder& decoder_;
  int32_t codebooks_;
  int32_t hop_;
  PolyphaseResampler resampler_;
  std::unique_ptr<DecoderStream> stream_;
  int32_t decoded_ = 0;
  int64_t to_drop_ = -1;
};

}  // namespace

void run_decoder(SpeechJob& job) {
  DecoderEnd end = DecoderEnd::failed;
  std::unique_ptr<DecoderLoop> loop;
  try {
    loop = std::make_unique<DecoderLoop>(job);
    end = loop->run();
  } catch (const std::exception&) {
    end = DecoderEnd::failed;
  }
  if (end == DecoderEnd::aborted) {
    job.engine.stop(abort_message());
    // Moves the stream out of the loop, so that loop.reset() below can't destroy it.
    if (loop) loop->abandon_stream();
  }
  {
    std::lock_guard lock(job.mutex);
    if (end == DecoderEnd::aborted) {
      // The error goes first, so the generation that stops on cancelled cannot
      // report the abort as a cancellation.
      job.fail_locked(TZ_STOPPED, std::string("The voice engine had to stop: ") + abort_message());
      job.cancelled.store(true);
    } else if (end == DecoderEnd::failed) {
      job.fail_locked(TZ_FAILED, "Decoding the speech failed.");
    } else if (job.cancel_requested()) {
      job.fail_locked(TZ_CANCELLED, "Cancelled.");
    }
    // Set under the same lock as the error above, so a caller that sees done under the mutex also
    // sees why the job failed.
    job.done = true;
    if (end != DecoderEnd::aborted) job.stats.totalMs = job.ms_since_start();
  }
  job.samples_ready.notify_all();
  loop.reset();  // releases the decoder stream
}

}  // namespace tavro::zezuz
