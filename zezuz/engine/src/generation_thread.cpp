// The generation thread of a job: prepares the text, builds the prompt and
// hands every generated step of codes to the decoder thread.
#include "abort_guard.h"
#include "generation_settings.h"
#include "language_table.h"
#include "normaliser_bridge.h"
#include "short_text.h"
#include "speech_job.h"

#include <algorithm>
#include <optional>

namespace tavro::zezuz {
namespace {

// Code 0 means success. The aborted flag is kept apart from the code because run_generation stops
// the whole engine for an abort, but fails only the job for other errors.
struct Outcome {
  int32_t code = 0;
  std::string text;
  bool aborted = false;
};

Outcome failure(int32_t code, std::string text) { return {code, std::move(text), false}; }
Outcome aborted() { return {TZ_STOPPED, std::string("The voice engine had to stop: ") + abort_message(), true}; }

// Hands each generated step to the job and decides when to stop.
class FrameHandoff {
 public:
  // A null short_text leaves cut_ empty, and then no step is searched for an early end.
  FrameHandoff(SpeechJob& job, int32_t codebooks, int32_t end_of_audio, const ShortTextSettings* short_text)
      : job_(job), codebooks_(codebooks), end_of_audio_(end_of_audio) {
    if (short_text) cut_.emplace(*short_text);
  }

  // Appends exactly one row of codebooks_ entries per step: extra codes are dropped and absent
  // ones become -1. The row arithmetic in look_for_cut depends on this fixed width. Returning
  // false asks the generator to stop, after a cancel or once a cut is made.
  bool operator()(int32_t step, const int32_t* step_codes, int32_t count) {
    {
      std::lock_guard lock(job_.mutex);
      if (step == 0) job_.stats.prefillMs = job_.ms_since_start();
      job_.codes.insert(job_.codes.end(), step_codes, step_codes + std::min(count, codebooks_));
      job_.codes.resize(job_.codes.size() + static_cast<size_t>(std::max(0, codebooks_ - count)), -1);
      note_end_of_audio(step, step_codes, std::min(count, codebooks_));
      if (cut_ && !cut_made_) look_for_cut(step);
    }
    job_.frames_ready.notify_all();
    return !job_.cancel_requested() && !cut_made_;
  }

 private:
  void note_end_of_audio(int32_t step, const int32_t* step_codes, int32_t count) {
    // The first end found this way stands; later end codes do not move it.
    if (job_.end_frame != -1) return;
    // Codebook k runs k rows behind codebook 0, so a code in column k belongs to the frame k rows
    // earlier. Scanning from the highest column finds the earliest such frame: with 10 prefix
    // rows, step 20 and k = 3, the end is frame 27.
    for (int32_t k = count - 1; k >= 0; --k) {
      if (step_codes[k] == end_of_audio_) {
        job_.end_frame = std::max(0, step + job_.prefix_rows - k);
        return;
      }
    }
  }

  void look_for_cut(int32_t step) {
    // A frame is complete only when its last codebook has arrived, codebooks_ - 1 steps after its
    // first. With 9 codebooks, step 8 completes frame 0 and earlier steps give a negative j.
    const int32_t j = step + 1 - codebooks_;
    if (j < 0) return;
    // Frame j's codes lie along the delay diagonal.
    frame_.resize(static_cast<size_t>(codebooks_));
    for (int32_t k = 0; k < codebooks_; ++k) {
      // The last k reads row prefix_rows + step, the one just appended, so this must run after the
      // insert and the padding.
      frame_[k] = job_.codes[static_cast<size_t>(job_.prefix_rows + j + k) * codebooks_ + k];
    }
    if (auto end = cut_->add_frame(j, frame_.data(), codebooks_)) {
      cut_made_ = true;
      const int32_t cut_end = job_.prefix_rows + *end;
      // add_frame counts from the first generated frame, while end_frame also counts the prefix
      // rows. A cut may only bring the end forward.
      if (job_.end_frame < 0 || cut_end < job_.end_frame) job_.end_frame = cut_end;
    }
  }

  SpeechJob& job_;
  int32_t codebooks_;
  int32_t end_of_audio_;
  std::optional<ShortTextCut> cut_;
  bool cut_made_ = false;
  std::vector<int32_t> frame_;
};

Outcome generate(SpeechJob& job) {
  SpeechEngine& engine = job.engine;
  Backbone& backbone = *engine.backbone;
  void* normaliser = engine.normaliser();
  std::string text =
      normalize_text_for_language(*engine.normaliser_api, normaliser, language_table(), job.text, job.language);

  const ShortTextSettings& short_settings = short_text_settings();
  const auto filler = short_settings.fillers.find(job.language);
  // Words are counted in the job's own text, not in the normalised text that gets extended.
  const int32_t words = count_words(job.text);
  // A language without a filler entry is handled as ordinary text, however few its words. The flag
  // also feeds the frame budget and switches on the cut search in FrameHandoff.
  const bool is_short = words >= 1 && words <= short_settings.max_words && filler != short_settings.fillers.end();
  if (is_short) {
    text = extend_short_text(std::move(text), short_settings, filler->second, backbone.tokenizer().pause_ids.size());
  }

  const GenerationSettings& settings = generation_settings();
  Conditioning conditioning;
  conditioning.speaker_embedding = job.speaker_embedding;
  conditioning.silence_prefill_frames = settings.silence_prefill_default;
  std::unique_ptr<BackbonePrompt> prompt;
  std::string message;
  switch (backbone.build_prompt(text, conditioning, prompt, message)) {
    case ModelResult::ok: break;
    case ModelResult::aborted: return aborted();
    case ModelResult::failed: return failure(TZ_FAILED, "Could not read the text: " + message);
  }

  const int32_t codebooks = backbone.codebooks();
  const int32_t budget =
      frame_budget(job.frame_limit, job.text.size(), is_short, codebooks, backbone.context_length(), prompt->length());
  if (budget < 16) return failure(TZ_FAILED, "The text is too long for one go.");

  {
    // Collected before taking the lock, so that other threads wait only for the move below.
    std::vector<int32_t> prefix = backbone.collect_frame_codes(*prompt);
    std::lock_guard lock(job.mutex);
    // Only whole rows are kept: 40 codes with 9 codebooks make 4 rows, and the resize drops the
    // last 4 codes. A partial row would shift every generated row after it.
    job.prefix_rows = codebooks > 0 ? static_cast<int32_t>(prefix.size() / codebooks) : 0;
    prefix.resize(static_cast<size_t>(job.prefix_rows) * codebooks);
    job.codes = std::move(prefix);
    // Set under the same lock as the codes and the row count, so a thread that sees the flag under
    // the mutex sees both. This block must come before generation, since the handoff appends to
    // these codes and uses prefix_rows.
    job.prefix_ready = true;
  }
  job.frames_ready.notify_all();

  SamplerSettings sampler{settings.temperature,
                          settings.topk,
                          settings.top_p,
                          settings.min_p,
                          settings.repetition_penalty,
                          settings.repetition_window,
                          settings.repetition_codebooks,
                          job.seed};
  FrameHandoff handoff(job, codebooks, backbone.end_of_audio_id(), is_short ? &short_settings : nullptr);
  int32_t frames = -1, end_frame = -1;
  // The handoff goes by reference, so its cut state lives in this one object for the whole run.
  const ModelResult result =
      backbone.generate(*prompt, budget, sampler, job.cfg_scale, std::ref(handoff), frames, end_frame);
  if (result == ModelResult::aborted) return aborted();
  // Checked before the general failure, because a cancel also makes the handoff stop generation
  // and should be reported as a cancel.
  if (job.cancel_requested()) return failure(TZ_CANCELLED, "Cancelled.");
  if (result != ModelResult::ok || frames < 0) return failure(TZ_FAILED, "Speech generation failed.");

  std::lock_guard lock(job.mutex);
  job.stats.frames = frames;
  // The earliest known end wins, whether it came from the handoff or from the backbone.
  if (end_frame >= 0 && (job.end_frame == -1 || job.end_frame > end_frame)) job.end_frame = end_frame;
  // An end at or before the prefix leaves no generated frame: with 10 prefix rows, an end of 10
  // fails and 11 passes. An end of -1, meaning none was found, passes too.
  if (job.end_frame >= 0 && job.end_frame <= job.prefix_rows) {
    return failure(TZ_FAILED, "The voice engine made no speech for this text.");
  }
  return {};
}

}  // namespace

// Standard exceptions become a failed job here instead of leaving the thread's function, which
// would end the process. They also reach the final block, so waiting threads still see
// generation_done.
void run_generation(SpeechJob& job) {
  Outcome outcome;
  try {
    outcome = generate(job);
  } catch (const std::exception& e) {
    outcome = failure(TZ_FAILED, e.what());
  }
  // Called before the job's mutex is taken, so the engine is not stopped with that lock held.
  if (outcome.aborted) job.engine.stop(abort_message());
  {
    std::lock_guard lock(job.mutex);
    if (!outcome.aborted) job.stats.backboneMs = job.ms_since_start();
    // The failure is recorded under the same lock as generation_done, so a thread that sees the
    // job done also sees why it failed.
    if (outcome.code != 0) job.fail_locked(outcome.code, outcome.text);
    job.generation_done = true;
  }
  job.frames_ready.notify_all();
}

}  // namespace tavro::zezuz
