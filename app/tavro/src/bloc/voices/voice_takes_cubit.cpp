/*
 * Makes voice takes one after another for the single screen whose key it holds. enter() claims the
 * cubit for a key; describe(), make() and leave() then act only for that key, and a run keeps its
 * key until it ends. make() emits the state after each take, while stop() just raises a flag that
 * the loop reads between takes. If the screen has been left when a run ends with takes made, the
 * ready callback reports them.
 */
#include "tavro/bloc/voices/voice_takes_cubit.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro_voices/elevenlabs_voice_engine.hpp>
#include <tavro_voices/speech_markup.hpp>
#include <tavro_voices/voice_loudness.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

namespace tavro::bloc {

namespace {

// Whole seconds, to the nearest, at least one.
int wholeTakeSeconds(platform::Duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  // Very short work still counts: 0.3 s rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(seconds)));
}

}  // namespace

std::string VoiceTakesCubit::readyMessage(int count) {
  if (count == 1) return "A take is ready on the voice\u2019s screen.";
  return std::to_string(count) + " takes are ready on the voice\u2019s screen.";
}

VoiceTakesCubit::VoiceTakesCubit(VoiceTakesParts parts)
    : platform::Cubit<VoiceTakesState>(VoiceTakesState{}), parts_(std::move(parts)) {
  // make() calls random without testing it, so an empty one is filled in here.
  if (!parts_.random) parts_.random = systemRandom();
}

VoiceTakesCubit::~VoiceTakesCubit() {
  *alive_ = false;
  // A run cut short by destruction returns from make() before its own release, so the hold is
  // given back here.
  if (holding_ && parts_.release) parts_.release();
}

VoiceTakesState VoiceTakesCubit::freshFor(std::optional<std::string> key) const {
  VoiceTakesState fresh;
  fresh.takesKey = std::move(key);
  return fresh;
}

void VoiceTakesCubit::enter(const std::string& key) {
  if (isClosed()) return;
  if (state().takesKey == key) {
    // Coming back to the same key keeps the takes and any run, which then ends without calling
    // ready.
    shown_ = true;
  } else if (state().making < 1) {
    shown_ = true;
    emit(freshFor(key));
  }
  // Otherwise another screen's takes are being made; they stay its own.
}

void VoiceTakesCubit::leave(const std::string& key) {
  if (isClosed() || state().takesKey != key) return;
  shown_ = false;
  // A running run finishes and reports through the ready callback.
  if (state().making > 0) return;
  if (!state().takes.empty()) {
    if (auto graph = parts_.engineGraph ? parts_.engineGraph() : nullptr) platform::detach(graph->releaseDesign());
  }
  // The empty state has no key, so the next enter() starts fresh, even for the same voice.
  emit(VoiceTakesState{});
}

void VoiceTakesCubit::describe(const std::string& key, std::string text) {
  if (isClosed() || state().takesKey != key) return;
  VoiceTakesState next = state();
  next.description = std::move(text);
  emit(std::move(next));
}

// The strings are taken by value because the coroutine still uses them after waits, when the
// caller's own may be gone.
platform::Task<void> VoiceTakesCubit::make(std::string key, std::string description, std::string engine) {
  if (isClosed() || state().making >= 1 || state().takesKey != key) co_return;
  std::shared_ptr<voices::VoiceEngine> graph = parts_.engineGraph ? parts_.engineGraph() : nullptr;
  if (!graph) {
    // The button stays enabled while a maker is listed; say why nothing comes.
    failWith(kNoEngineGraph);
    co_return;
  }

  const std::string trimmed = trimmedText(description);
  const std::string line = voices::ElevenLabsVoiceEngine::designLineFor(engine);
  // The takes of a run get consecutive seeds: from a base of 500 the first uses 500 and the next
  // 501.
  const int baseSeed = static_cast<int>(parts_.random(std::size_t{1} << 30));
  // The engine gets the styled text, while the take keeps the plain line.
  const std::string spoken = voices::SpeechMarkup::styled(line, voices::SpeechStyle{std::nullopt, engine});

  VoiceTakesState starting = state();
  starting.description = trimmed;
  // Set before the first wait, which shuts out a second make() and stops enter() from giving the
  // cubit to another key.
  starting.making = kTakesPerRun;
  starting.made = 0;
  starting.stopping = false;
  starting.error.reset();
  emit(std::move(starting));

  const std::shared_ptr<bool> alive = alive_;
  if (parts_.hold) parts_.hold();
  holding_ = true;
  int madeNow = 0;
  try {
    // A stop is noticed only here, so the take being made is still finished and kept.
    for (int i = 0; i < kTakesPerRun && !state().stopping && !isClosed(); ++i) {
      // With a blank description each take draws its own random one, stored with the take so that
      // it can be told what made it.
      const std::string takeDescription = trimmed.empty() ? randomVoiceDescription(parts_.random) : trimmed;
      const platform::TimePoint started = parts_.clock->now();
      platform::Task<voices::VoiceAudio> designing = graph->design(takeDescription, baseSeed + i, spoken, "English");
      voices::VoiceAudio designed = co_await designing;
      // The clock and the preferences belong to the cubit, so nothing below may run once it has
      // gone.
      if (!*alive) break;
      const int seconds = wholeTakeSeconds(parts_.clock->now() - started);
      platform::Task<void> timing = parts_.preferences->setInt(kTakeSecondsKey + engine, seconds);
      co_await timing;
      if (!*alive || isClosed()) break;
      VoiceTakesState next = state();
      // Numbers go on from the takes already there: with three in the list the next is 4, even in
      // a new run.
      next.takes.push_back(VoiceTake{static_cast<int>(next.takes.size()) + 1, takeDescription, baseSeed + i, line,
                                     engine, voices::normaliseVoice(designed)});
      next.made = i + 1;
      madeNow = i + 1;
      emit(std::move(next));
    }
  } catch (const voices::VoiceEngineException& failure) {
    // A failure ends the run, but the takes made before it stay in the state.
    if (*alive) failWith(failure.message());
  } catch (const std::exception& failure) {
    if (*alive) failWith(std::string("The takes couldn\u2019t be made. (") + failure.what() + ")");
  }
  if (!*alive) co_return;  // the holder released the hold as it went
  holding_ = false;
  // Comes before the closed test, so a closed cubit gives its hold back as well.
  if (parts_.release) parts_.release();
  if (isClosed()) co_return;
  // Copied from the present state, so an error set by failWith() remains visible.
  VoiceTakesState finished = state();
  finished.making = 0;
  finished.stopping = false;
  emit(std::move(finished));
  if (!shown_ && madeNow > 0 && parts_.ready) parts_.ready(madeNow);
  co_return;
}

void VoiceTakesCubit::failWith(std::string message) {
  VoiceTakesState failed = state();
  failed.error = std::move(message);
  emit(std::move(failed));
}

void VoiceTakesCubit::stop() {
  if (isClosed() || state().making <= 0) return;
  VoiceTakesState next = state();
  next.stopping = true;
  emit(std::move(next));
}

std::optional<std::string> VoiceTakesCubit::madeWith() const { return parts_.preferences->getString(kMadeWithKey); }

platform::Task<void> VoiceTakesCubit::setMadeWith(std::string kind) {
  platform::Task<void> storing = parts_.preferences->setString(kMadeWithKey, std::move(kind));
  co_await storing;
}

// Reads what make() stored for this engine: the time of the latest take, not an average, and
// nothing before the first.
std::optional<int> VoiceTakesCubit::secondsPerTake(const std::string& kind) const {
  std::optional<std::int64_t> seconds = parts_.preferences->getInt(kTakeSecondsKey + kind);
  if (!seconds) return std::nullopt;
  return static_cast<int>(*seconds);
}

}  // namespace tavro::bloc
