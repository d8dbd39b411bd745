#pragma once

#include "tavro_dictation/model_download.hpp"
#include "tavro_dictation/moonshine_model.hpp"

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The installed dictation models, their downloads and the author's choice
// of model. Installed models live in "<models>/moonshine-<id>"; a download
// in progress fills "<models>/.moonshine-<id>.partial" and is moved into
// place only once every file checks out, so an installed folder is never
// half-written and an interrupted download resumes with the files it has.
namespace tavro::dictation {

// The preferences the models use ("voiceModel", "voiceUseSystem").
class ModelPreferences {
 public:
  virtual ~ModelPreferences() = default;
  virtual std::optional<std::string> getString(const std::string& key) const = 0;
  virtual std::optional<bool> getBool(const std::string& key) const = 0;
  virtual platform::Task<void> setString(std::string key, std::string value) = 0;
  virtual platform::Task<void> setBool(std::string key, bool value) = 0;
  virtual platform::Task<void> remove(std::string key) = 0;
};

class VoiceModelsRepository {
 public:
  // (bytes done for the whole model, the model's download bytes)
  using Progress = std::function<void(std::int64_t, std::int64_t)>;

  // baseAddress must pass checkedModelBaseAddress.
  VoiceModelsRepository(std::string modelsFolder, ModelPreferences& preferences, ModelDownloader& downloader,
                        std::string baseAddress = kDefaultModelBaseAddress,
                        std::vector<MoonshineModel> catalogue = moonshineCatalogue());
  virtual ~VoiceModelsRepository() = default;
  VoiceModelsRepository(const VoiceModelsRepository&) = delete;
  VoiceModelsRepository& operator=(const VoiceModelsRepository&) = delete;

  const std::string& folder() const { return folder_; }
  const std::vector<MoonshineModel>& catalogue() const { return catalogue_; }
  std::string dirFor(const MoonshineModel& model) const;
  std::string stagingFor(const MoonshineModel& model) const;
  bool isInstalled(const MoonshineModel& model) const;
  // In catalogue order.
  std::vector<MoonshineModel> installed() const;
  std::optional<MoonshineModel> byId(const std::string& id) const;
  // The plain files directly in the model's folder; 0 when it is missing.
  std::int64_t bytesOnDisk(const MoonshineModel& model) const;
  // The files a download that stopped part way finished, kept for the next
  // one; 0 when none is.
  std::int64_t unfinishedBytes(const MoonshineModel& model) const;

  std::optional<std::string> selectedId() const;
  // None removes the choice.
  platform::Task<void> setSelected(std::optional<std::string> id);
  bool useSystemVoice() const;
  platform::Task<void> setUseSystemVoice(bool flag);

  // Downloads and installs the model. Fails with DownloadCancelled,
  // platform::HttpError (also "<name>: got N bytes, expected M") or a file
  // error; the file being fetched is removed, completed files stay.
  platform::Task<void> download(MoonshineModel model, platform::CancellationToken cancel, Progress progress);
  // Removes the installed folder and any download in progress.
  void remove(const MoonshineModel& model);

 private:
  std::string folder_;
  ModelPreferences& preferences_;
  ModelDownloader& downloader_;
  std::string baseAddress_;
  std::vector<MoonshineModel> catalogue_;
};

// The dictation registry's preference order: the engine of every installed
// model in catalogue order, the selected one moved to the front.
std::vector<std::string> dictationPreferenceOrder(const std::vector<MoonshineModel>& installed,
                                                  const std::optional<std::string>& selectedId);

}  // namespace tavro::dictation
