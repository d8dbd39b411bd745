/*
 * Turns a text into float samples. speak completes the text and splits it into sentences, and read
 * takes them through the frontend and the model and appends the audio to Request::parts; a piece
 * that is too long is cut by shorter and read again part by part. The parts are joined in reading
 * order and the whole is limited in loudness. Time spent in the frontend and the model is added to
 * two running totals.
 */
#include "tavro_tinyvoca/tiny_voca/model.hpp"

#include "tavro_tinyvoca/frontend/sentences.hpp"
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace tavro::tinyvoca {
namespace {

// The loudest a sample may be, as float samples hold it.
constexpr float kPeak = 0.99f;

// Adds the time of one step to a total, also when the step throws.
class Stopwatch {
 public:
  explicit Stopwatch(std::chrono::microseconds& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~Stopwatch() {
    total_ += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
  }
  Stopwatch(const Stopwatch&) = delete;
  Stopwatch& operator=(const Stopwatch&) = delete;

 private:
  std::chrono::microseconds& total_;
  std::chrono::steady_clock::time_point start_;
};

// Whether the durations add up to at most the limit. They come from the
// model file, which is outside input: a sum that overflows is too long.
bool withinDurations(std::span<const std::int64_t> durations, std::int64_t limit) {
  std::int64_t total = 0;
  for (std::int64_t duration : durations) {
    if (__builtin_add_overflow(total, duration, &total)) return false;
  }
  return total <= limit;
}

}  // namespace

// Holds references to arguments of speak, so it must not outlive that call.
struct TinyVocaModel::Request {
  const TinyVocaVoice& voice;
  const std::function<bool()>& stopped;
  std::vector<std::vector<float>> parts;
};

TinyVocaModel::TinyVocaModel(std::shared_ptr<OrtSession> session, std::unique_ptr<TinyVocaFrontend> frontend)
    : session_(std::move(session)), frontend_(std::move(frontend)) {}

std::vector<float> TinyVocaModel::speak(std::u16string_view text, const TinyVocaVoice& voice,
                                        const std::function<bool()>& stopped) {
  std::vector<std::u16string> pieces;
  {
    Stopwatch timing(frontendTime_);
    pieces = sentences(finished(text));
  }
  Request request{voice, stopped, {}};
  for (const std::u16string& sentence : pieces) read(sentence, request);
  // A stop midway still returns the audio made so far; the empty result below is for a stop before
  // there was any.
  if (!request.parts.empty()) {
    std::vector<float> samples = join(std::move(request.parts));
    limitPeak(samples);
    return samples;
  }
  if (stopped()) return {};
  throw NothingToSay("nothing in the text could be read: vezu-ruvu only reads English for now");
}

void TinyVocaModel::read(std::u16string_view piece, Request& request) {
  if (request.stopped()) return;
  ModelTokens tokens;
  try {
    Stopwatch timing(frontendTime_);
    tokens = frontend_->phonemize(piece);
  } catch (const NothingToSay&) {
    // A piece without speech is skipped; speak throws NothingToSay itself if no piece gave audio
    // and nothing stopped it.
    return;
  }
  if (tokens.ids.size() <= maxTokens) {
    // The optional lets the outputs outlive the stopwatch's scope; they are released at the end of
    // this block, before shorter parts are run.
    std::optional<OrtOutputs> outputs;
    {
      Stopwatch timing(modelTime_);
      outputs.emplace(utterance(tokens, request.voice));
    }
    // The durations are known only after the run, so audio that is too long is dropped here and
    // the piece is cut.
    if (withinDurations(outputs->durations(), maxDurations)) {
      // The one copy out of the runtime's memory.
      const std::span<const float> audio = outputs->audio();
      request.parts.emplace_back(audio.begin(), audio.end());
      return;
    }
  }
  const std::vector<std::u16string> pieces = shorter(piece);
  if (pieces.empty()) throw TooLongToSay(piece);
  // Recursing in order keeps the audio in text order. The parts are shorter than piece, so this
  // ends, at the latest with a single word and TooLongToSay.
  for (const std::u16string& part : pieces) read(part, request);
}

OrtOutputs TinyVocaModel::utterance(const ModelTokens& tokens, const TinyVocaVoice& voice) {
  static constexpr std::array<std::int64_t, 1> kSingle{1};
  static constexpr std::array<float, 1> kSpeed{1.0f};
  static constexpr std::array<float, 1> kPitchShift{0.0f};
  static constexpr std::array<float, 1> kPitchRange{1.0f};
  // One row with a column per token: 12 tokens give {1, 12}. OrtSession::run throws if ids or
  // stress doesn't fit it.
  const std::array<std::int64_t, 2> matrix{1, static_cast<std::int64_t>(tokens.ids.size())};
  const std::array<std::int64_t, 1> voiceNumber{voice.modelNumber};
  // The runtime reads every input where it lies, for the run's length.
  const std::array<OrtInput, 6> inputs{{
      {"tokens", matrix, tokens.ids, std::nullopt},
      {"stress", matrix, tokens.stress, std::nullopt},
      {"voice", kSingle, voiceNumber, std::nullopt},
      {"speed", kSingle, std::nullopt, kSpeed},
      {"pitch_shift", kSingle, std::nullopt, kPitchShift},
      {"pitch_range", kSingle, std::nullopt, kPitchRange},
  }};
  return session_->run(inputs);
}

std::vector<float> TinyVocaModel::join(std::vector<std::vector<float>> parts) {
  if (parts.size() == 1) return std::move(parts.front());
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  std::vector<float> joined;
  joined.reserve(total);
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

void TinyVocaModel::limitPeak(std::vector<float>& samples) {
  double peak = 0;
  for (float& sample : samples) {
    // NaN and infinities become silence before the peak is taken; an infinite peak would scale the
    // finite samples to 0.
    if (!std::isfinite(sample)) sample = 0;
    peak = std::max(peak, static_cast<double>(std::fabs(sample)));
  }
  // Compared as float, so a peak of exactly 0.99f passes; as a double it is slightly above 0.99.
  if (static_cast<float>(peak) <= kPeak) return;
  // One factor for the whole result keeps the pieces' relative loudness: a peak of 1.98 gives 0.5,
  // and a sample of -0.5 becomes -0.25.
  const double scale = 0.99 / peak;
  for (float& sample : samples) sample = static_cast<float>(sample * scale);
}

}  // namespace tavro::tinyvoca
