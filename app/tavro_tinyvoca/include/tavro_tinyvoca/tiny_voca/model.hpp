#pragma once

#include "tavro_tinyvoca/frontend/frontend.hpp"
#include "tavro_tinyvoca/ort/ort.hpp"
#include "tavro_tinyvoca/tiny_voca/voice.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// One request's text made into mono float samples at 24 kHz: sentence by
// sentence, one model run per piece, a piece too long for one run read
// again in shorter pieces, then joined and kept below full scale. Lives on
// the voice's worker thread.
namespace tavro::tinyvoca {

class TinyVocaModel {
 public:
  static constexpr int sampleRate = 24000;
  // One run takes at most this many tokens, and its durations may add up
  // to at most maxDurations; otherwise the piece is read in shorter pieces.
  static constexpr std::size_t maxTokens = 500;
  static constexpr std::int64_t maxDurations = 3000;

  TinyVocaModel(std::shared_ptr<OrtSession> session, std::unique_ptr<TinyVocaFrontend> frontend);

  // Stops before the next piece once stopped() is true and returns what it
  // has. Throws NothingToSay when no sentence gave sound (and the request
  // was not stopped), TooLongToSay, OrtException, or the front end's other
  // errors.
  std::vector<float> speak(std::u16string_view text, const TinyVocaVoice& voice, const std::function<bool()>& stopped);
  // One run of the model.
  OrtOutputs utterance(const ModelTokens& tokens, const TinyVocaVoice& voice);

  // The parts one after another, nothing between them.
  static std::vector<float> join(std::vector<std::vector<float>> parts);
  // Scales the samples so the loudest sits at 0.99 when it is louder;
  // samples that are not finite become 0 first.
  static void limitPeak(std::vector<float>& samples);

  // Time spent in the front end and in the model, over every request.
  std::chrono::microseconds frontendTime() const { return frontendTime_; }
  std::chrono::microseconds modelTime() const { return modelTime_; }

 private:
  struct Request;
  void read(std::u16string_view piece, Request& request);

  std::shared_ptr<OrtSession> session_;
  std::unique_ptr<TinyVocaFrontend> frontend_;
  std::chrono::microseconds frontendTime_{0};
  std::chrono::microseconds modelTime_{0};
};

}  // namespace tavro::tinyvoca
