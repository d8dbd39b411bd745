/*
 * Turns a prompt into frames of codes by alternating between sampling a frame from the latest
 * logits and running the model on that frame to get the next ones. The public entry checks its
 * input, builds the speaker-free prompt if guidance is on, and hands the work to one of two loops.
 * The cached loop prefills one slot per sequence and then decodes a row at a time, while the other
 * reruns the full forward pass over a growing row table. Both sample through the conditional
 * sequence's state and feed the same sampled row to the two guided sequences. Failures travel back
 * as a negative frame count, and the entry then undoes what was appended to the codes.
 */
#include "zezuz3/generate.h"
#include "diagnostics.h"

#include "zezuz3/decode.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prefill.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

// The codec's frame rate, which the timing line's real-time factor assumes.
constexpr double kFramesPerSecond = 15.0;

// Callers test frames for failure; status then says which kind. A default Run is already a
// failure.
struct Run {
  int32_t frames = -1;
  ModelResult status = ModelResult::failed;
};

// An ok status is turned into failed here, so that a Run with -1 frames cannot report success.
Run failed(ModelResult status) { return {-1, status == ModelResult::ok ? ModelResult::failed : status}; }

// The prompt keeps its rows as integers, but the row checks and forward passes read floats.
std::vector<float> as_float_rows(const std::vector<int32_t>& rows) {
  return std::vector<float>(rows.begin(), rows.end());
}

// The length comes from guided, so it must be sized beforehand and both inputs must hold at least
// as many values.
void guide(const std::vector<float>& conditional, const std::vector<float>& unconditional, float scale,
           std::vector<float>& guided) {
  guidance_mix(conditional.data(), unconditional.data(), guided.size(), guided.data(), scale);
}

// The position starts at the row just after the prompt: a prompt of 120 rows fills 0 to 119, so
// the first generated row is 120.
SequenceState first_sequence(int32_t slot, const Zezuz3Prompt& prompt, int32_t delay) {
  SequenceState q;
  q.slot = slot;
  q.position = prompt.n_rows;
  q.delay = delay;
  q.accent = prompt.accent;
  q.accent_strength = prompt.accent_strength;
  return q;
}

// Bundles references and pointers to the caller's objects and owns none of them, so it must not
// outlive the call that filled it.
struct KvRun {
  const Zezuz3Model& model;
  const Zezuz3Prompt& prompt;
  const std::vector<float>& rows;
  // Null without guidance, and guidance_rows is null in the same case; the loop tests only this
  // one.
  const Zezuz3Prompt* guidance;  // the unconditional prompt under guidance
  const std::vector<float>* guidance_rows;
  int32_t max_frames;
  float cfg_scale;
  const SamplerOptions& options;
  std::vector<int32_t>& codes_out;
  int32_t* end_frame_out;
  const FrameCallback& callback;
  const SteeringPlan* plan;
  const AlignmentProbe* probe;
};

// Returns early from several places without cleaning up, because the caller owns state and sampler
// and frees them afterwards.
Run generate_kv_in(const KvRun& r, KvState& state, FrameSampler& sampler) {
  const Zezuz3Model& m = r.model;
  const bool guided = r.guidance != nullptr;
  const bool steering = r.plan && steering_plan_active(*r.plan);
  const bool probing = r.probe && r.probe->active();
  Zezuz3BatchFeatures features;
  features.probe_max_text = probing ? r.probe->text_length : 0;
  // Both slots get the same capacity, so the longer prompt decides it: prompts of 120 and 118 rows
  // with 200 frames need 320 rows per slot.
  const int32_t longest = std::max(r.prompt.n_rows, guided ? r.guidance->n_rows : 0);
  if (!kv_state_init(state, m, guided ? 2 : 1, longest + r.max_frames,
                     steering ? r.plan->sources : std::vector<int32_t>{}, features)) {
    return failed(ModelResult::failed);
  }
  frame_sampler_init(sampler, r.options, m);
  SequenceState conditional = first_sequence(0, r.prompt, r.prompt.silence_rows);
  if (probing) {
    conditional.probe_heads = r.probe->heads;
    conditional.window_heads = r.probe->window_heads;
    conditional.probe_text_start = r.probe->text_start;
    conditional.probe_text_length = r.probe->text_length;
  }
  // Takes the delay from the conditional prompt, not from its own, so both sequences count it
  // alike. Without guidance the empty state is never added to the decoded sequences.
  SequenceState unconditional = guided ? first_sequence(1, *r.guidance, r.prompt.silence_rows) : SequenceState{};
  // One frame's logits hold a block of audio_vocab values per codebook; 8 codebooks of 1024 would
  // make 8192.
  const size_t row = size_t{m.n_codebooks} * m.audio_vocab;
  std::vector<float> logits(row, 0.0f), unconditional_logits, guided_logits;
  ModelResult prefilled;
  if (guided) {
    unconditional_logits.assign(row, 0.0f);
    guided_logits.assign(row, 0.0f);
    prefilled =
        zezuz3_prefill_pair(state, 0, r.rows.data(), r.prompt.n_rows, r.prompt, logits.data(), 1,
                            r.guidance_rows->data(), r.guidance->n_rows, *r.guidance, unconditional_logits.data());
  } else {
    prefilled = zezuz3_prefill(state, 0, r.rows.data(), r.prompt.n_rows, r.prompt, logits.data());
  }
  if (prefilled != ModelResult::ok) return failed(prefilled);
  // Logged before guidance is mixed in, and even when no heads are probed. Since the prefill gives
  // the first set, a run of n decode steps logs n + 1 sets but at most n probe results.
  if (r.probe && r.probe->step_logits)
    r.probe->step_logits->insert(r.probe->step_logits->end(), logits.begin(), logits.end());

  // Started after the prefill, so the reported rate covers the decode loop alone.
  const auto started = std::chrono::steady_clock::now();
  int32_t steps = 0;
  std::vector<SequenceState*> sequences{&conditional};
  if (guided) sequences.push_back(&unconditional);
  for (;;) {
    if (guided) guide(logits, unconditional_logits, r.cfg_scale, guided_logits);
    // Only the conditional state is sampled, from the guided logits if there are any; its step,
    // end and done flag speak for the whole run.
    zezuz3_sample_frame(m, conditional, sampler, guided ? guided_logits.data() : logits.data(), r.codes_out,
                        r.max_frames, r.callback);
    // Tested before decoding, so the last frame costs no decode step whose logits nobody would
    // read.
    if (conditional.done) {
      *r.end_frame_out = conditional.end_frame;
      // Sampling can finish on the prefill's logits, leaving zero steps to divide by. Otherwise
      // 150 steps in 2 s give 75 frames/s and a real-time factor of 2 * 15 / 150 = 0.2.
      if (steps > 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        diagnose("generate(kv%s): %d decode steps in %.3fs = %.1f frames/s, RTF=%.3f\n", guided ? "+cfg" : "", steps,
                 seconds, steps / seconds, seconds * kFramesPerSecond / steps);
      }
      return {conditional.step, ModelResult::ok};
    }
    // Both sequences must continue with the same sampled row, so that their next logits differ
    // only through their prompts and can be mixed.
    if (guided) {
      unconditional.token_row = conditional.token_row;
      unconditional.done = conditional.done;
    }
    // The delta belongs to the step about to run, so it is set after sampling and before the
    // decode. Both sequences get the same one.
    if (steering) {
      steering_delta_at(*r.plan, conditional.step, conditional.steering_delta);
      if (guided) unconditional.steering_delta = conditional.steering_delta;
    }
    const ModelResult stepped = zezuz3_decode_step(state, sequences);
    if (stepped != ModelResult::ok) return failed(stepped);
    std::copy_n(kv_state_slot_logits(state, 0), row, logits.begin());
    if (r.probe && r.probe->step_logits)
      r.probe->step_logits->insert(r.probe->step_logits->end(), logits.begin(), logits.end());
    if (probing && r.probe->results) r.probe->results->emplace_back(conditional.probe_peak, conditional.probe_centroid);
    if (guided) std::copy_n(kv_state_slot_logits(state, 1), row, unconditional_logits.begin());
    ++steps;
  }
}

// Owns the cache and the sampler, so every exit of the loop is followed by the same cleanup. If
// the cache cannot be set up, the sampler is freed without having been initialised, so freeing
// must accept a default-constructed one.
Run generate_kv(const KvRun& r) {
  KvState state;
  FrameSampler sampler;
  const Run run = generate_kv_in(r, state, sampler);
  frame_sampler_free(sampler);
  kv_state_reset(state);
  kv_state_free(state);
  return run;
}

// Keeps no cache: each frame runs the model over all rows so far, and twice under guidance, so the
// cost per frame grows with the sequence.
Run generate_recompute(const Zezuz3Model& m, const Zezuz3Prompt& prompt, const std::vector<float>& rows,
                       const Zezuz3Prompt* guidance, const std::vector<float>* guidance_rows, int32_t max_frames,
                       float cfg_scale, const SamplerOptions& options, std::vector<int32_t>& codes_out,
                       int32_t* end_frame_out, const FrameCallback& callback) {
  const size_t width = size_t{m.n_codebooks} + 1, row = size_t{m.n_codebooks} * m.audio_vocab;
  std::vector<float> sequence = rows, unconditional_sequence;
  sequence.reserve((static_cast<size_t>(prompt.n_rows) + std::max(0, max_frames)) * width);
  if (guidance) {
    unconditional_sequence = *guidance_rows;
    unconditional_sequence.reserve((static_cast<size_t>(guidance->n_rows) + std::max(0, max_frames)) * width);
  }
  FrameSampler sampler;
  frame_sampler_init(sampler, options, m);
  // Slot -1 stands for no cache slot, and the position is cleared because the row count here comes
  // from the length of the sequence itself.
  SequenceState q = first_sequence(-1, prompt, prompt.silence_rows);
  q.position = 0;
  std::vector<float> guided(row), all;
  Run run{0, ModelResult::ok};
  for (int32_t frame = 0; frame < max_frames; ++frame) {
    const int32_t n = static_cast<int32_t>(sequence.size() / width);
    ModelResult result = zezuz3_full_logits(m, sequence.data(), n, prompt, all);
    if (result != ModelResult::ok) {
      run = failed(result);
      break;
    }
    // Only the last row's logits predict the next frame. They are copied out because the
    // unconditional pass below reuses the same buffer.
    std::copy_n(all.end() - static_cast<std::ptrdiff_t>(row), row, guided.begin());
    if (guidance) {
      const int32_t un = static_cast<int32_t>(unconditional_sequence.size() / width);
      result = zezuz3_full_logits(m, unconditional_sequence.data(), un, *guidance, all);
      if (result != ModelResult::ok) {
        run = failed(result);
        break;
      }
      // guided is about to become the output of the mix, so its conditional logits move to a
      // separate vector first.
      const std::vector<float> conditional = guided;
      const std::vector<float> unconditional(all.end() - static_cast<std::ptrdiff_t>(row), all.end());
      guide(conditional, unconditional, cfg_scale, guided);
    }
    zezuz3_sample_frame(m, q, sampler, guided.data(), codes_out, max_frames, callback);
    if (q.done) break;
    // The appended row must hold exactly width values, since the next pass derives its row count
    // by dividing the length by width.
    sequence.insert(sequence.end(), q.token_row.begin(), q.token_row.end());
    if (guidance) unconditional_sequence.insert(unconditional_sequence.end(), q.token_row.begin(), q.token_row.end());
  }
  frame_sampler_free(sampler);
  // The sampler is already freed here, which is why errors break out of the loop instead of
  // returning at once.
  if (run.frames < 0) return run;
  *end_frame_out = q.end_frame;
  return {q.step, ModelResult::ok};
}

// The subtraction is done in 64 bits, so large arguments cannot overflow: a context of 4096 with
// 1000 frames leaves room for 3096 prompt rows. The table's size is compared before
// zezuz3_check_rows reads n_rows rows from it.
bool fits_context(const Zezuz3Model& m, const Zezuz3Prompt& p, const std::vector<float>& rows, int32_t max_frames) {
  const size_t width = size_t{m.n_codebooks} + 1;
  return max_frames >= 1 && p.n_rows >= 1 && int64_t{m.context_length} - max_frames >= p.n_rows &&
         p.rows.size() == static_cast<size_t>(p.n_rows) * width && p.silence_rows >= 0 && p.silence_rows <= p.n_rows &&
         zezuz3_check_rows(m, rows.data(), p.n_rows);
}

}  // namespace

int32_t zezuz3_generate(const Zezuz3Model& m, const Zezuz3Prompt& prompt, int32_t max_frames,
                        const SamplerOptions& options, std::vector<int32_t>& codes_out, int32_t* end_frame_out,
                        float cfg_scale, bool use_kv, std::vector<int32_t>* rows_out, const FrameCallback& callback,
                        const SteeringPlan* plan, const AlignmentProbe* probe, ModelResult* status) {
  int32_t end_frame = -1;
  // Falls back to a local, so the loops can write the end frame without testing for null.
  int32_t* const end = end_frame_out ? end_frame_out : &end_frame;
  *end = -1;
  ModelResult ignored;
  ModelResult& outcome = status ? *status : ignored;
  // Set to failed up front, so each early return below reports a failure without setting it again.
  outcome = ModelResult::failed;
  if (!std::isfinite(cfg_scale) || cfg_scale < 0) {
    diagnose("zezuz3: speaker CFG scale must be finite and nonnegative\n");
    return -1;
  }
  const std::vector<float> rows = as_float_rows(prompt.rows);
  if (!fits_context(m, prompt, rows, max_frames)) {
    diagnose("zezuz3: prompt and generation exceed model context\n");
    return -1;
  }
  const bool guided = cfg_scale != 1.0f;
  Zezuz3Prompt unconditional;
  std::vector<float> unconditional_rows;
  if (guided) {
    // The accent is copied over afterwards, so guidance does not push against it.
    if (!zezuz3_speaker_cfg_prompt(m, prompt, unconditional)) return -1;
    unconditional.accent = prompt.accent;
    unconditional.accent_strength = prompt.accent_strength;
    unconditional_rows = as_float_rows(unconditional.rows);
  }
  // codes_out may already hold earlier codes; this mark is where a failed run is cut back to and
  // where this run's frames start.
  const size_t entry_size = codes_out.size();
  Run run;
  if (use_kv) {
    const KvRun r{m,
                  prompt,
                  rows,
                  guided ? &unconditional : nullptr,
                  guided ? &unconditional_rows : nullptr,
                  max_frames,
                  cfg_scale,
                  options,
                  codes_out,
                  end,
                  callback,
                  plan,
                  probe};
    run = generate_kv(r);
  } else if (plan && steering_plan_active(*plan)) {
    diagnose("zezuz3: hidden-space steering needs the KV decode path (drop --recompute)\n");
    return -1;
  } else if (probe && (probe->active() || probe->step_logits)) {
    diagnose("zezuz3: the alignment probe and step logits need the KV decode path (drop --recompute)\n");
    return -1;
  } else {
    run = generate_recompute(m, prompt, rows, guided ? &unconditional : nullptr, guided ? &unconditional_rows : nullptr,
                             max_frames, cfg_scale, options, codes_out, end, callback);
  }
  // Drops the codes of a partly finished run, though the callback may already have received some
  // of its frames.
  if (run.frames < 0) {
    codes_out.resize(entry_size);
    *end = -1;
    outcome = run.status;
    return -1;
  }
  if (rows_out) {
    const size_t width = size_t{m.n_codebooks} + 1;
    rows_out->clear();
    rows_out->reserve((static_cast<size_t>(prompt.n_rows) + run.frames) * width);
    rows_out->insert(rows_out->end(), prompt.rows.begin(), prompt.rows.end());
    for (int32_t i = 0; i < run.frames; ++i) {
      // With 16 codes present on entry and 8 codebooks, frame 2 starts at 16 + 8 * 2 = 32. Each
      // generated row ends with text_vocab in its text column.
      const auto from = codes_out.begin() + static_cast<std::ptrdiff_t>(entry_size + size_t{m.n_codebooks} * i);
      rows_out->insert(rows_out->end(), from, from + m.n_codebooks);
      rows_out->push_back(static_cast<int32_t>(m.text_vocab));
    }
  }
  outcome = ModelResult::ok;
  return run.frames;
}

}  // namespace tavro::zezuz
