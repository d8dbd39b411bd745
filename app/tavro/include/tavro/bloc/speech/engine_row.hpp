#pragma once

#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro/bloc/speech/ming_install_cubit.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>

#include <optional>
#include <string>
#include <vector>

// What one row of the voice engines list shows and offers: the state of a
// running or failed download of its engine, and the one action that fits.
namespace tavro::bloc {

struct EngineDownloadStatus {
  bool busy = false;
  std::optional<std::string> error;
  bool resumable = false;
  double progress = 0.0;

  bool operator==(const EngineDownloadStatus&) const = default;
};

enum class EngineAction { none, cancel, download, remove, addKey, removeKey };

struct EngineRowView {
  std::optional<EngineDownloadStatus> status;
  EngineAction action = EngineAction::none;
  std::string actionLabel;  // "Download", "Continue", "Try again", "Cancel", ...
  bool actionEnabled = true;
  std::optional<std::string> note;        // "downloading 42%"
  std::optional<std::string> storageLow;  // "Only 120 MB free on this computer"

  bool busy() const { return status && status->busy; }
  // Shown under a row that is not busy.
  std::optional<std::string> error() const { return status && !status->busy ? status->error : std::nullopt; }
};

// The holders a row reads; the dictation models and the Ming install may be
// missing, and then their engines report no download.
struct EngineRowInputs {
  const VoicesState& voices;
  const VoiceModelsState* models = nullptr;
  const MingInstallState* ming = nullptr;
};

EngineRowView engineRowView(const audio::EngineInfo& engine, const EngineRowInputs& inputs);

// The action's part of its key: "cancel", "download", "remove", "addKey", "removeKey".
std::string engineActionName(EngineAction action);

// "Downloads take 2.1 GB on this computer." or "Nothing is downloaded on this computer."
std::string downloadsSpaceLine(const std::vector<audio::EngineInfo>& engines);

// The question asked before an engine's files go.
std::string removeEngineTitle(const audio::EngineInfo& engine);
std::string removeEngineText(const audio::EngineInfo& engine);

}  // namespace tavro::bloc
