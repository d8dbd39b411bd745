#pragma once

#include "tavro/audio/audiobook/audiobook_renderer.hpp"
#include "tavro/bloc/audio/audio_prerenderer.hpp"
#include "tavro/bloc/audiobook/audiobook_holder.hpp"
#include "tavro/bloc/audiobook/audiobook_prerendered.hpp"

#include <tavro/services/app_settings.hpp>
#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace tavro::data {
class ProjectSession;
}

// The run of one audiobook of the open project: it checks that one can be
// made, waits while the background renderer makes the lines it can (so the
// book reuses them), then speaks the book into files and reports its
// progress, its outcome or why it stopped. Made once by the shell, so a run
// goes on when its screen is left.
namespace tavro::bloc {

class AudiobookCubit : public platform::Cubit<AudiobookState>, public AudiobookHolder {
 public:
  // None while background rendering is unavailable.
  using PrerenderedGetter = std::function<std::shared_ptr<AudiobookPrerendered>()>;
  using SettingsGetter = std::function<services::AppSettings()>;

  static constexpr const char* kGettingReady = "Getting the book ready\u2026";
  static constexpr const char* kStopping = "Stopping\u2026";
  static constexpr const char* kStopped = "Stopped. The chapters already finished are kept.";

  AudiobookCubit(audio::VoiceLibraries& libraries, PrerenderedGetter prerendered, data::ProjectSession& session,
                 SettingsGetter settings, PrerenderStudio studio, platform::Clock& clock = platform::systemClock(),
                 audio::LineEngine lineEngine = audio::machineLineEngine);
  ~AudiobookCubit() override;

  const AudiobookState& state() const override { return Cubit::state(); }
  platform::Stream<AudiobookState> states() const override { return stream(); }
  std::optional<std::string> whyNot(audio::AudiobookFormat format) const override;
  // Makes the book in "<folder>/<title> (audiobook)".
  platform::Task<void> start(std::string folder, audio::AudiobookFormat format, audio::AudiobookLayout layout) override;
  void stop() override;
  void dismiss() override;
  // Stops the run, waits for its end and lets its outcome go: the project
  // it was made of closes, and nothing of it shows in the next.
  platform::Task<void> stopForClosing();
  // Cancels the run and waits for its end, so nothing of it outlives the holder.
  platform::Task<> close() override;

  // The folder inside the chosen one that a book of the title goes to.
  static std::string bookFolder(const std::string& chosen, const std::string& title);

 private:
  platform::Task<void> run(std::string folder, audio::AudiobookFormat format, audio::AudiobookLayout layout);
  platform::Task<void> waitForAudio(AudiobookPrerendered& view, const std::vector<audio::AudiobookSection>& plan,
                                    ai::CancelToken cancel);
  // Two seconds, or less when the run is stopped meanwhile.
  platform::Task<void> pause();
  void showRunning(std::string step, int done, int total, std::optional<platform::TimePoint> startedAt, int doneBefore);

  audio::VoiceLibraries& libraries_;
  PrerenderedGetter prerendered_;
  data::ProjectSession& session_;
  SettingsGetter settings_;
  PrerenderStudio studio_;
  platform::Clock& clock_;
  audio::LineEngine lineEngine_;
  std::optional<ai::CancelToken> cancel_;
  std::optional<platform::Completer<void>> wake_;
  std::optional<platform::Completer<void>> ended_;
};

}  // namespace tavro::bloc
