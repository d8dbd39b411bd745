#pragma once

#include "tavro_voices/voice_engine.hpp"
#include "tavro_voices/voice_engine_kind.hpp"

#include <tavro_platform/async/clock.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Research voice models that developers run under a Python interpreter
// outside the program: a bridge script started as a child process, spoken
// to in JSON lines over its standard input and output.
namespace tavro::voices {

using BridgeEnvironment = std::function<std::optional<std::string>(const std::string&)>;

// Set (to any value) by automated runs of the application, which offer no
// bridges whatever the bridge root holds.
inline constexpr const char* automatedRunVariable = "TAVRO_AUTOMATED_RUN";
// Names the bridge root; unset, the root is "$HOME/tavro-tts-bridge".
inline constexpr const char* bridgeRootVariable = "TAVRO_TTS_BRIDGE";

// The folder for the bridges' process-id files and request folders, which
// only this user may enter: "$XDG_RUNTIME_DIR/tavro" (made with mode 0700
// when missing, refused when it is a link, someone else's or open to
// others), else a new folder made by mkdtemp in the temporary folder.
std::string bridgePrivateFolder(const BridgeEnvironment& environment);

class BridgeVoiceEngine final : public VoiceEngine, public LoadStateVoiceEngine {
 public:
  // kind is voxcpm or ming; privateFolder comes from bridgePrivateFolder.
  BridgeVoiceEngine(VoiceEngineKindId kind, std::string root, std::string privateFolder, platform::Clock& clock);
  ~BridgeVoiceEngine() override;

  platform::Task<VoiceAudio> speak(std::string text, VoiceReference reference, int seed, std::string language,
                                   std::optional<VoiceCancel> cancel) override;
  platform::Task<VoiceAudio> design(std::string description, int seed, std::string text, std::string language) override;
  platform::Task<void> releaseDesign() override;
  // Stops the child, fails its waiting requests with VoiceEngineCancelled
  // and deletes the request folder.
  platform::Task<void> close() override;

  // True while a child process exists.
  bool loaded() const override;

  std::string script() const;       // <root>/bridge/bridge_<kind>.py
  std::string interpreter() const;  // <root>/envs/<env>/bin/python

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

struct BridgeOffer {
  std::string id;
  std::shared_ptr<BridgeVoiceEngine> engine;
};

// The bridges whose interpreter and script both exist, voxcpm before ming.
std::vector<BridgeOffer> discoverBridges(const BridgeEnvironment& environment, const std::string& privateFolder,
                                         platform::Clock& clock);

}  // namespace tavro::voices
