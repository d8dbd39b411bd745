/*
 * Offers any engine's speech as a stream. An engine that can stream supplies its own parts; for
 * others forwardSpeech delivers the one finished result as a single part.
 */
#include "tavro_voices/voice_engine.hpp"

namespace tavro::voices {

namespace {

// Hands speak's single result to a listener that is still listening.
platform::Task<void> forwardSpeech(std::shared_ptr<VoiceEngine> engine, std::string text, VoiceReference reference,
                                   std::optional<VoiceCancel> cancel, platform::StreamHandlers<VoiceAudio> out,
                                   std::shared_ptr<bool> listening) {
  // Result and error are both stored, so the handlers run outside the try and an exception from
  // one is not taken for a failed speak.
  std::optional<VoiceAudio> audio;
  std::exception_ptr error;
  try {
    platform::Task<VoiceAudio> speech =
        engine->speak(std::move(text), std::move(reference), 1, "English", std::move(cancel));
    audio.emplace(co_await speech);
  } catch (...) {
    error = std::current_exception();
  }
  // Ending the subscription only silences the result; stopping the engine is left to cancel.
  if (!*listening) co_return;
  if (error) {
    out.onError(error);
  } else {
    out.onData(*audio);
  }
  // Checked again because the handler just called may have ended the subscription. Done follows an
  // error too.
  if (*listening) out.onDone();
}

}  // namespace

platform::Stream<VoiceAudio> speakInParts(std::shared_ptr<VoiceEngine> engine, std::string text,
                                          VoiceReference reference, std::optional<VoiceCancel> cancel) {
  if (auto* streaming = dynamic_cast<StreamingVoiceEngine*>(engine.get())) {
    return streaming->speakParts(std::move(text), std::move(reference), 1, "English", std::move(cancel));
  }
  return platform::Stream<VoiceAudio>([engine, text = std::move(text), reference = std::move(reference),
                                       cancel = std::move(cancel)](platform::StreamHandlers<VoiceAudio> out) {
    auto listening = std::make_shared<bool>(true);
    // The coroutine takes its arguments by value, so its frame keeps the engine and the flag alive
    // until it ends.
    platform::Task<void> forwarding = forwardSpeech(engine, text, reference, cancel, std::move(out), listening);
    (void)forwarding;
    return platform::Subscription([listening] { *listening = false; });
  });
}

}  // namespace tavro::voices
