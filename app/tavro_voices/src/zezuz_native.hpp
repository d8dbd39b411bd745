#pragma once

#include "tavro_voices/zezuz_voice_engine.hpp"
#include "zezuz_library.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::voices {

// The native engine of one Zezuz worker. Every call runs on that worker's
// thread, which also makes the library's per-thread error text the right one.
class ZezuzNative {
 public:
  // Opens and binds the library, checks the model files and makes the
  // engine. Throws VoiceEngineException (or NativeLibraryError).
  explicit ZezuzNative(const ZezuzEngineConfig& config);
  ~ZezuzNative();
  ZezuzNative(const ZezuzNative&) = delete;
  ZezuzNative& operator=(const ZezuzNative&) = delete;

  // Speaks the words, handing each block read to onPart. Ends with
  // VoiceEngineCancelled when the request's flag is set or stop() turns true.
  ZezuzStats speak(const std::string& words, const std::optional<std::string>& language,
                   const std::vector<float>& embedding, int seed, std::int64_t cancelAddress,
                   const std::function<void(std::vector<float>)>& onPart, const std::function<bool()>& stop);
  std::vector<float> embed(const std::vector<float>& recording, int rate);

 private:
  ZezuzEngineConfig config_;
  ZezuzLib lib_;
  TzEngine* ctx_ = nullptr;
  int dim_ = 0;
};

}  // namespace tavro::voices
