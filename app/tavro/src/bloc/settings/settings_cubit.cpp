/*
 * Holds the app settings, shows each change at once and saves it behind the scenes. Changes are
 * numbered, and one saving loop at a time writes the latest state, so several quick changes can
 * share a save. A setter's task ends when a save that covers its change has succeeded or failed,
 * and closing waits for a running loop first.
 */
#include "tavro/bloc/settings/settings_cubit.hpp"

#include <algorithm>
#include <ctime>

namespace tavro::bloc {

using services::AppSettings;

// The base is built before the members, so the settings are loaded through the parameter and not
// through repository_.
SettingsCubit::SettingsCubit(services::SettingsRepository& repository)
    : Cubit(repository.load()), repository_(repository) {}

platform::Task<void> SettingsCubit::update(AppSettings settings) {
  // Emitted before saving, so the screens do not wait for storage. A failed save does not take the
  // change back; the caller hears of it through the awaited task.
  emit(settings);
  const std::uint64_t generation = ++changes_;
  platform::Completer<void> saved;
  // Queued before the loop is started, so that the save covering this change finds its waiter.
  waiters_.push_back(Waiter{generation, saved});
  platform::Task<void> waiting = saved.task();
  // A loop already running sees the raised changes_ and goes round again, so a second one is not
  // needed and could write out of turn.
  if (!saving_) platform::detach(saveQueued());
  co_await waiting;
}

// Stores the latest settings until no change is left unsaved; each waiter
// hears of the first save that covered its change.
platform::Task<void> SettingsCubit::saveQueued() {
  saving_ = true;
  while (saved_ < changes_) {
    // Noted before the save, as more changes may come during it. If changes_ is 3 here and an
    // update makes it 4 meanwhile, only waiters up to 3 are answered, and the loop saves again for
    // 4.
    const std::uint64_t generation = changes_;
    std::exception_ptr failure;
    try {
      platform::Task<void> saving = repository_.save(state());
      co_await saving;
    } catch (...) {
      // Kept for the waiters instead of leaving the loop, which would strand them and leave
      // saving_ set.
      failure = std::current_exception();
    }
    // Moves on after a failure too, so the loop does not retry without end. The next change saves
    // the whole state, with what failed to be stored before.
    saved_ = generation;
    // Waiters are queued with rising numbers, so looking at the front is enough.
    while (!waiters_.empty() && waiters_.front().generation <= generation) {
      if (failure) {
        waiters_.front().saved.fail(failure);
      } else {
        waiters_.front().saved.complete();
      }
      waiters_.pop_front();
    }
  }
  saving_ = false;
  // Takes the completer out of idle_ before completing it, so that a close resumed by it does not
  // meet the old one.
  if (idle_) std::exchange(idle_, std::nullopt)->complete();
}

// Waits for the saving loop to run dry before the base closes, so changes already made still reach
// the repository.
platform::Task<> SettingsCubit::close() {
  if (saving_) {
    idle_.emplace();
    platform::Task<void> draining = idle_->task();
    co_await draining;
  }
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

namespace {

// Edits a copy, leaving the current state untouched until update emits the new one. The change
// runs before this returns, so the callers' lambdas can capture their arguments by reference.
template <typename Change>
AppSettings changed(const AppSettings& current, Change change) {
  AppSettings next = current;
  change(next);
  return next;
}

}  // namespace

// Setters that put a value into one field as it is go through assign. Those that limit a value or
// set two fields together call update themselves.
platform::Task<void> SettingsCubit::setVoice(bool value) { return assign(&AppSettings::voiceOn, std::move(value)); }
platform::Task<void> SettingsCubit::setAiMode(services::AiMode value) {
  return assign(&AppSettings::aiMode, std::move(value));
}
platform::Task<void> SettingsCubit::setTheme(ui::TavroThemeKind value) {
  return assign(&AppSettings::theme, std::move(value));
}
platform::Task<void> SettingsCubit::setSpeakerColours(bool value) {
  return assign(&AppSettings::speakerColours, std::move(value));
}
platform::Task<void> SettingsCubit::setSmartPunctuation(bool value) {
  return assign(&AppSettings::smartPunctuation, std::move(value));
}
platform::Task<void> SettingsCubit::setPlanTabVisible(bool value) {
  return assign(&AppSettings::planTabVisible, std::move(value));
}
platform::Task<void> SettingsCubit::setMindMapView(std::optional<services::MindMapView> value) {
  return assign(&AppSettings::mindMapView, std::move(value));
}
platform::Task<void> SettingsCubit::setAiModel(std::optional<std::string> value) {
  return assign(&AppSettings::aiModelId, std::move(value));
}
platform::Task<void> SettingsCubit::setAiFuzzerModel(std::optional<std::string> value) {
  return assign(&AppSettings::aiFuzzerModelId, std::move(value));
}
platform::Task<void> SettingsCubit::setAiReasoning(ai::ReasoningEffort value) {
  return assign(&AppSettings::aiReasoning, std::move(value));
}
platform::Task<void> SettingsCubit::setAiReplyLength(services::AiReplyLength value) {
  return assign(&AppSettings::aiReplyLength, std::move(value));
}
platform::Task<void> SettingsCubit::setAiHumanising(bool value) {
  return assign(&AppSettings::aiHumanising, std::move(value));
}
platform::Task<void> SettingsCubit::setAiMarks(bool value) { return assign(&AppSettings::aiMarks, std::move(value)); }
platform::Task<void> SettingsCubit::setGrammarConfigJson(std::optional<std::string> value) {
  return assign(&AppSettings::grammarConfigJson, std::move(value));
}
platform::Task<void> SettingsCubit::setAutomaticPunctuation(bool value) {
  return assign(&AppSettings::automaticPunctuation, std::move(value));
}
platform::Task<void> SettingsCubit::setEarcons(bool value) { return assign(&AppSettings::earcons, std::move(value)); }
platform::Task<void> SettingsCubit::setSpokenConfirmation(bool value) {
  return assign(&AppSettings::spokenConfirmation, std::move(value));
}
platform::Task<void> SettingsCubit::setPrerenderAudio(bool value) {
  return assign(&AppSettings::prerenderAudio, std::move(value));
}
platform::Task<void> SettingsCubit::setMicDevice(std::optional<std::string> value) {
  return assign(&AppSettings::micDevice, std::move(value));
}
platform::Task<void> SettingsCubit::setMicGain(double value) { return assign(&AppSettings::micGain, std::move(value)); }
platform::Task<void> SettingsCubit::setAutoBackupFolder(std::optional<std::string> value) {
  return assign(&AppSettings::autoBackupFolder, std::move(value));
}
platform::Task<void> SettingsCubit::setPreferredInputMode(data::InputMode value) {
  return assign(&AppSettings::preferredInputMode, std::move(value));
}

// A scale outside the limits is brought to the nearer one, not refused. The speed and the two
// amounts below are treated the same way.
platform::Task<void> SettingsCubit::setFontScale(double scale) {
  return update(changed(state(), [&](AppSettings& s) {
    s.fontScale = std::clamp(scale, services::kMinFontScale, services::kMaxFontScale);
  }));
}

platform::Task<void> SettingsCubit::setPlaybackSpeed(double speed) {
  return update(changed(state(), [&](AppSettings& s) {
    s.playbackSpeed = std::clamp(speed, services::kMinPlaybackSpeed, services::kMaxPlaybackSpeed);
  }));
}

platform::Task<void> SettingsCubit::setAiWarnUsd(double usd) {
  return update(changed(
      state(), [&](AppSettings& s) { s.aiWarnUsd = std::clamp(usd, services::kMinWarnUsd, services::kMaxWarnUsd); }));
}

platform::Task<void> SettingsCubit::setAiCapUsd(double usd) {
  return update(changed(
      state(), [&](AppSettings& s) { s.aiCapUsd = std::clamp(usd, services::kMinCapUsd, services::kMaxCapUsd); }));
}

// Voice and engine change in one update, so no emitted or saved state pairs the new voice with the
// former engine.
platform::Task<void> SettingsCubit::setAppVoice(std::optional<std::string> voiceId,
                                                std::optional<std::string> engineId) {
  return update(changed(state(), [&](AppSettings& s) {
    s.appVoiceId = std::move(voiceId);
    s.appVoiceEngine = std::move(engineId);
  }));
}

platform::Task<void> SettingsCubit::completeOnboarding() {
  return update(changed(state(), [](AppSettings& s) { s.onboardingDone = true; }));
}

// Counts a day once however often it is reported: the second call on the same day finds its text
// in lastWritingDay and returns without a save.
platform::Task<void> SettingsCubit::recordWritingDay(LocalTime time) {
  std::string day = dayText(time);
  if (state().lastWritingDay == day) co_return;
  AppSettings next = state();
  // The count and the day go into one update; stored apart, a failure between them could count the
  // day twice.
  next.writingDays += 1;
  next.lastWritingDay = std::move(day);
  platform::Task<void> saving = update(std::move(next));
  co_await saving;
}

// Month and day carry no leading zeros, so the fifth of March ends in "-3-5". The text is compared
// for equality with the saved one, so another format would count the current day again.
std::string SettingsCubit::dayText(LocalTime time) {
  // floor rounds down for times before the epoch too, where a plain cast would round toward zero
  // and land on the next day.
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  return std::to_string(static_cast<int>(date.year())) + "-" + std::to_string(static_cast<unsigned>(date.month())) +
         "-" + std::to_string(static_cast<unsigned>(date.day()));
}

// Gives the wall-clock time in the system's time zone, so that a writing day ends at the author's
// midnight and not at that of UTC. Fractions of a second are dropped.
SettingsCubit::LocalTime SettingsCubit::localTimeOf(std::chrono::system_clock::time_point time) {
  const std::time_t stamp = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&stamp, &local);
  using namespace std::chrono;
  // tm counts years from 1900 and months from 0, so a tm_mon of 2 is March.
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

}  // namespace tavro::bloc
