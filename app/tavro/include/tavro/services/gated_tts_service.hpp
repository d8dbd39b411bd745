#pragma once

#include "tavro/services/speech_gate.hpp"
#include "tavro/services/tts_service.hpp"

// A voice that closes the speech gate while it speaks, so dictation does
// not take the application's own voice for the author's.
namespace tavro::services {

class GatedTtsService : public TtsService {
 public:
  GatedTtsService(TtsService& voice, SpeechGate& gate) : voice_(voice), gate_(gate) {}

  platform::Task<void> speak(std::string text, std::optional<double> rate) override;
  platform::Task<void> stop() override { return voice_.stop(); }
  void prepare(const std::string& text) override { voice_.prepare(text); }
  platform::Stream<TtsProgress> progress() const override { return voice_.progress(); }

 private:
  TtsService& voice_;
  SpeechGate& gate_;
};

}  // namespace tavro::services
