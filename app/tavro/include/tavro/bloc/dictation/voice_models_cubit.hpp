#pragma once

#include <tavro_dictation/voice_models_repository.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The dictation models as the settings show them: which are installed,
// downloading or failed, the downloads with their progress, and which model
// (or the system recogniser) the author chose.
namespace tavro::bloc {

enum class ModelStatus { absent, downloading, failed, installed };

struct ModelEntry {
  dictation::MoonshineModel model;
  ModelStatus status = ModelStatus::absent;
  std::int64_t received = 0;  // bytes of the whole model so far
  std::optional<std::string> error;
  std::int64_t bytesOnDisk = 0;
  // Files of a download that stopped part way, kept on disk for the next one.
  std::int64_t unfinishedOnDisk = 0;

  double progress() const;
  bool operator==(const ModelEntry& other) const {
    return model.id == other.model.id && status == other.status && received == other.received && error == other.error &&
           bytesOnDisk == other.bytesOnDisk && unfinishedOnDisk == other.unfinishedOnDisk;
  }
};

struct VoiceModelsState {
  // Room a download should leave free besides the model itself.
  static constexpr std::int64_t kSpareBytes = 200LL << 20;

  bool loaded = false;
  std::vector<ModelEntry> entries;  // in catalogue order
  std::string recommendedId = dictation::kRecommendedModelId;
  std::string selectedId = dictation::kRecommendedModelId;
  std::optional<std::string> chosenId;
  bool useSystemVoice = false;
  std::optional<std::int64_t> freeBytes;

  // The selected installed model, else the first installed one.
  std::optional<dictation::MoonshineModel> activeModel() const;
  bool anyInstalled() const;
  const ModelEntry& entry(const std::string& id) const;
  // The engine of the recommended model when installed, else of the first
  // installed model; none with nothing installed.
  std::optional<std::string> engineAutomatic() const;
  // The engine of the chosen model while it is installed.
  std::optional<std::string> engineChosen() const;
  bool storageLow(const dictation::MoonshineModel& model) const;
  bool operator==(const VoiceModelsState&) const = default;
};

class VoiceModelsCubit : public platform::Cubit<VoiceModelsState> {
 public:
  static constexpr const char* kSystemRecogniserId = "system-recogniser";
  static constexpr const char* kConnectionMessage = "The download didn't finish. Check your connection and try again.";
  static constexpr const char* kStorageMessage = "The download couldn't be saved. Free some space and try again.";
  static constexpr const char* kOtherMessage = "The download didn't finish. Try again.";

  // The free bytes of the file system holding a folder; none when unknown.
  using FreeBytes = std::function<platform::Task<std::optional<std::int64_t>>(std::string)>;

  VoiceModelsCubit(dictation::VoiceModelsRepository& models, FreeBytes freeBytes);

  platform::Task<void> load();
  // Failures end as the entry's failed status and message.
  platform::Task<void> download(std::string id);
  void cancel(const std::string& id);
  // Cancels a running download, deletes the model and forgets the choice
  // of it.
  platform::Task<void> remove(std::string id);
  // "moonshine-<model id>", "system-recogniser" or none; any other id
  // changes nothing.
  platform::Task<void> chooseEngine(std::optional<std::string> engineId);
  platform::Task<void> setUseSystemVoice(bool flag);
  platform::Task<> close() override;

 private:
  ModelEntry readEntry(const dictation::MoonshineModel& model) const;
  void put(ModelEntry entry);
  platform::Task<void> refreshFree();
  platform::Task<void> choose(std::optional<std::string> id);

  dictation::VoiceModelsRepository& models_;
  FreeBytes freeBytes_;
  std::map<std::string, platform::CancellationSource> downloads_;
};

}  // namespace tavro::bloc
