#include "tavro_dictation/voice_models_repository.hpp"

#include <tavro_platform/http/model_files.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavro::dictation {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModelKey = "voiceModel";
constexpr const char* kUseSystemKey = "voiceUseSystem";
constexpr const char* kRevision = "/quantized_26_08_21/";

std::int64_t sizeOf(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return -1;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

VoiceModelsRepository::VoiceModelsRepository(std::string modelsFolder, ModelPreferences& preferences,
                                             ModelDownloader& downloader, std::string baseAddress,
                                             std::vector<MoonshineModel> catalogue)
    : folder_(std::move(modelsFolder)),
      preferences_(preferences),
      downloader_(downloader),
      baseAddress_(checkedModelBaseAddress(baseAddress)),
      catalogue_(std::move(catalogue)) {}

std::string VoiceModelsRepository::dirFor(const MoonshineModel& model) const {
  return folder_ + "/moonshine-" + model.id;
}

std::string VoiceModelsRepository::stagingFor(const MoonshineModel& model) const {
  return folder_ + "/.moonshine-" + model.id + ".partial";
}

bool VoiceModelsRepository::isInstalled(const MoonshineModel& model) const { return model.isInstalled(dirFor(model)); }

std::vector<MoonshineModel> VoiceModelsRepository::installed() const {
  std::vector<MoonshineModel> found;
  for (const auto& model : catalogue_) {
    if (isInstalled(model)) found.push_back(model);
  }
  return found;
}

std::optional<MoonshineModel> VoiceModelsRepository::byId(const std::string& id) const {
  for (const auto& model : catalogue_) {
    if (model.id == id) return model;
  }
  return std::nullopt;
}

std::int64_t VoiceModelsRepository::bytesOnDisk(const MoonshineModel& model) const {
  std::error_code error;
  std::int64_t total = 0;
  for (fs::directory_iterator it(dirFor(model), error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && !it->is_symlink(error)) total += std::max<std::int64_t>(0, sizeOf(it->path()));
  }
  return total;
}

std::int64_t VoiceModelsRepository::unfinishedBytes(const MoonshineModel& model) const {
  if (isInstalled(model)) return 0;
  const fs::path staging = stagingFor(model);
  std::int64_t total = 0;
  for (const auto& file : model.files) {
    if (sizeOf(staging / file.name) == file.size) total += file.size;
  }
  return total;
}

std::optional<std::string> VoiceModelsRepository::selectedId() const { return preferences_.getString(kModelKey); }

platform::Task<void> VoiceModelsRepository::setSelected(std::optional<std::string> id) {
  if (id) {
    platform::Task<void> stored = preferences_.setString(kModelKey, *id);
    co_await stored;
  } else {
    platform::Task<void> removed = preferences_.remove(kModelKey);
    co_await removed;
  }
}

bool VoiceModelsRepository::useSystemVoice() const { return preferences_.getBool(kUseSystemKey).value_or(false); }

platform::Task<void> VoiceModelsRepository::setUseSystemVoice(bool flag) {
  platform::Task<void> stored = preferences_.setBool(kUseSystemKey, flag);
  co_await stored;
}

platform::Task<void> VoiceModelsRepository::download(MoonshineModel model, platform::CancellationToken cancel,
                                                     Progress progress) {
  const fs::path staging = stagingFor(model);
  fs::create_directories(staging);
  const std::int64_t total = model.downloadBytes();
  std::int64_t done = 0;
  for (const auto& file : model.files) {
    const fs::path complete = staging / file.name;
    if (sizeOf(complete) == file.size) {
      done += file.size;
      progress(done, total);
      continue;
    }
    if (cancel.isCancelled()) throw DownloadCancelled();
    const fs::path part = staging / (file.name + ".part");
    std::exception_ptr failure;
    try {
      const std::string address = baseAddress_ + "/model/" + model.folderName + kRevision + file.name;
      platform::Task<void> fetched =
          downloader_.download(address, part.string(), cancel, [&, done, size = file.size](std::int64_t received) {
            progress(done + std::clamp<std::int64_t>(received, 0, size), total);
          });
      // A server that breaks off mid-file leaves the file short: that is
      // what the author is told, not a lost connection.
      bool brokeOff = false;
      try {
        co_await fetched;
      } catch (const platform::HttpError& error) {
        if (error.kind() != platform::HttpError::Kind::brokeOff || sizeOf(part) >= file.size) throw;
        brokeOff = true;
      }
      if (cancel.isCancelled()) throw DownloadCancelled();
      const std::int64_t length = std::max<std::int64_t>(sizeOf(part), 0);
      if (brokeOff || length != file.size) throw WrongSizeDownload(file.name, length, file.size);
      if (platform::modelFileDamage(part, platform::modelFileKindOf(file.name))) throw DamagedModelFile(file.name);
      fs::rename(part, complete);
      done += file.size;
      progress(done, total);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // A half-transferred file is never resumed; a folder it leaves
      // empty holds nothing to resume from either.
      std::error_code ignored;
      fs::remove(part, ignored);
      fs::remove(staging, ignored);  // only when empty
      std::rethrow_exception(failure);
    }
  }
  const fs::path installed = dirFor(model);
  if (fs::exists(installed)) fs::remove_all(installed);
  fs::rename(staging, installed);
}

void VoiceModelsRepository::remove(const MoonshineModel& model) {
  for (const fs::path& folder : {fs::path(dirFor(model)), fs::path(stagingFor(model))}) {
    if (fs::exists(folder)) fs::remove_all(folder);
  }
}

std::vector<std::string> dictationPreferenceOrder(const std::vector<MoonshineModel>& installed,
                                                  const std::optional<std::string>& selectedId) {
  std::vector<std::string> order;
  for (const auto& model : installed) order.push_back(model.engineId());
  if (selectedId) {
    auto selected = std::find(order.begin(), order.end(), "moonshine-" + *selectedId);
    if (selected != order.end()) std::rotate(order.begin(), selected, selected + 1);
  }
  return order;
}

}  // namespace tavro::dictation
