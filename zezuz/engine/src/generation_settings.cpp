/*
 * Parses a JSON settings document into a plain struct, keeps one parsed copy for the process, and
 * bends loud samples by a curve taken from that copy. The first caller pays for the parse, and
 * later callers read the finished struct. The limiter without a curve argument computes its curve
 * from those settings once and passes it to the other overload, which does the work.
 */
#include "generation_settings.h"

#include "embedded_documents.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <mutex>
#include <optional>

namespace tavro::zezuz {

// Fields are fetched with at() and get(), so a missing key or a wrong JSON type throws and no
// field silently keeps its zero default. Ranges are not checked here.
GenerationSettings parse_generation_settings(std::string_view document) {
  const auto doc = nlohmann::json::parse(document.begin(), document.end());
  const auto& sampling = doc.at("sampling");
  const auto& audio = doc.at("audio_max_seconds");
  GenerationSettings s;
  s.sample_rate = doc.at("sample_rate").get<int32_t>();
  s.temperature = sampling.at("temperature").get<float>();
  s.top_p = sampling.at("top_p").get<float>();
  s.min_p = sampling.at("min_p").get<float>();
  s.repetition_penalty = sampling.at("repetition_penalty").get<float>();
  s.topk = sampling.at("topk").get<int32_t>();
  s.repetition_window = sampling.at("repetition_window").get<int32_t>();
  s.repetition_codebooks = sampling.at("repetition_codebooks").get<int32_t>();
  s.silence_prefill_default = doc.at("silence_prefill_frames").at("default").get<int32_t>();
  s.silence_prefill_max = doc.at("silence_prefill_frames").at("max").get<int32_t>();
  s.decode_context_frames = doc.at("decode_context_frames").get<int32_t>();
  s.reference_max_frames = doc.at("reference_max_frames").get<int32_t>();
  s.max_frames = doc.at("max_frames").get<int32_t>();
  s.stream_codebooks_default = doc.at("stream_codebooks").at("default").get<int32_t>();
  // Only the exact string "first" sets the flag; another string reads as false without an error.
  s.stream_first_chunk_only = doc.at("stream_codebooks").at("scope").get<std::string>() == "first";
  s.reference_max_seconds = audio.at("reference").get<double>();
  s.upload_max_seconds = audio.at("upload").get<double>();
  s.edit_max_seconds = audio.at("edit").get<double>();
  s.output_limit_dbfs = doc.at("output_limit_dbfs").get<double>();
  return s;
}

const GenerationSettings& generation_settings() {
  static std::once_flag once;
  static std::optional<GenerationSettings> settings;
  // If parsing throws, the flag stays unset and the exception reaches the caller, so the next call
  // parses again and the optional is never read empty.
  std::call_once(once, [] { settings = parse_generation_settings(generation_document()); });
  return *settings;
}

LimiterCurve limiter_curve(double limit_dbfs) {
  // For example, -6 dBFS gives a knee of about 0.501 and a span of 0.499, while 0 dBFS gives a
  // knee of 1 and a span of 0.
  const float knee = static_cast<float>(std::pow(10.0, limit_dbfs / 20.0));
  return {knee, 1.0f - knee};
}

// The curve leaves the knee with slope 1, so there is no kink, and tends to knee + span. With knee
// and span both 0.5, a sample of -1.0 becomes -(0.5 + 0.5 * tanh(1)), about -0.88.
void apply_output_limiter(float* samples, size_t count, LimiterCurve curve) {
  for (size_t i = 0; i < count; ++i) {
    const float x = samples[i];
    const float magnitude = std::fabs(x);
    if (!(magnitude > curve.knee)) continue;  // also lets NaN through
    // A zero span makes the tanh argument infinite and the result the knee: a hard clip.
    const float bent = curve.knee + curve.span * std::tanh((magnitude - curve.knee) / curve.span);
    samples[i] = std::copysign(bent, x);
  }
}

void apply_output_limiter(float* samples, size_t count) {
  static const LimiterCurve curve = limiter_curve(generation_settings().output_limit_dbfs);
  apply_output_limiter(samples, count, curve);
}

}  // namespace tavro::zezuz
