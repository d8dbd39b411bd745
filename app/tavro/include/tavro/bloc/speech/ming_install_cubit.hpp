#pragma once

#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro_ming/ming_pack.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Installs and removes the Ming voice pack and tells whether it is
// installed, partly downloaded, installing or failed.
namespace tavro::bloc {

struct MingInstallState {
  bool installed = false;          // the model file has exactly its full size
  bool partial = false;            // a download was left that can continue
  std::optional<double> progress;  // 0..1 while an install runs
  std::optional<std::string> error;

  bool operator==(const MingInstallState&) const = default;
};

class MingInstallCubit final : public platform::Cubit<MingInstallState> {
 public:
  static constexpr const char* kFailed = "The download didn\u2019t finish. Check your connection and try again. (";

  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;
  // Makes the pack into its files; fails with ming::MingPackCancelled once
  // the token is cancelled.
  using Installer = std::function<platform::Task<void>(platform::CancellationToken, Progress)>;
  using Changed = std::function<platform::Task<void>()>;

  // The pack's folder under the studio's support folder.
  static ming::MingPackFiles packOf(audio::VoiceStudio& studio);
  // The conversion library of the studio's library folder.
  static Installer nativeInstaller(audio::VoiceStudio& studio);

  // Scans the files at once. onChanged runs after every install and removal.
  MingInstallCubit(audio::VoiceStudio& studio, Changed onChanged);
  MingInstallCubit(audio::VoiceStudio& studio, Changed onChanged, Installer installer);

  const ming::MingPackFiles& files() const { return files_; }

  // Does nothing while an install runs.
  platform::Task<void> download();
  void cancel();
  // Cancels a running install, waits for it to end, then deletes the files.
  platform::Task<void> remove();
  platform::Task<> close() override;

 private:
  void scan(std::optional<std::string> error = std::nullopt, std::optional<double> progress = std::nullopt);

  audio::VoiceStudio& studio_;
  Changed onChanged_;
  Installer installer_;
  ming::MingPackFiles files_;
  std::optional<platform::CancellationSource> cancel_;
  // Callers waiting for the running install to end and show its outcome.
  std::vector<platform::Completer<>> endWaiters_;
};

}  // namespace tavro::bloc
