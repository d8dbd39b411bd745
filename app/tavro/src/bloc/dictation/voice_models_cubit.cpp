/*
 * Keeps the list of dictation models with what is installed, chosen and downloading, and carries
 * out downloads, removals and choices. load() builds the list from the repository; later changes
 * copy the current state, alter the copy and emit it. A running download sits in downloads_ under
 * its model id, which blocks a second one for the same id and gives cancel() and close() something
 * to stop. After a wait, isClosed() is checked before emitting, because the cubit may have closed
 * in the meantime.
 */
#include "tavro/bloc/dictation/voice_models_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_platform/http/http_client.hpp>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tavro::bloc {

double ModelEntry::progress() const {
  const auto total = model.downloadBytes();
  // A model of unknown or zero size counts as 0.0, which avoids a division by zero. With 50 of 200
  // bytes received the result is 0.25.
  return total == 0 ? 0.0 : static_cast<double>(received) / static_cast<double>(total);
}

// The selected model wins wherever it stands in the list; otherwise the first installed one stands
// in. With A and C installed and B absent, selecting C gives C and selecting B gives A. Nothing
// installed gives no model.
std::optional<dictation::MoonshineModel> VoiceModelsState::activeModel() const {
  std::optional<dictation::MoonshineModel> first;
  for (const auto& entry : entries) {
    if (entry.status != ModelStatus::installed) continue;
    if (entry.model.id == selectedId) return entry.model;
    if (!first) first = entry.model;
  }
  return first;
}

bool VoiceModelsState::anyInstalled() const {
  return std::any_of(entries.begin(), entries.end(),
                     [](const ModelEntry& entry) { return entry.status == ModelStatus::installed; });
}

const ModelEntry& VoiceModelsState::entry(const std::string& id) const {
  for (const auto& entry : entries) {
    if (entry.model.id == id) return entry;
  }
  // An unknown id is an error of the caller, not an empty result, so callers must pass an id that
  // load() has listed.
  throw std::out_of_range("no dictation model \"" + id + "\" in the catalogue");
}

// Follows the same rule as activeModel(), but prefers the recommended model and ignores what the
// user chose.
std::optional<std::string> VoiceModelsState::engineAutomatic() const {
  std::optional<std::string> first;
  for (const auto& entry : entries) {
    if (entry.status != ModelStatus::installed) continue;
    if (entry.model.id == recommendedId) return entry.model.engineId();
    if (!first) first = entry.model.engineId();
  }
  return first;
}

// Unlike activeModel() this has no fallback: a chosen model that isn't installed gives no engine.
std::optional<std::string> VoiceModelsState::engineChosen() const {
  if (!chosenId) return std::nullopt;
  for (const auto& entry : entries) {
    if (entry.model.id == *chosenId && entry.status == ModelStatus::installed) return entry.model.engineId();
  }
  return std::nullopt;
}

bool VoiceModelsState::storageLow(const dictation::MoonshineModel& model) const {
  // Free space that hasn't been measured, or couldn't be, raises no warning. Space that exactly
  // equals the download plus the spare bytes is still enough.
  return freeBytes && *freeBytes < model.downloadBytes() + kSpareBytes;
}

VoiceModelsCubit::VoiceModelsCubit(dictation::VoiceModelsRepository& models, FreeBytes freeBytes)
    : platform::Cubit<VoiceModelsState>(VoiceModelsState{}), models_(models), freeBytes_(std::move(freeBytes)) {}

// The status comes from the repository, not from the current state. An installed model reports its
// full download size as received, so progress() gives 1.0 for it, while an absent one carries the
// bytes an unfinished download left behind.
ModelEntry VoiceModelsCubit::readEntry(const dictation::MoonshineModel& model) const {
  if (!models_.isInstalled(model)) {
    return {model, ModelStatus::absent, 0, std::nullopt, 0, models_.unfinishedBytes(model)};
  }
  return {model, ModelStatus::installed, model.downloadBytes(), std::nullopt, models_.bytesOnDisk(model)};
}

platform::Task<void> VoiceModelsCubit::load() {
  VoiceModelsState next;
  next.loaded = true;
  for (const auto& model : models_.catalogue()) next.entries.push_back(readEntry(model));
  // A stored choice that the catalogue no longer knows is passed over, so selectedId keeps its
  // default and chosenId stays empty.
  if (auto chosen = models_.selectedId(); chosen && models_.byId(*chosen)) {
    next.selectedId = *chosen;
    next.chosenId = chosen;
  }
  next.useSystemVoice = models_.useSystemVoice();
  // The list goes out before free space is asked for, so it doesn't have to wait for that answer.
  emit(std::move(next));
  platform::Task<void> refreshing = refreshFree();
  co_await refreshing;
}

// Replaces the entry with the same model id and leaves the others alone. An id that isn't in the
// list changes no entry.
void VoiceModelsCubit::put(ModelEntry entry) {
  if (isClosed()) return;
  VoiceModelsState next = state();
  for (auto& existing : next.entries) {
    if (existing.model.id == entry.model.id) existing = entry;
  }
  emit(std::move(next));
}

platform::Task<void> VoiceModelsCubit::refreshFree() {
  platform::Task<std::optional<std::int64_t>> asking = freeBytes_(models_.folder());
  const std::optional<std::int64_t> free = co_await asking;
  if (isClosed()) co_return;
  // The state is copied after the wait, not before, so download progress emitted in the meantime
  // isn't overwritten.
  VoiceModelsState next = state();
  next.freeBytes = free;
  emit(std::move(next));
}

namespace {

// The sentence an author sees for a failed download.
std::string failureMessage(std::exception_ptr failure) {
  // Rethrowing is the way to find the type inside an exception_ptr. Handlers are tried from top to
  // bottom, so the specific sentences come before the general connection, storage and catch-all
  // ones.
  try {
    std::rethrow_exception(failure);
  } catch (const dictation::WrongSizeDownload& wrong) {
    return wrongSizeSentence(wrong.file(), wrong.got(), wrong.expected(), "the model list");
  } catch (const dictation::DamagedModelFile& damaged) {
    return damaged.what();  // the connection was fine: the file was not
  } catch (const platform::UnprovenServerError& unproven) {
    return unproven.what();  // the connection was fine: the server was not the one asked for
  } catch (const platform::HttpError&) {
    return VoiceModelsCubit::kConnectionMessage;
  } catch (const std::filesystem::filesystem_error&) {
    return VoiceModelsCubit::kStorageMessage;
  } catch (...) {
    return VoiceModelsCubit::kOtherMessage;
  }
}

}  // namespace

platform::Task<void> VoiceModelsCubit::download(std::string id) {
  const auto model = models_.byId(id);
  if (!model || downloads_.count(id) > 0) co_return;
  platform::CancellationSource cancel;
  downloads_.emplace(id, cancel);
  // The catalogue knows the model, but entry() looks in the state, so load() must have run first.
  ModelEntry downloading = state().entry(id);
  downloading.status = ModelStatus::downloading;
  downloading.received = 0;
  downloading.error.reset();
  put(downloading);

  std::exception_ptr failure;
  try {
    std::filesystem::create_directories(models_.folder());
    // The state changes at most once per whole percent.
    std::optional<std::int64_t> lastPercent;
    platform::Task<void> running =
        models_.download(*model, cancel.token(), [this, id, &lastPercent](std::int64_t received, std::int64_t total) {
          // Whole percents, rounded down: of 200000 bytes, 1999 give 0 and 2000 give 1. The first
          // report gets through because lastPercent is still empty. The callback holds lastPercent
          // by reference, which works because this coroutine's frame lives until the awaited
          // download ends.
          const std::int64_t percent = total == 0 ? 0 : received * 100 / total;
          if (lastPercent == percent) return;
          lastPercent = percent;
          ModelEntry progressed = state().entry(id);
          progressed.received = received;
          put(progressed);
        });
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    put(readEntry(*model));
  } else {
    try {
      std::rethrow_exception(failure);
    } catch (const dictation::DownloadCancelled&) {
      // Stopping a download isn't a failure: the entry goes back to absent without an error, but
      // keeps count of the partial bytes on disk.
      put({*model, ModelStatus::absent, 0, std::nullopt, 0, models_.unfinishedBytes(*model)});
    } catch (...) {
      // Starting from the current entry keeps the last reported received count beside the error.
      ModelEntry failed = state().entry(id);
      failed.status = ModelStatus::failed;
      failed.error = failureMessage(failure);
      failed.unfinishedOnDisk = models_.unfinishedBytes(*model);
      put(failed);
    }
  }
  // Erased before free space is measured, so the same model can be downloaded again without
  // waiting for that.
  downloads_.erase(id);
  platform::Task<void> refreshing = refreshFree();
  co_await refreshing;
}

// Only asks the download to stop. download() itself takes the id out of downloads_ and updates the
// entry when it ends.
void VoiceModelsCubit::cancel(const std::string& id) {
  auto found = downloads_.find(id);
  if (found != downloads_.end()) found->second.cancel();
}

platform::Task<void> VoiceModelsCubit::remove(std::string id) {
  const auto model = models_.byId(id);
  if (!model) co_return;
  cancel(id);
  models_.remove(*model);
  put({*model, ModelStatus::absent, 0, std::nullopt, 0});
  // Removing the chosen model clears the choice, which turns selectedId back to the recommended
  // model. Removing another one leaves the choice alone.
  if (state().chosenId == id) {
    platform::Task<void> clearing = choose(std::nullopt);
    co_await clearing;
  }
  platform::Task<void> refreshing = refreshFree();
  co_await refreshing;
}

// No engine id means automatic: the model choice is cleared and the system voice switched off. The
// system recogniser's id switches that flag on, and a model's engine id selects that model with
// the flag off. An id that matches neither changes nothing.
platform::Task<void> VoiceModelsCubit::chooseEngine(std::optional<std::string> engineId) {
  const bool system = engineId == kSystemRecogniserId;
  std::optional<std::string> modelId;
  for (const auto& model : models_.catalogue()) {
    if (engineId == model.engineId()) modelId = model.id;
  }
  if (engineId && !system && !modelId) co_return;
  platform::Task<void> choosing = choose(modelId);
  co_await choosing;
  platform::Task<void> flagging = setUseSystemVoice(system);
  co_await flagging;
}

platform::Task<void> VoiceModelsCubit::choose(std::optional<std::string> id) {
  // Stored first and shown afterwards, so the state doesn't announce a choice whose saving threw.
  // If the cubit closes during the wait, the choice is stored but not emitted.
  platform::Task<void> storing = models_.setSelected(id);
  co_await storing;
  if (isClosed()) co_return;
  VoiceModelsState next = state();
  next.selectedId = id.value_or(next.recommendedId);
  next.chosenId = id;
  emit(std::move(next));
}

platform::Task<void> VoiceModelsCubit::setUseSystemVoice(bool flag) {
  platform::Task<void> storing = models_.setUseSystemVoice(flag);
  co_await storing;
  if (isClosed()) co_return;
  VoiceModelsState next = state();
  next.useSystemVoice = flag;
  emit(std::move(next));
}

platform::Task<> VoiceModelsCubit::close() {
  // Downloads are told to stop but not waited for; entries they report after closing are dropped
  // by put().
  for (auto& [id, cancel] : downloads_) cancel.cancel();
  platform::Task<> closing = platform::Cubit<VoiceModelsState>::close();
  co_await closing;
}

}  // namespace tavro::bloc
