/*
 * Lets tests run the reading code without a model, a sound device or a system voice. The engine
 * hands out a stream for each request and leaves it to the test's script to fill, fail or hold it.
 * What comes out is then noted by the output or the fallback voice, in plain public fields that
 * the test compares.
 */
#pragma once

#include <tavro/audio/playback/audio_out.hpp>
#include <tavro/services/tts_service.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Test doubles for reading aloud: an engine the test scripts call by call,
// an output that records what it played, and a fallback voice.
namespace tavro::audio::testing {

class ScriptedEngine : public voices::StreamingVoiceEngine {
 public:
  // One request to speak. The test feeds the listener through parts and can look at cancel to see
  // whether the reader gave up.
  struct Call {
    std::string text;
    voices::VoiceCancel cancel;
    platform::StreamController<voices::VoiceAudio> parts;
  };
  // Runs on the loop after each call began, so the take already listens.
  std::function<void(Call&)> script;
  std::vector<std::shared_ptr<Call>> calls;

  platform::Stream<voices::VoiceAudio> speakParts(std::string text, voices::VoiceReference, int, std::string,
                                                  std::optional<voices::VoiceCancel> cancel) override {
    auto call = std::make_shared<Call>();
    call->text = std::move(text);
    if (cancel) call->cancel = *cancel;
    // Listed before the script runs, so a test without a script can still find the call and feed
    // it later.
    calls.push_back(call);
    // Posted and not run here, because the caller has no stream to listen to until this method
    // returns. The call is shared and stays alive until then, but the engine is held by plain
    // pointer and must outlive the posted work.
    platform::postToLoop([this, call] {
      if (script) script(*call);
    });
    return call->parts.stream();
  }
  platform::Task<voices::VoiceAudio> speak(std::string, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    throw voices::VoiceEngineException("Only parts here.");
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("This engine cannot design.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }

  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& call : calls) all.push_back(call->text);
    return all;
  }
};

// A second of sound, in one part, then the end.
inline void speakAtOnce(ScriptedEngine::Call& call) {
  // 24000 samples at 24000 a second. Closing matters as much as the sound, since a reader that
  // joins the parts waits for the end.
  call.parts.add(voices::VoiceAudio(std::vector<float>(24000, 0.1f), 24000));
  call.parts.close();
}

class RecordingOut : public AudioOut {
 public:
  struct Played {
    std::string how;  // "audio" or "parts"
    std::size_t samples = 0;
    double speed = 0;
    bool operator==(const Played&) const = default;
  };
  std::vector<Played> played;
  // When set, playAudio fails with this message and records nothing. The other ways of playing
  // ignore it.
  std::optional<std::string> failWith;
  int stops = 0;

  // Encoded bytes are accepted but leave no trace in played.
  platform::Task<void> play(std::vector<std::uint8_t>) override { co_return; }
  platform::Task<void> playAudio(voices::VoiceAudio audio, Micros, PlayProgress, double speed) override {
    if (failWith) throw std::runtime_error(*failWith);
    played.push_back({"audio", audio.samples().size(), speed});
    co_return;
  }
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio> parts, double speed) override {
    platform::Task<voices::VoiceAudio> joining = joinParts(std::move(parts));
    // Waits for the stream to end, so a whole stream gives one entry with the total of its
    // samples. A stream that is never closed is never recorded.
    voices::VoiceAudio joined = co_await joining;
    played.push_back({"parts", joined.samples().size(), speed});
  }
  platform::Task<void> stop() override {
    ++stops;
    co_return;
  }
};

class RecordingVoice : public services::TtsService {
 public:
  std::vector<std::pair<std::string, std::optional<double>>> spoken;
  int stops = 0;
  std::function<void()> whileSpeaking;

  platform::Task<void> speak(std::string text, std::optional<double> rate) override {
    spoken.emplace_back(std::move(text), rate);
    // Runs after the text is noted and before speak finishes, so a test can step in halfway
    // through a reading.
    if (whileSpeaking) whileSpeaking();
    co_return;
  }
  platform::Task<void> stop() override {
    ++stops;
    co_return;
  }
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }

 private:
  // Nothing is ever added to this, so listeners get a stream without any progress.
  platform::StreamController<services::TtsProgress> progress_;
};

}  // namespace tavro::audio::testing
