#pragma once

#include <tavro/audio/engines/device_read_engine.hpp>
#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro/bloc/speech/ming_install_cubit.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One consistent picture of the speech engines on this computer for the
// speech screens: the engine catalogue with each engine's state, the
// reading and dictation engines chosen and the ones used automatically.
namespace tavro::bloc {

struct SpeechHere {
  std::vector<audio::EngineInfo> engines;  // in catalogue order
  std::optional<std::string> dictationChosen;
  std::optional<std::string> dictationAutomatic;
  std::optional<std::string> readChosen;  // the "readAloudEngine" preference, when it is what reads
  std::string readAutomatic = "system";

  std::optional<audio::EngineInfo> engine(const std::optional<std::string>& id) const;
  // Built in, installed or with a key added, in catalogue order: the rows a
  // picker may offer for the role.
  std::vector<audio::EngineInfo> ready(audio::EngineRole role) const;
  // "2 installed · 1.2 GB", or "Nothing downloaded".
  std::string downloads() const;
};

// Where the picture comes from. The dictation models, the Ming install and
// the reading-engine choice are optional: without them the picture has no
// dictation rows, no Ming progress and the automatic "system" reader.
struct SpeechSources {
  audio::VoiceStudio& studio;
  VoicesCubit& voices;
  VoiceModelsCubit* voiceModels = nullptr;
  MingInstallCubit* mingInstall = nullptr;
  audio::DeviceReadEngine* readEngine = nullptr;
};

SpeechHere speechHere(const SpeechSources& sources);

// Calls onChange after every new state of the voices, the dictation models
// and the Ming install, so a view can build its picture again; the
// subscriptions end when dropped.
std::vector<platform::Subscription> watchSpeech(const SpeechSources& sources, std::function<void()> onChange);

// Whole megabytes, halves away from zero: "1 MB" for 1,319,664 bytes.
std::string megabytes(std::int64_t bytes);

}  // namespace tavro::bloc
