#include "tavro/audio/engines/engine_catalogue.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tavro::audio {

namespace {

constexpr const char* kNotHereYet = "not available on this device yet";
constexpr const char* kTooSlowCaution = "too slow to read live on this device: renders in the background";
constexpr std::int64_t kMingDownload = 2'970'486'893;
constexpr std::int64_t kSharedCodecBytes = 291'150'624;
constexpr std::array<std::string_view, 9> kReadingRank{"system",  "tinyvoca", "zezuz", "qwen-light-q4", "qwen-light",
                                                       "qwen-q4", "qwen",     "ming",  "voxcpm"};

using Kind = voices::VoiceEngineKindId;

int readingRank(std::string_view id) {
  const auto found = std::find(kReadingRank.begin(), kReadingRank.end(), id);
  return found == kReadingRank.end() ? -1 : static_cast<int>(found - kReadingRank.begin());
}

EngineInfo packRow(VoiceStudio& studio, std::string id, std::string label, std::string model, VoicePack pack,
                   std::set<EngineRole> roles, std::optional<std::string> reason, std::optional<std::string> caution) {
  // A talker pack runs only with the talker's libraries in the library
  // folder; without them it is neither offered nor shown as in use.
  const bool talker = pack != VoicePack::zezuz;
  const bool lib = talker ? studio.talkerAvailable() : studio.libDir().has_value();
  const bool onDisk = studio.voicePacks().isInstalled(pack);
  const bool installed = lib && onDisk;
  EngineInfo row;
  row.id = std::move(id);
  row.label = std::move(label);
  row.model = std::move(model);
  row.roles = std::move(roles);
  row.pack = pack;
  row.kind = pack == VoicePack::zezuz ? Kind::zezuz : Kind::qwen;
  // One figure, the download's, whatever is here already; what is here is said apart.
  row.downloadBytes = studio.voicePacks().files().downloadBytes(pack);
  // Files that cannot run here can still be removed.
  if (onDisk) row.onDisk = studio.voicePacks().files().installedBytes(pack);
  if (const std::int64_t unfinished = studio.voicePacks().bytesHereUnfinished(pack); unfinished > 0) {
    row.unfinishedOnDisk = unfinished;
  }
  row.state = installed ? EngineState::installed : (lib && !reason) ? EngineState::canDownload : EngineState::cantRun;
  if (!installed) {
    row.cant = lib ? reason : std::optional<std::string>(talker ? VoiceStudio::talkerMissing : kNotHereYet);
  }
  if (lib) row.caution = std::move(caution);
  return row;
}

EngineInfo bridgeRow(VoiceStudio& studio, std::string id, std::string label, std::string model,
                     std::set<EngineRole> roles, Kind kind, std::optional<std::int64_t> download) {
  const bool bridged = std::any_of(studio.bridges().begin(), studio.bridges().end(),
                                   [&](const auto& route) { return route.first == id; });
  EngineInfo row;
  row.id = std::move(id);
  row.label = std::move(label);
  row.model = std::move(model);
  row.roles = std::move(roles);
  row.kind = kind;
  row.state = bridged ? EngineState::installed : EngineState::cantRun;
  row.cant = kNotHereYet;
  row.downloadBytes = bridged ? std::nullopt : download;
  return row;
}

EngineInfo plainRow(std::string id, std::string label, std::string model, std::set<EngineRole> roles,
                    std::optional<Kind> kind, EngineState state) {
  EngineInfo row;
  row.id = std::move(id);
  row.label = std::move(label);
  row.model = std::move(model);
  row.roles = std::move(roles);
  row.kind = kind;
  row.state = state;
  return row;
}

// The rows that can run first, each group in its own order.
void appendRunnableFirst(std::vector<EngineInfo>& out, const std::vector<EngineInfo>& rows) {
  for (const auto& row : rows) {
    if (row.state != EngineState::cantRun) out.push_back(row);
  }
  for (const auto& row : rows) {
    if (row.state == EngineState::cantRun) out.push_back(row);
  }
}

}  // namespace

std::string EngineInfo::oneLine() const { return label + " \u00B7 " + model; }

std::string EngineInfo::subtitle(bool inUse) const {
  std::string stateText;
  switch (state) {
    case EngineState::builtIn: stateText = "built in"; break;
    case EngineState::installed:
      stateText = downloadBytes ? engineSize(*downloadBytes) + " \u00B7 installed" : "installed";
      break;
    case EngineState::canDownload:
      stateText = engineSize(downloadBytes.value_or(0));
      if (unfinishedOnDisk) stateText += " \u00B7 " + engineSize(*unfinishedOnDisk) + " of it already on this computer";
      break;
    case EngineState::needsKey: stateText = "your own key"; break;
    case EngineState::keyAdded: stateText = "your key is added"; break;
    case EngineState::cantRun: stateText = cant.value_or("can\u2019t run on this device"); break;
  }
  std::string text = model + " \u00B7 " + stateText;
  if (caution) text += " \u00B7 " + *caution;
  if (inUse) text += " \u00B7 in use";
  return text;
}

std::string engineSize(std::int64_t bytes) {
  char text[32];
  if (bytes >= 1'000'000'000) {
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  } else {
    std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>(std::llround(static_cast<double>(bytes) / 1e6)));
  }
  return text;
}

std::string moonshineEngineId(const std::string& modelId) { return "moonshine-" + modelId; }

EngineInfo dictationEngine(const DictationModelInfo& model, bool installed, std::optional<std::int64_t> onDisk,
                           std::optional<std::int64_t> unfinishedOnDisk) {
  EngineInfo row;
  row.id = moonshineEngineId(model.id);
  row.label = model.id == "medium"  ? "Heavy \u00B7 most accurate"
              : model.id == "small" ? "Balanced"
              : model.id == "tiny"  ? "Light \u00B7 fastest"
                                    : model.label;
  row.model = model.label;
  row.roles = {EngineRole::dictation};
  row.state = installed ? EngineState::installed : EngineState::canDownload;
  row.downloadBytes = model.downloadBytes;
  if (installed) row.onDisk = onDisk;
  if (!installed && unfinishedOnDisk.value_or(0) > 0) row.unfinishedOnDisk = unfinishedOnDisk;
  row.dictationModel = model;
  return row;
}

std::vector<EngineInfo> speechEngines(VoiceStudio& studio,
                                      const std::optional<std::vector<DictationModelState>>& dictation,
                                      bool elevenLabsKey) {
  const std::optional<std::string> caution = studio.liveSpeed().fit(DeviceProfile{}) == VoiceFit::tooSlow
                                                 ? std::optional<std::string>(kTooSlowCaution)
                                                 : std::nullopt;
  const std::set<EngineRole> reads{EngineRole::reads};
  const std::set<EngineRole> makes{EngineRole::makesVoices};
  std::vector<EngineInfo> speech;
  speech.push_back(bridgeRow(studio, "voxcpm", "Very heavy \u00B7 best for making voices", "VoxCPM2",
                             {EngineRole::reads, EngineRole::makesVoices}, Kind::voxcpm, std::nullopt));
  speech.push_back(packRow(studio, "qwen-design", "Heavy \u00B7 makes voices from a description",
                           "Qwen3-TTS VoiceDesign 1.7B", VoicePack::design, makes, std::nullopt, std::nullopt));
  speech.push_back(packRow(studio, "qwen", "Heavy \u00B7 quality speech", "Qwen3-TTS 1.7B", VoicePack::natural, reads,
                           std::nullopt, caution));
  speech.push_back(packRow(studio, "qwen-light", "Medium \u00B7 quality speech", "Qwen3-TTS 0.6B", VoicePack::light,
                           reads, std::nullopt, caution));
  speech.push_back(packRow(studio, "qwen-design-q4", "Heavy, compact \u00B7 makes voices from a description",
                           "Qwen3-TTS VoiceDesign 1.7B, 4-bit", VoicePack::design4, makes, std::nullopt, std::nullopt));
  speech.push_back(packRow(studio, "qwen-q4", "Heavy, compact \u00B7 quality speech", "Qwen3-TTS 1.7B, 4-bit",
                           VoicePack::natural4, reads, std::nullopt, caution));
  speech.push_back(packRow(studio, "qwen-light-q4", "Medium, compact \u00B7 quality speech", "Qwen3-TTS 0.6B, 4-bit",
                           VoicePack::light4, reads, std::nullopt, caution));
  speech.push_back(bridgeRow(studio, "ming", "Medium \u00B7 expressive", "Ming-3.0", reads, Kind::ming, kMingDownload));
  speech.push_back(packRow(studio, "zezuz", "Light", "ZEZUZ3-Mini", VoicePack::zezuz, reads,
                           studio.zezuzAvailable() ? std::nullopt : std::optional<std::string>(kNotHereYet),
                           std::nullopt));
  if (studio.basicVoice().knownAvailable() == true) {
    speech.push_back(plainRow("tinyvoca", "Vuzirivovu \u00B7 male / female", "vezu-ruvu", reads, Kind::tinyvoca,
                              EngineState::builtIn));
  }
  speech.push_back(plainRow("elevenlabs", "Cloud", "ElevenLabs", makes, Kind::elevenlabs,
                            elevenLabsKey ? EngineState::keyAdded : EngineState::needsKey));
  speech.push_back(
      plainRow("system", "System voice", "this device\u2019s own", reads, std::nullopt, EngineState::builtIn));
  std::vector<EngineInfo> rows;
  appendRunnableFirst(rows, speech);
  if (dictation) {
    std::vector<EngineInfo> listening;
    for (const auto& model : *dictation) {
      listening.push_back(dictationEngine(model.model, model.installed, model.onDisk, model.unfinishedOnDisk));
    }
    appendRunnableFirst(rows, listening);
  }
  return rows;
}

std::int64_t downloadedBytes(const std::vector<EngineInfo>& rows) {
  std::int64_t sum = 0;
  bool talker = false;
  for (const auto& row : rows) {
    sum += row.unfinishedOnDisk.value_or(0);
    if (!row.onDisk) continue;
    sum += *row.onDisk;
    if (row.pack && *row.pack != VoicePack::zezuz) talker = true;
  }
  return talker ? sum + kSharedCodecBytes : sum;
}

std::string downloadsSummary(const std::vector<EngineInfo>& rows) {
  const auto count =
      std::count_if(rows.begin(), rows.end(), [](const EngineInfo& row) { return row.onDisk.has_value(); });
  if (count == 0) return "Nothing downloaded";
  return std::to_string(count) + " installed \u00B7 " + engineSize(downloadedBytes(rows));
}

std::optional<EngineInfo> betterReadEngine(const std::vector<EngineInfo>& rows, const std::string& current,
                                           VoiceStudio& studio) {
  if (!studio.libDir()) return std::nullopt;
  std::optional<std::string> candidate;
  if (studio.liveSpeed().fit(DeviceProfile{}) == VoiceFit::tooSlow) {
    if (studio.offersZezuz()) candidate = "zezuz";
  } else {
    candidate = "qwen-light";
  }
  if (!candidate) return std::nullopt;
  for (const auto& row : rows) {
    if (row.id != *candidate) continue;
    if (row.state == EngineState::canDownload && readingRank(current) < readingRank(*candidate)) return row;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavro::audio
