#pragma once

#include "tavro_voices/voice_engine.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Light voice: libtavro_zezuz on the user's machine, run on a worker
// thread of its own. It speaks saved voices only, and streams.
namespace tavro::voices {

// The decoder file given to prepare is not one the engine reads: its bytes,
// not the disk it goes to, are at fault.
class UnreadableDecoder : public VoiceEngineException {
 public:
  using VoiceEngineException::VoiceEngineException;
};

struct ZezuzEngineConfig {
  std::string libDir;  // the folder holding libtavro_zezuz.so
  std::string backbonePath;
  std::string decoderPath;
  std::optional<std::string> speakerEncoderPath;
  int backboneThreads = 2;
  int decoderThreads = 2;
  bool repackDecoder = true;
  double guidanceScale = 1.0;
  int decodeStep = 1;         // codec frames the decoder takes per step
  int firstAudioFrames = 15;  // codec frames generated before the first decode
};

// What the library reports of one finished "speak".
struct ZezuzStats {
  std::int32_t frames = 0;
  std::int32_t samples = 0;
  double prefillMs = 0;
  double backboneMs = 0;
  double decoderMs = 0;
  double firstAudioMs = 0;
  double totalMs = 0;
};

class ZezuzVoiceEngine final : public StreamingVoiceEngine, public LoadStateVoiceEngine {
 public:
  static constexpr int sampleRate = 24'000;

  explicit ZezuzVoiceEngine(ZezuzEngineConfig config);
  ~ZezuzVoiceEngine() override;

  platform::Stream<VoiceAudio> speakParts(std::string text, VoiceReference reference, int seed, std::string language,
                                          std::optional<VoiceCancel> cancel) override;
  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  // Always refused: this engine makes no voices from descriptions.
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  platform::Task<void> releaseDesign() override;
  // Fails every request still waiting with VoiceEngineCancelled, stops the
  // running one at its next read, frees the native engine and ends the
  // worker. The next request starts a new one.
  platform::Task<void> close() override;

  // The voice's speaker embedding: the reference's own, one computed before
  // for its id, or one computed now (and kept in its ".npy" file when it
  // names one).
  platform::Task<std::vector<float>> speakerEmbedding(VoiceReference reference);

  // True from the first answer of the worker until close().
  bool loaded() const override;

  // The engine's state, shared with the requests still running.
  struct Core;

  // Rewrites a downloaded decoder file in its 8-bit form, reporting the
  // share done every 250 ms of the clock once the library knows the total,
  // and 1.0 at the end. A file the library cannot read as a decoder fails
  // with UnreadableDecoder, any other failure with VoiceEngineException.
  static platform::Task<void> quantizeDecoder(std::string input, std::string libDir,
                                              std::function<void(double)> onProgress, std::string output,
                                              platform::Clock& clock);

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro::voices
