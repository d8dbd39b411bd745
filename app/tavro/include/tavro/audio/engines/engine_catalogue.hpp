#pragma once

#include "tavro/audio/engines/voice_studio.hpp"

#include <tavro_voices/voice_engine_kind.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Every engine the application knows, for reading aloud, making voices and
// dictation, as rows for the speech settings: what it is, whether it is
// built in, installed, downloadable, needs a key or cannot run here.
namespace tavro::audio {

enum class EngineRole { reads, makesVoices, dictation };
enum class EngineState { builtIn, installed, canDownload, needsKey, keyAdded, cantRun };

// A dictation model as the catalogue shows it.
struct DictationModelInfo {
  std::string id;     // "small", "tiny"
  std::string label;  // "Moonshine Small"
  std::int64_t downloadBytes = 0;
  bool operator==(const DictationModelInfo&) const = default;
};

struct EngineInfo {
  std::string id;
  std::string label;
  std::string model;
  std::optional<std::int64_t> downloadBytes;
  std::set<EngineRole> roles;
  EngineState state = EngineState::cantRun;
  std::optional<std::string> cant;
  std::optional<std::string> caution;
  std::optional<voices::VoiceEngineKindId> kind;
  std::optional<VoicePack> pack;
  std::optional<DictationModelInfo> dictationModel;
  std::optional<std::int64_t> onDisk;
  // The finished files of a download stopped part way, while not installed.
  std::optional<std::int64_t> unfinishedOnDisk;

  bool operator==(const EngineInfo& other) const {
    return id == other.id && state == other.state && downloadBytes == other.downloadBytes && cant == other.cant &&
           caution == other.caution && onDisk == other.onDisk && unfinishedOnDisk == other.unfinishedOnDisk;
  }

  // Label, " · ", model.
  std::string oneLine() const;
  std::string subtitle(bool inUse) const;
};

// A dictation model with whether it is installed and its bytes on disk.
struct DictationModelState {
  DictationModelInfo model;
  bool installed = false;
  std::optional<std::int64_t> onDisk;
  // The finished files of a download stopped part way, while not installed.
  std::optional<std::int64_t> unfinishedOnDisk;
};

std::vector<EngineInfo> speechEngines(VoiceStudio& studio,
                                      const std::optional<std::vector<DictationModelState>>& dictation,
                                      bool elevenLabsKey = false);
EngineInfo dictationEngine(const DictationModelInfo& model, bool installed, std::optional<std::int64_t> onDisk,
                           std::optional<std::int64_t> unfinishedOnDisk = std::nullopt);
std::string moonshineEngineId(const std::string& modelId);
// "2.1 GB" from a billion bytes up, else whole megabytes: "920 MB".
std::string engineSize(std::int64_t bytes);
std::int64_t downloadedBytes(const std::vector<EngineInfo>& rows);
std::string downloadsSummary(const std::vector<EngineInfo>& rows);
// A reading engine worth suggesting for download, or none.
std::optional<EngineInfo> betterReadEngine(const std::vector<EngineInfo>& rows, const std::string& current,
                                           VoiceStudio& studio);

}  // namespace tavro::audio
