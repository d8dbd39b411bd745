/*
 * Keeps the state behind the list of saved voices and voice packs: what is installed, what this
 * device can do, and which download or playback is under way. load() gathers it in one pass, and
 * the methods that change packs or shelf voices call it again at the end instead of patching the
 * lists themselves. After a load, missing speaker embeddings are computed in the background.
 * Methods that wait copy the state again afterwards, so changes made by others in the meantime are
 * not overwritten.
 */
#include "tavro/bloc/voices/voices_cubit.hpp"

#include "../shared/trimmed_text.hpp"
#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro/audio/engines/http_model_downloader.hpp>
#include <tavro_dictation/model_download.hpp>
#include <tavro_platform/http/http_client.hpp>

#include <exception>

namespace tavro::bloc {

namespace {

// The stored exception has to be thrown again to get at its text.
std::string voicesFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

std::optional<std::string> VoicesState::nameOf(const std::optional<std::string>& id) const {
  if (!id) return std::nullopt;
  // Built-in voices are not looked for in the list. An id that is neither built in nor listed
  // gives no name.
  if (audio::BuiltinVoices::isBuiltin(*id)) return audio::BuiltinVoices::nameOf(*id);
  for (const auto& voice : voices) {
    if (voice.id == *id) return voice.name;
  }
  return std::nullopt;
}

VoicesCubit::VoicesCubit(audio::VoiceStudio& studio, audio::VoiceLibraries& voiceLibraries)
    : platform::Cubit<VoicesState>(VoicesState{}), studio_(studio), voiceLibraries_(voiceLibraries) {}

platform::Task<void> VoicesCubit::loadOnce() {
  if (loadAsked_) co_return;
  co_await load();
}

platform::Task<void> VoicesCubit::load() {
  // Set before the first wait, so loadOnce() does nothing while this load is running. It is not
  // reset on failure either, and only a direct load() tries again.
  loadAsked_ = true;
  const bool available = studio_.libDir().has_value();
  std::set<audio::VoicePack> installed;
  for (audio::VoicePack pack : audio::kAllVoicePacks) {
    if (studio_.voicePacks().isInstalled(pack)) installed.insert(pack);
  }
  const bool designReady = studio_.canDesign();
  // One way of speaking is enough: an installed speaking pack or a ready Zezuz engine.
  const bool speakReady = studio_.speakPack().has_value() || studio_.zezuzReady();

  platform::Task<std::vector<audio::SavedVoice>> readingAll = voiceLibraries_.all();
  std::vector<audio::SavedVoice> voices = co_await readingAll;
  platform::Task<std::vector<audio::SavedVoice>> readingShelf = voiceLibraries_.shelf().all();
  std::vector<audio::SavedVoice> shelf = co_await readingShelf;
  platform::Task<bool> askingKey = studio_.hasElevenLabsKey();
  const bool elevenLabs = co_await askingKey;
  platform::Task<audio::VoiceFit> measuring = studio_.fit();
  const audio::VoiceFit fit = co_await measuring;

  // The state of this moment keeps a download's and a playback's fields
  // that changed while the reads above waited.
  VoicesState next = state();
  next.available = available;
  next.installed = std::move(installed);
  next.designReady = designReady;
  next.speakReady = speakReady;
  next.voices = std::move(voices);
  next.shelf = std::move(shelf);
  next.elevenLabs = elevenLabs;
  next.fit = fit;
  next.systemVoice = studio_.liveSpeed().systemHere();
  next.speedFactor = studio_.liveSpeed().factor();
  // There may be no Zezuz speed object, and then there is no factor to show.
  next.zezuzSpeedFactor = studio_.zezuzSpeed() ? studio_.zezuzSpeed()->factor() : std::nullopt;
  next.zezuzOffered = studio_.offersZezuz();
  next.zezuzReads = studio_.readsWithZezuz();
  emit(std::move(next));
  // Started after the emit because embedMissing() takes its list of voices from the state.
  platform::detach(embedMissing());
}

// The Zezuz engine reads with a speaker embedding per voice, kept beside the
// voice's clip; voices saved before it was installed get theirs here.
platform::Task<void> VoicesCubit::embedMissing() {
  // Every load starts this, so the flag keeps a second pass from running beside the first.
  if (!studio_.zezuzReady() || embedding_) co_return;
  embedding_ = true;
  // A copy, since the state can be replaced while the loop waits.
  const std::vector<audio::SavedVoice> voices = state().voices;
  try {
    for (const auto& voice : voices) {
      if (isClosed()) break;
      try {
        platform::Task<std::optional<voices::VoiceReference>> finding = voiceLibraries_.reference(voice.id);
        std::optional<voices::VoiceReference> reference = co_await finding;
        if (!reference || reference->embedding) continue;
        platform::Task<std::optional<std::vector<float>>> computing = studio_.speakerEmbedding(std::move(*reference));
        co_await computing;
      } catch (const std::exception&) {
        // One voice that cannot be embedded does not stop the others.
      }
    }
  } catch (...) {
    // Without this reset the guard above would turn away every later pass.
    embedding_ = false;
    throw;
  }
  embedding_ = false;
}

// Runs one download at a time and returns at once if another is going. Success, failure and
// cancelling all meet at the end, where downloading is cleared and a reload shows what is really
// installed.
platform::Task<void> VoicesCubit::download(audio::VoicePack pack) {
  if (state().downloading) co_return;
  // The Zezuz pack does not depend on the talker library, so it is let through without it.
  if (pack != audio::VoicePack::zezuz && !studio_.talkerAvailable()) {
    // Nothing is fetched that could not speak here.
    VoicesState next = state();
    next.error =
        "These voices need the Qwen3-TTS engine library (libqwen.so), which this copy of Tavro lacks, so "
        "nothing was downloaded.";
    next.failedDownload = pack;
    emit(std::move(next));
    co_return;
  }
  ai::CancelToken token;
  // Kept in a member so that cancelDownload() can reach the transfer while this coroutine waits.
  downloadToken_ = token;
  {
    VoicesState next = state();
    next.downloading = pack;
    next.progress = 0.0;
    next.error.reset();
    next.failedDownload.reset();
    emit(std::move(next));
  }
  // Kept for later because co_await may not stand inside a handler, and the cleanup and reload
  // below must run after a failure too.
  std::exception_ptr failure;
  try {
    platform::Task<void> fetching =
        studio_.voicePacks().download(pack, token, [this](std::int64_t received, std::int64_t total) {
          // Progress can still be reported after the cubit has closed, when there is no state left
          // to update.
          if (isClosed()) return;
          VoicesState next = state();
          // A total of 0 would divide by zero and is shown as complete; 25 of 100 bytes gives
          // 0.25.
          next.progress = total == 0 ? 1.0 : static_cast<double>(received) / static_cast<double>(total);
          emit(std::move(next));
        });
    co_await fetching;
    // Reached only when the whole download succeeded; an exception from it is handled like one
    // from the transfer.
    platform::Task<void> rebuilding = studio_.packsChanged();
    co_await rebuilding;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !isClosed()) {
    // Stays empty after a cancel, and then neither an error nor a failed pack is set.
    std::optional<std::string> said;
    try {
      std::rethrow_exception(failure);
    } catch (const audio::DownloadCancelled&) {
      // The author cancelled: nothing to say.
    } catch (const audio::DamagedDownload& damaged) {
      said = damaged.what();  // the connection was fine: the file was not
    } catch (const dictation::WrongSizeDownload& wrong) {
      said = wrongSizeSentence(wrong.file(), wrong.got(), wrong.expected(), "the voice pack list");
    } catch (const platform::UnprovenServerError& unproven) {
      said = unproven.what();  // the connection was fine: the server was not the one asked for
    } catch (...) {
      said = kDownloadFailed + voicesFailureText(failure) + ")";
    }
    if (said) {
      VoicesState next = state();
      next.error = std::move(said);
      next.failedDownload = pack;
      emit(std::move(next));
    }
  }
  // From here cancelDownload() finds no token and does nothing.
  downloadToken_.reset();
  if (isClosed()) co_return;
  VoicesState next = state();
  next.downloading.reset();
  emit(std::move(next));
  platform::Task<void> loading = load();
  co_await loading;
}

void VoicesCubit::cancelDownload() {
  // Only asks for the stop. download() does the tidying up once its transfer has ended.
  if (downloadToken_) downloadToken_->cancel();
}

// Removes from the shelf library only, although the voices list also holds voices from other
// libraries. The voice is passed by value so that its id lasts through the waits.
platform::Task<void> VoicesCubit::remove(audio::SavedVoice voice) {
  platform::Task<void> removing = voiceLibraries_.shelf().remove(voice.id);
  co_await removing;
  platform::Task<void> loading = load();
  co_await loading;
}

platform::Task<void> VoicesCubit::rename(audio::SavedVoice voice, std::string name) {
  platform::Task<void> renaming = voiceLibraries_.shelf().rename(voice.id, trimmedText(name));
  co_await renaming;
  platform::Task<void> loading = load();
  co_await loading;
}

platform::Task<void> VoicesCubit::play(audio::SavedVoice voice) {
  {
    VoicesState next = state();
    // Set before anything is awaited, so the voice shows as busy while earlier sound is stopped
    // and the sample is read.
    next.busyVoice = voice.id;
    next.error.reset();
    next.failedDownload.reset();
    emit(std::move(next));
  }
  std::exception_ptr failure;
  try {
    platform::Task<void> stopping = studio_.audioOut().stop();
    co_await stopping;
    platform::Task<std::vector<std::uint8_t>> reading = studio_.voiceLibrary().sampleWav(voice);
    std::vector<std::uint8_t> wav = co_await reading;
    platform::Task<void> playing = studio_.audioOut().play(std::move(wav));
    co_await playing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (isClosed()) co_return;
  VoicesState next = state();
  if (failure) {
    next.error = kPlayFailed + voicesFailureText(failure) + ")";
    // This error is not about a pack, so one named by an earlier failed download must not stay
    // beside it.
    next.failedDownload.reset();
  }
  // A later play owns busyVoice now and is left alone.
  if (next.busyVoice == voice.id) next.busyVoice.reset();
  emit(std::move(next));
}

platform::Task<void> VoicesCubit::stop() {
  platform::Task<void> stopping = studio_.audioOut().stop();
  co_await stopping;
}

// A failure text goes back to the caller and is not put into the state, which then stays as it
// was.
platform::Task<std::optional<std::string>> VoicesCubit::setElevenLabsKey(std::optional<std::string> key) {
  platform::Task<std::optional<std::string>> storing = studio_.setElevenLabsKey(key.value_or(""));
  std::optional<std::string> failure = co_await storing;
  if (!failure && !isClosed()) {
    // Asks the studio what is stored now instead of concluding it from the argument.
    platform::Task<bool> asking = studio_.hasElevenLabsKey();
    const bool stored = co_await asking;
    if (!isClosed()) {
      VoicesState next = state();
      next.elevenLabs = stored;
      emit(std::move(next));
    }
  }
  co_return failure;
}

// If letting go of the files or removing them throws, the reload is skipped and the caller gets
// the exception.
platform::Task<void> VoicesCubit::deletePack(audio::VoicePack pack) {
  // No engine may hold the files while they go.
  platform::Task<void> releasing = studio_.packsChanged();
  co_await releasing;
  platform::Task<void> removing = studio_.voicePacks().remove(pack);
  co_await removing;
  platform::Task<void> loading = load();
  co_await loading;
}

platform::Task<> VoicesCubit::close() {
  // Cancelled before the base class closes, so a running transfer is told to stop instead of going
  // on for a closed cubit.
  cancelDownload();
  platform::Task<> closing = platform::Cubit<VoicesState>::close();
  co_await closing;
}

}  // namespace tavro::bloc
