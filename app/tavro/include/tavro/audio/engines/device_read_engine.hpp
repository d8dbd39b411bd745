#pragma once

#include "tavro/audio/engines/voice_studio.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro_voices/voice_engine_kind.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Which engine reads aloud on this machine: the author's choice, kept in
// the preferences, or the automatic one; and the machine defaults that the
// graphics memory decides for the heavy developer engines.
namespace tavro::audio {

class DeviceReadEngine {
 public:
  static constexpr const char* preferenceKey = "readAloudEngine";

  DeviceReadEngine(services::PreferencesStore& prefs, VoiceStudio& studio);
  ~DeviceReadEngine();

  // The most recently made instance, if any.
  static DeviceReadEngine* current();

  std::optional<std::string> stored() const;
  // The stored choice when it is what reads aloud here (its engine runs on
  // this machine and nothing takes its place), else none.
  std::optional<std::string> heardChoice();
  // The engine heard: the choice that reads, else the automatic one.
  std::string inUse();
  std::string automatic();
  // Stores the choice (none: automatic), loads the other speak pack when
  // the choice changes it, and derives the system voice flags.
  platform::Task<void> choose(std::optional<std::string> id);
  // The engine that reads character lines, none for the ordinary way.
  std::optional<std::string> lineEngine();

  // The speak pack of a reading engine id, none for any other id.
  static std::optional<VoicePack> speakPackOf(std::string_view id);
  static std::optional<std::string> pickReadingEngine(const std::set<std::string>& present,
                                                      std::optional<std::int64_t> gpuMb);
  static voices::VoiceEngineKindId pickDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds,
                                                    std::optional<std::int64_t> gpuMb);
  static bool roomFor(std::string_view id, std::optional<std::int64_t> gpuMb);
  // The largest graphics memory in MiB that "ruvido-smi" reports or a DRM
  // device under the folder says it has; none when neither knows.
  static std::optional<std::int64_t> gpuMb(const std::filesystem::path& drmFolder = "/sys/class/drm");
  // gpuMb of this machine, measured once per process.
  static std::optional<std::int64_t> machineGpuMb();

  std::optional<std::string> defaultReadingEngine();

 private:
  std::set<std::string> here() const;

  services::PreferencesStore& prefs_;
  VoiceStudio& studio_;
};

}  // namespace tavro::audio
