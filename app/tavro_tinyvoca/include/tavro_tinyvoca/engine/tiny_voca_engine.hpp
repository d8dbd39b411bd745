#pragma once

#include "tavro_tinyvoca/tiny_voca/assets.hpp"
#include "tavro_tinyvoca/tiny_voca/voice.hpp"

#include <tavro_voices/voice_engine.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The small built-in voice as a speech engine. It does no speech work on
// the caller's thread: the first text starts its worker, which keeps the
// model for every later text until the engine closes.
namespace tavro::tinyvoca {

struct TinyVocaEngineConfig {
  // Where the model and its data come from; read on the first start.
  std::function<platform::Task<TinyVocaAssets>()> assets;
  // Maps a reference that names no built-in voice to one; none gives the
  // default voice.
  std::function<platform::Task<std::optional<TinyVocaVoice>>(const voices::VoiceReference&)> voiceResolver;
  TinyVocaVoice defaultVoice = TinyVocaVoice::m2;
  int threads = 2;
  // The runtime library's path; none looks beside the program, then by name.
  std::optional<std::string> runtimeLibrary;
};

class TinyVocaVoiceEngine final : public voices::VoiceEngine {
 public:
  static constexpr int sampleRate = 24000;

  explicit TinyVocaVoiceEngine(TinyVocaEngineConfig config);
  ~TinyVocaVoiceEngine() override;

  // The text without markup, in the reference's voice. Empty audio for a
  // text with nothing to read; "The basic voice could not start: …" when
  // the worker cannot start (the next call tries again).
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference reference, int seed,
                                           std::string language, std::optional<voices::VoiceCancel> cancel) override;
  platform::Task<voices::VoiceAudio> design(std::string description, int seed, std::string text,
                                            std::string language) override;
  platform::Task<void> releaseDesign() override;
  // Fails every request in flight with VoiceEngineCancelled at once and
  // completes once the worker's thread has ended; the next speak starts a
  // new worker.
  platform::Task<void> close() override;

  // Starts the worker ahead of the first text (or waits for the start in
  // progress); fails as speak does when the worker cannot start.
  platform::Task<void> start();
  // Whether a worker is starting or up.
  bool started() const;
  // Whether a started worker is there and answering.
  bool running() const;

  // "tinyvoca:" and the voice's id names a voice; other references go to
  // the resolver.
  platform::Task<TinyVocaVoice> voiceOf(voices::VoiceReference reference);
  static voices::VoiceReference reference(const TinyVocaVoice& voice);
  // The asset set under root, read on a thread of its own.
  static platform::Task<TinyVocaAssets> readAssets(std::filesystem::path root);
  // Half the processors, at least 2 and at most 4.
  static int defaultThreads(int processors);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro::tinyvoca
