// The speech model's request defaults and limits, read once from the
// generation settings document, and the soft output limiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro::zezuz {

struct GenerationSettings {
  int32_t sample_rate = 0;
  float temperature = 0, top_p = 0, min_p = 0, repetition_penalty = 0;
  int32_t topk = 0, repetition_window = 0, repetition_codebooks = 0;
  int32_t silence_prefill_default = 0, silence_prefill_max = 0;
  int32_t decode_context_frames = 0, reference_max_frames = 0, max_frames = 0;
  int32_t stream_codebooks_default = 0;
  bool stream_first_chunk_only = false;
  double reference_max_seconds = 0, upload_max_seconds = 0, edit_max_seconds = 0;
  double output_limit_dbfs = 0;
};

// Parses a generation settings document; throws the JSON library's error on a bad one.
GenerationSettings parse_generation_settings(std::string_view document);

// The process's settings, read from the compiled-in document on first use.
const GenerationSettings& generation_settings();

// The limiter's knee k and span c (1 - k) for a knee in dBFS.
struct LimiterCurve {
  float knee;
  float span;
};
LimiterCurve limiter_curve(double limit_dbfs);

// Bends samples above the knee smoothly toward full scale, in place.
void apply_output_limiter(float* samples, size_t count, LimiterCurve curve);
void apply_output_limiter(float* samples, size_t count);

}  // namespace tavro::zezuz
