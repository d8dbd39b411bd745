// A speaker embedding from a short voice sample, through the C interface.
#include "tavro_zezuz/tavro_zezuz.h"

#include "abandoned_memory.h"
#include "abort_guard.h"
#include "c_boundary.h"
#include "polyphase_resampler.h"
#include "speech_engine.h"

#include <algorithm>
#include <vector>

using namespace tavro::zezuz;

namespace {

constexpr int32_t kEncoderRate = 16000;

// Returns 0 with the embedding in out, or an error code with the message set and out untouched.
// The caller must provide room for speaker_dim() floats, since no size is passed in.
int32_t embed(TzEngine* engine, const float* samples, int32_t count, int32_t rate, float* out) {
  if (!engine || !samples || !out || count < 1 || rate < 1) {
    set_last_error("tavro_zezuz: bad arguments");
    return TZ_FAILED;
  }
  // Checked before any work, so an engine that has already stopped reports TZ_STOPPED rather than
  // loading an encoder.
  const std::string sticky = engine->read_sticky_error();
  if (!sticky.empty()) {
    set_last_error("The voice engine stopped earlier (" + sticky + ").");
    return TZ_STOPPED;
  }
  if (engine->speaker_encoder_path.empty()) {
    set_last_error("The speaker encoder isn't installed.");
    return TZ_FAILED;
  }
  // At most one minute of audio.
  const int64_t used = std::min<int64_t>(count, int64_t{rate} * 60);
  // Declared outside the branch because input may point into it until the encoder has run.
  std::vector<float> resampled;
  const float* input = samples;
  int64_t input_count = used;
  int32_t input_rate = rate;
  // Audio at 16000 or 44100 goes to the encoder as it is, with its own rate. Other rates are
  // converted in a single final call: a full minute at 48000 is 2,880,000 samples and comes out as
  // about 960,000.
  if (rate != kEncoderRate && rate != 44100) {
    PolyphaseResampler(rate, kEncoderRate).process(samples, static_cast<size_t>(used), resampled, true);
    input = resampled.data();
    input_count = static_cast<int64_t>(resampled.size());
    input_rate = kEncoderRate;
  }

  auto encoder = make_speaker_encoder();
  std::vector<float> embedding;
  ModelResult result = encoder->load(engine->speaker_encoder_path, engine->speaker_encoder_threads);
  // A failed load skips this step and ends in the same message as a failed embedding; an abort in
  // either step takes the branch below.
  if (result == ModelResult::ok) result = encoder->embed(input, input_count, input_rate, embedding);
  if (result == ModelResult::aborted) {
    abandon(std::move(encoder));  // its state is not trusted after an abort
    engine->stop(abort_message());
    set_last_error(std::string("The voice engine had to stop: ") + abort_message());
    return TZ_STOPPED;
  }
  encoder->reset();
  const int32_t dim = engine->backbone->speaker_dim();
  // The length must match the backbone's speaker size exactly, or the copy below could overrun the
  // caller's buffer.
  if (result != ModelResult::ok || embedding.size() != static_cast<size_t>(dim)) {
    set_last_error("Could not read the voice sample.");
    return TZ_FAILED;
  }
  std::copy(embedding.begin(), embedding.end(), out);
  return 0;
}

}  // namespace

extern "C" int32_t tz_speaker_embedding(TzEngine* engine, const float* samples, int32_t count, int32_t sample_rate,
                                        float* embedding) {
  // Allocations and the encoder's work may throw, and an exception must not unwind into a C
  // caller, so embed runs inside this wrapper with TZ_FAILED as the failure value.
  return at_c_boundary<int32_t>(TZ_FAILED, [&] { return embed(engine, samples, count, sample_rate, embedding); });
}
