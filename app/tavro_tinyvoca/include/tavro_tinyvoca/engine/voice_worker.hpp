#pragma once

#include "tavro_tinyvoca/tiny_voca/assets.hpp"
#include "tavro_tinyvoca/tiny_voca/voice.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The main loop's handle of the voice's worker thread "vezu-ruvu", which
// holds the model (runtime session and front end) for its whole life and
// answers one text at a time, in the order they came.
namespace tavro::tinyvoca {

class VoiceWorker {
 public:
  // Starts the thread and builds the model there from the assets. Fails
  // with a VoiceEngineException holding the text form of what stopped it;
  // the thread has then ended. Without a library path the runtime is looked
  // for beside the program, then by name.
  static platform::Task<std::shared_ptr<VoiceWorker>> spawn(TinyVocaAssets assets, int threads,
                                                            std::optional<std::string> library);
  ~VoiceWorker();

  // The samples of one text, mono float at 24 kHz. Fails with
  // VoiceEngineCancelled when the flag is set before or after synthesis,
  // with a VoiceEngineException holding the synthesis error's text form,
  // or "The basic voice stopped: …" for every pending request when the
  // thread can take no more. Empty for a text with nothing to read.
  platform::Task<std::vector<float>> speak(std::string text, TinyVocaVoice voice,
                                           std::optional<voices::VoiceCancel> cancel);
  // Fails every pending request with VoiceEngineCancelled at once; the
  // thread finishes its current run and ends, releasing the model. The
  // task completes once the thread has ended, so that nothing of the
  // process it runs in is torn down under it.
  platform::Task<void> close();
  // Whether the thread stopped answering (after "The basic voice stopped").
  bool stopped() const;
  // From the thread's start to its model being ready.
  std::chrono::microseconds startUpTime() const { return startUpTime_; }

  struct Core;
  explicit VoiceWorker(std::shared_ptr<Core> core, std::chrono::microseconds startUpTime)
      : core_(std::move(core)), startUpTime_(startUpTime) {}

 private:
  std::shared_ptr<Core> core_;
  std::chrono::microseconds startUpTime_;
};

}  // namespace tavro::tinyvoca
