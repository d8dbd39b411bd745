#pragma once

#include "tavro_voices/local_voice_engine.hpp"
#include "tavro_voices/native_libraries.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavro::voices {

// What a synthesis gives back: the samples at the library's rate.
struct LocalSpeech {
  std::vector<float> samples;
  int sampleRate = 0;
};

// libqwen's models and voice references on one worker. Every call runs on
// that worker's thread.
class LocalVoiceNative {
 public:
  // Opens libqwen and libggml (and libtavro_cancel when it is there) from
  // the library folder and binds them.
  explicit LocalVoiceNative(const LocalVoiceEngineConfig& config);
  // Frees the design model, every kept voice reference and the speak model.
  ~LocalVoiceNative();
  LocalVoiceNative(const LocalVoiceNative&) = delete;
  LocalVoiceNative& operator=(const LocalVoiceNative&) = delete;

  LocalSpeech design(const std::string& description, const std::string& text, std::int64_t seed,
                     const std::string& language);
  LocalSpeech speak(const std::string& text, const std::string& referenceId, const std::vector<float>& samples,
                    const std::string& transcript, std::int64_t seed, const std::string& language,
                    std::int64_t cancelAddress);
  void releaseDesign();

 private:
  struct Functions;
  struct VoiceRef;

  void* load(const std::optional<std::string>& path, const char* what);
  LocalSpeech synthesize(void* model, void* params);
  std::string error() const;

  LocalVoiceEngineConfig config_;
  NativeLibrary qwen_;
  NativeLibrary ggml_;
  std::optional<NativeLibrary> cancel_;
  std::unique_ptr<Functions> fn_;
  void* designModel_ = nullptr;
  void* speakModel_ = nullptr;
  std::map<std::string, void*> references_;  // voice reference records, C-allocated
};

}  // namespace tavro::voices
