/*
 * Builds what one engine's row shows and offers. A download status is gathered from whichever
 * source tracks the engine, and the action, label and notes then follow from that status and the
 * engine's state. engineRowView sets the status before it asks whether the row is busy, because a
 * busy row offers to cancel instead of to download. The other public functions word the action
 * names, the disk space line and the removal prompt.
 */
#include "tavro/bloc/speech/engine_row.hpp"

#include <cmath>

namespace tavro::bloc {

namespace {

// The pointer leads into models.entries, so it is good only while that list stays unchanged. Null
// means that no entry has the id.
const ModelEntry* modelEntryOf(const VoiceModelsState& models, const std::string& modelId) {
  for (const auto& entry : models.entries) {
    if (entry.model.id == modelId) return &entry;
  }
  return nullptr;
}

// Tries the pack first, then the dictation model, then the id "ming". The answer is empty when
// none of them applies, or when the state or entry that would tell is absent.
std::optional<EngineDownloadStatus> engineDownloadStatusOf(const audio::EngineInfo& engine,
                                                           const EngineRowInputs& inputs) {
  if (engine.pack) {
    const bool busy = inputs.voices.downloading == engine.pack;
    // The voices state carries one error and the pack it belongs to, so the error goes only on
    // rows of that pack.
    const std::optional<std::string> error =
        inputs.voices.failedDownload == engine.pack ? inputs.voices.error : std::nullopt;
    return EngineDownloadStatus{busy, error, false, inputs.voices.progress};
  }
  if (engine.dictationModel) {
    if (!inputs.models) return std::nullopt;
    const ModelEntry* entry = modelEntryOf(*inputs.models, engine.dictationModel->id);
    if (!entry) return std::nullopt;
    std::optional<std::string> error;
    if (entry->status == ModelStatus::failed) error = entry->error.value_or("The download didn\u2019t finish.");
    return EngineDownloadStatus{entry->status == ModelStatus::downloading, error, false, entry->progress()};
  }
  if (engine.id == "ming") {
    if (!inputs.ming) return std::nullopt;
    // Progress being present is what means busy, even at 0.0. This is the one branch that can mark
    // a download as resumable; the other two pass false.
    return EngineDownloadStatus{inputs.ming->progress.has_value(), inputs.ming->error, inputs.ming->partial,
                                inputs.ming->progress.value_or(0.0)};
  }
  return std::nullopt;
}

}  // namespace

EngineRowView engineRowView(const audio::EngineInfo& engine, const EngineRowInputs& inputs) {
  using audio::EngineState;
  EngineRowView view;
  view.status = engineDownloadStatusOf(engine, inputs);
  const bool busy = view.busy();
  // For this very pack the row is busy instead.
  const bool otherPackDownloading = engine.pack && inputs.voices.downloading.has_value() && !busy;

  switch (engine.state) {
    case EngineState::builtIn: break;
    case EngineState::cantRun:
      // Files downloaded before that cannot run here still take their room.
      if (engine.onDisk) {
        view.action = EngineAction::remove;
        view.actionLabel = "Remove";
      }
      break;
    case EngineState::canDownload:
      if (busy) {
        view.action = EngineAction::cancel;
        view.actionLabel = "Cancel";
      } else {
        view.action = EngineAction::download;
        // An error outranks a partial file: a failed download that left some bytes reads "Try
        // again", not "Continue".
        view.actionLabel = view.status && view.status->error       ? "Try again"
                           : view.status && view.status->resumable ? "Continue"
                                                                   : "Download";
        // The button stays in view but disabled while a different voice pack is being fetched.
        view.actionEnabled = !otherPackDownloading;
      }
      break;
    case EngineState::installed:
      if (engine.onDisk) {
        view.action = EngineAction::remove;
        view.actionLabel = "Remove";
      }
      break;
    case EngineState::needsKey:
      view.action = EngineAction::addKey;
      view.actionLabel = "Add key";
      break;
    case EngineState::keyAdded:
      view.action = EngineAction::removeKey;
      view.actionLabel = "Remove key";
      break;
  }
  if (busy) {
    // Rounds down, so a progress of 0.999 reads 99% and 100% does not show early.
    const auto percent = static_cast<int>(std::floor(view.status->progress * 100.0));
    view.note = "downloading " + std::to_string(percent) + "%";
  }
  if (!busy && engine.state == EngineState::canDownload && engine.dictationModel && inputs.models) {
    if (const ModelEntry* entry = modelEntryOf(*inputs.models, engine.dictationModel->id);
        entry && inputs.models->storageLow(entry->model)) {
      // freeBytes is dereferenced here, so storageLow must answer true only when the free space is
      // known.
      view.storageLow = "Only " + audio::engineSize(*inputs.models->freeBytes) + " free on this computer";
    }
  }
  return view;
}

std::string engineActionName(EngineAction action) {
  switch (action) {
    case EngineAction::none: return "";
    case EngineAction::cancel: return "cancel";
    case EngineAction::download: return "download";
    case EngineAction::remove: return "remove";
    case EngineAction::addKey: return "addKey";
    case EngineAction::removeKey: return "removeKey";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new action is left out.
  return "";
}

std::string downloadsSpaceLine(const std::vector<audio::EngineInfo>& engines) {
  const std::int64_t bytes = audio::downloadedBytes(engines);
  if (bytes == 0) return "Nothing is downloaded on this computer.";
  return "Downloads take " + audio::engineSize(bytes) + " on this computer.";
}

std::string removeEngineTitle(const audio::EngineInfo& engine) { return "Remove " + engine.model + "?"; }

std::string removeEngineText(const audio::EngineInfo& engine) {
  std::string text = engine.label + " goes from this computer";
  if (engine.onDisk) text += ", freeing " + audio::engineSize(*engine.onDisk);
  return text + ". You can download it again at any time.";
}

}  // namespace tavro::bloc
