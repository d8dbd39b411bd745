/*
 * Makes one audiobook at a time and publishes each step as a whole new state. start() checks for a
 * refusal and brackets run(), which plans the book, lets waitForAudio() poll until prerendered
 * lines are ready, and then hands the plan to the renderer. The cancel token, the wake completer
 * and the ended completer are shared between that work and stop(), stopForClosing() and close():
 * the token ends the work, the wake cuts a pause short, and the ended completer reports that the
 * run has unwound.
 */
#include "tavro/bloc/audiobook/audiobook_cubit.hpp"

#include "tavro/audio/audiobook/audiobook_plan.hpp"
#include "tavro/audio/voices/cast.hpp"
#include "tavro/audio/voices/voice_libraries.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include "../shared/trimmed_text.hpp"

#include <cstdio>
#include <filesystem>

namespace tavro::bloc {

namespace {

using namespace std::chrono_literals;

constexpr auto kPollEvery = 2s;
// Idle polls must come in a row to count, so at one poll every two seconds the waiting ends after
// about six seconds without work.
constexpr int kIdlePollsToGiveUp = 3;
// Counts from the last progress, and only matters while the view reports a problem.
constexpr auto kProblemPatience = 120s;
// No estimate is given until a fifth line is finished, which also keeps the divisor in left()
// above zero.
constexpr int kPaceAfterLines = 4;
constexpr const char* kNoEngine = kAudiobookNoEngine;

std::string linesToGo(int missing) {
  return "Making the audio: " + std::to_string(missing) + (missing == 1 ? " line" : " lines") + " to go";
}

}  // namespace

// Lines that were ready before the run began are left out of the pace. With total 100, done 30,
// doneBefore 20 and 60 s gone, 10 lines took 60 s, so the remaining 70 need 420 s.
std::optional<platform::Duration> AudiobookState::left(platform::TimePoint now) const {
  const int paced = done - doneBefore;
  if (!running || !startedAt || paced <= kPaceAfterLines || done >= total) return std::nullopt;
  return (now - *startedAt) * (total - done) / paced;
}

// Shows the two largest units: 3725 s gives "1 h 02 min", 65 s gives "1 min 05 s" and 42 s gives
// "42 s". Hours are tested first because 3605 s also has zero minutes and would otherwise read "5
// s".
std::string clockOf(platform::Duration duration) {
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  const long long hours = seconds / 3600;
  const long long minutes = seconds / 60 % 60;
  const long long within = seconds % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld h %02lld min", hours, minutes);
  } else if (minutes == 0) {
    std::snprintf(text, sizeof text, "%lld s", within);
  } else {
    std::snprintf(text, sizeof text, "%lld min %02lld s", minutes, within);
  }
  return text;
}

AudiobookCubit::AudiobookCubit(audio::VoiceLibraries& libraries, PrerenderedGetter prerendered,
                               data::ProjectSession& session, SettingsGetter settings, PrerenderStudio studio,
                               platform::Clock& clock, audio::LineEngine lineEngine)
    : Cubit(AudiobookState{}),
      libraries_(libraries),
      prerendered_(std::move(prerendered)),
      session_(session),
      settings_(std::move(settings)),
      studio_(std::move(studio)),
      clock_(clock),
      lineEngine_(std::move(lineEngine)) {}

AudiobookCubit::~AudiobookCubit() = default;

// Returns the first reason that applies, or nothing when the book can be made. The codecs are only
// asked about for formats that need them.
std::optional<std::string> AudiobookCubit::whyNot(audio::AudiobookFormat format) const {
  if (!studio_.libDir || !studio_.libDir()) {
    return "Audiobooks need an engine that reads in a voice of your own, which this version of Tavro lacks.";
  }
  if (!studio_.canSpeak()) return kNoEngine;
  if (!audio::VoiceLibraries::narratorVoiceIn(session_)) return "Choose the narrator\u2019s voice first.";
  if (audio::needsNativeCodecs(format) && !studio_.codecsPresent()) {
    return "This version has no " + audio::audiobookFormatLabel(format) + " encoder; FLAC works.";
  }
  return std::nullopt;
}

std::string AudiobookCubit::bookFolder(const std::string& chosen, const std::string& title) {
  // One file-name component, whatever the title holds ("/" and ".." included).
  return (std::filesystem::path(chosen) / (data::ProjectRepository::safeFolderName(title) + " (audiobook)")).string();
}

platform::Task<void> AudiobookCubit::start(std::string folder, audio::AudiobookFormat format,
                                           audio::AudiobookLayout layout) {
  if (state().running || isClosed()) co_return;
  if (const auto reason = whyNot(format)) {
    // A refusal replaces the whole state, so an earlier result or error is gone after it.
    AudiobookState refused;
    refused.error = reason;
    emit(std::move(refused));
    co_return;
  }
  platform::Completer<void> ended;
  ended_ = ended;
  // Each run needs a fresh token, since one cancelled by an earlier stop() would end the new run
  // at once.
  cancel_ = ai::CancelToken();
  platform::Task<void> running = run(std::move(folder), format, layout);
  co_await running;
  // Both members are emptied before the completer fires, so a waiter that resumes finds no run
  // left. The local copy is needed because close() may already have taken ended_.
  cancel_.reset();
  ended_.reset();
  ended.complete();
}

// Starts from a blank state, so a stopping flag would be lost here. The progress callers therefore
// check stopping before they call it.
void AudiobookCubit::showRunning(std::string step, int done, int total, std::optional<platform::TimePoint> startedAt,
                                 int doneBefore) {
  AudiobookState next;
  next.running = true;
  next.step = std::move(step);
  next.done = done;
  next.total = total;
  next.startedAt = startedAt;
  next.doneBefore = doneBefore;
  emit(std::move(next));
}

platform::Task<void> AudiobookCubit::run(std::string folder, audio::AudiobookFormat format,
                                         audio::AudiobookLayout layout) {
  const ai::CancelToken cancel = *cancel_;
  AudiobookState outcome;
  try {
    const auto& open = session_.current();
    if (!open) throw audio::AudiobookException("Open a project first.");
    // Copied, because the session's project may change during the awaits below; title and author
    // stay those of the book that was started.
    const format::ProjectMeta meta = open->meta;
    showRunning(kGettingReady, 0, 0, clock_.now(), 0);
    platform::Task<std::optional<std::string>> naming = libraries_.narrator();
    const std::optional<std::string> narrator = co_await naming;
    platform::Task<audio::Cast> gathering = audio::Cast::of(session_, libraries_, lineEngine_);
    audio::Cast cast = co_await gathering;
    platform::Task<std::vector<audio::AudiobookSection>> planning = audio::planAudiobook(session_, std::move(cast));
    std::vector<audio::AudiobookSection> plan = co_await planning;
    std::string title = trimmedText(meta.title);
    if (title.empty()) title = "Untitled";

    // Without a prerendered view there is no waiting, and the renderer is given a null view.
    const std::shared_ptr<AudiobookPrerendered> view = prerendered_ ? prerendered_() : nullptr;
    if (view) {
      platform::Task<void> waiting = waitForAudio(*view, plan, cancel);
      co_await waiting;
    }
    // The engine is asked for only after the waiting, which can be long. A null one ends the run
    // with the same sentence that whyNot() uses.
    const auto engine = studio_.engine ? studio_.engine() : nullptr;
    if (!engine) throw audio::AudiobookException(kNoEngine);
    const auto libDir = studio_.libDir ? studio_.libDir() : std::nullopt;
    audio::AudiobookRenderer renderer(
        engine, view,
        [this, narrator](std::optional<std::string> voice) { return libraries_.reference(voice ? voice : narrator); },
        libDir ? std::optional(voices::LibraryFolder{*libDir, false}) : std::nullopt);
    audio::AudiobookRequest request{std::move(plan),           meta.author, title, bookFolder(folder, title),
                                    settings_().playbackSpeed, format,      layout};
    platform::Task<audio::AudiobookResult> rendering =
        renderer.render(std::move(request), cancel, [this](int done, int total, const std::string& step) {
          // Progress arriving after a stop is dropped, or it would replace the "stopping" state
          // with a plain running one.
          if (isClosed() || state().stopping) return;
          showRunning(step, done, total, state().startedAt, 0);
        });
    outcome.result = co_await rendering;
  } catch (const audio::AudiobookCancelled&) {
    outcome.error = kStopped;
  } catch (const audio::AudiobookException& error) {
    outcome.error = error.what();
  } catch (const std::exception& error) {
    outcome.error = std::string("The audiobook stopped: ") + error.what();
  }
  emit(std::move(outcome));
}

// Returns when no line is missing or when the background work no longer seems worth waiting for;
// cancelling throws instead. Leaving with lines still missing is not an error.
platform::Task<void> AudiobookCubit::waitForAudio(AudiobookPrerendered& view,
                                                  const std::vector<audio::AudiobookSection>& plan,
                                                  ai::CancelToken cancel) {
  AudiobookPrerendered::Lines wanted;
  for (const auto& section : plan) {
    for (const auto& line : section.lines) {
      if (!trimmedText(line.text).empty()) wanted.emplace(line.text, line.voice);
    }
  }
  platform::Task<int> asking = view.missing(wanted);
  int missing = co_await asking;
  if (missing <= 0) co_return;

  const int count = static_cast<int>(wanted.size());
  const platform::TimePoint began = clock_.now();
  // With 50 lines wanted and 20 missing, before is 30. Once 12 are missing, done is 38 and the
  // pace rests on the 8 lines gained.
  const int before = count - missing;
  platform::TimePoint lastProgress = began;
  int idlePolls = 0;
  // Must be paired with wantAll(false) on every way out, which is why the handler below withdraws
  // it and rethrows.
  view.wantAll(true);
  try {
    while (missing > 0) {
      if (cancel.isCancelled()) throw audio::AudiobookCancelled();
      if (!isClosed() && !state().stopping) showRunning(linesToGo(missing), count - missing, count, began, before);
      platform::Task<void> resting = pause();
      co_await resting;
      platform::Task<int> again = view.missing(wanted);
      const int now = co_await again;
      const bool progressed = now < missing;
      if (progressed) lastProgress = clock_.now();
      missing = now;
      // The background renderer has given up on the rest when it stays idle
      // without progress; the book then speaks those lines itself.
      idlePolls = progressed || view.passRunning() ? 0 : idlePolls + 1;
      if (idlePolls >= kIdlePollsToGiveUp) break;
      if (view.problem() && clock_.now() - lastProgress > kProblemPatience) break;
    }
    // Catches a stop that came during the last poll, when the loop ended before its own check
    // could run again.
    if (cancel.isCancelled()) throw audio::AudiobookCancelled();
  } catch (...) {
    view.wantAll(false);
    throw;
  }
  view.wantAll(false);
}

// Ends after kPollEvery or as soon as stop() or close() completes wake_, whichever comes first.
platform::Task<void> AudiobookCubit::pause() {
  platform::Completer<void> woken;
  wake_ = woken;
  const auto timer = clock_.startTimer(kPollEvery, [woken] { woken.complete(); });
  platform::Task<void> waiting = woken.task();
  co_await waiting;
  wake_.reset();
}

void AudiobookCubit::stop() {
  if (!state().running || state().stopping) return;
  // The token is cancelled and the stopping state emitted before the wake, so the polling loop
  // finds the token set when it resumes, and the run's outcome cannot be overwritten by
  // "stopping".
  if (cancel_) cancel_->cancel();
  AudiobookState next = state();
  next.stopping = true;
  next.step = kStopping;
  next.doneBefore = 0;
  emit(std::move(next));
  if (wake_) wake_->complete();
}

void AudiobookCubit::dismiss() {
  if (state().running) return;
  emit(AudiobookState{});
}

platform::Task<void> AudiobookCubit::stopForClosing() {
  stop();
  // Held as a copy, since start() empties the member before it completes it. By the time the wait
  // is over the outcome has been emitted, so dismiss() is no longer refused.
  if (const auto ended = ended_) {
    platform::Task<void> ending = ended->task();
    co_await ending;
  }
  dismiss();
}

platform::Task<> AudiobookCubit::close() {
  // Cancelling and waking come first so that the run can finish; the wait at the end keeps this
  // object alive for a coroutine that still uses its members.
  if (cancel_) cancel_->cancel();
  if (wake_) wake_->complete();
  platform::Task<> closing = Cubit::close();
  co_await closing;
  if (const auto ended = std::exchange(ended_, std::nullopt)) {
    platform::Task<void> ending = ended->task();
    co_await ending;
  }
}

}  // namespace tavro::bloc
