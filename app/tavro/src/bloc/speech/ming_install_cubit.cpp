/*
 * Downloads and removes the ming voice pack and publishes how that stands. scan rereads the files
 * for each state it emits, and progress being present marks a running download. After a finished
 * install or a removal the studio is told that its packs changed, and then onChanged_ runs. remove
 * cancels a running download and waits for its end before it deletes files.
 */
#include "tavro/bloc/speech/ming_install_cubit.hpp"

#include <exception>
#include <filesystem>

namespace tavro::bloc {

ming::MingPackFiles MingInstallCubit::packOf(audio::VoiceStudio& studio) {
  return ming::MingPackFiles((studio.voicePacks().dir() / "ming").string());
}

MingInstallCubit::Installer MingInstallCubit::nativeInstaller(audio::VoiceStudio& studio) {
  // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame, so
  // installer_ has to outlive a running install.
  return [files = packOf(studio), libDir = studio.libDir()](platform::CancellationToken cancel,
                                                            Progress onProgress) -> platform::Task<void> {
    if (!libDir) throw std::runtime_error("this version of Tavro has no Ming library");
    ming::MingPackInstaller installer(files, *libDir + "/libtavro_ming.so");
    platform::Task<void> installing = installer.install(std::move(cancel), std::move(onProgress));
    co_await installing;
  };
}

MingInstallCubit::MingInstallCubit(audio::VoiceStudio& studio, Changed onChanged)
    : MingInstallCubit(studio, std::move(onChanged), nativeInstaller(studio)) {}

MingInstallCubit::MingInstallCubit(audio::VoiceStudio& studio, Changed onChanged, Installer installer)
    : platform::Cubit<MingInstallState>(MingInstallState{}),
      studio_(studio),
      onChanged_(std::move(onChanged)),
      installer_(std::move(installer)),
      files_(packOf(studio)) {
  scan();
}

void MingInstallCubit::scan(std::optional<std::string> error, std::optional<double> progress) {
  // Progress reports and the last scan of a download can come after close(), and they must not
  // emit then.
  if (isClosed()) return;
  emit(MingInstallState{files_.installed(), files_.partial(), progress, std::move(error)});
}

platform::Task<void> MingInstallCubit::download() {
  // One download at a time. The scan below sets progress before the first suspension, so a second
  // call already returns here.
  if (state().progress) co_return;
  platform::CancellationSource cancel;
  cancel_ = cancel;
  scan(std::nullopt, 0.0);

  std::optional<std::string> error;
  try {
    platform::Task<void> installing = installer_(cancel.token(), [this](std::int64_t done, std::int64_t total) {
      // A total of 0 counts as no progress, which avoids a division by zero; 50 of 200 gives 0.25.
      scan(std::nullopt, total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total));
    });
    co_await installing;
    platform::Task<void> rebuilding = studio_.packsChanged();
    co_await rebuilding;
  } catch (const ming::MingPackCancelled&) {
    // Cancelled: nothing to say; a partial file lets the author continue.
  } catch (const ming::MingDamagedFile& damaged) {
    error = damaged.what();  // the connection was fine: the file was not
  } catch (const std::exception& failure) {
    error = kFailed + std::string(failure.what()) + ")";
  }
  // cancel_ must be cleared before the waiters complete, since remove() reads it to tell whether a
  // download is running. The exchange empties the list first, so a waiter that resumes at once
  // cannot disturb the loop.
  cancel_.reset();
  scan(std::move(error));
  for (const auto& waiter : std::exchange(endWaiters_, {})) waiter.complete();
  platform::Task<void> changing = onChanged_();
  co_await changing;
}

void MingInstallCubit::cancel() {
  // Only asks for the end. cancel_ stays set until download() has finished its own clean-up.
  if (cancel_) cancel_->cancel();
}

platform::Task<void> MingInstallCubit::remove() {
  cancel();
  // The installer writes the files until it has seen the cancel.
  if (cancel_) {
    platform::Completer<> ended;
    endWaiters_.push_back(ended);
    platform::Task<void> waiting = ended.task();
    co_await waiting;
  }
  // The files go before packsChanged(), so the studio looks at its packs without this one.
  files_.remove();
  platform::Task<void> rebuilding = studio_.packsChanged();
  co_await rebuilding;
  scan();
  platform::Task<void> changing = onChanged_();
  co_await changing;
}

platform::Task<> MingInstallCubit::close() {
  cancel();
  platform::Task<> closing = platform::Cubit<MingInstallState>::close();
  co_await closing;
}

}  // namespace tavro::bloc
