/*
 * Leads a new author from naming a project, through how they write, to the voice page, and records
 * when onboarding is complete. Each step copies the current state, changes what it needs and emits
 * it, so the title and style carry over between pages. The voice page is skipped for those who
 * type, and both later pages are skipped when voice is off.
 */
#include "tavro/bloc/onboarding_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include "shared/trimmed_text.hpp"

namespace tavro::bloc {

using platform::Task;

namespace {
OnboardingState initialState(const AppShellCubit& shell) {
  OnboardingState state;
  // With a project already open there is nothing to create, so the first page is passed over.
  state.step = shell.state().project ? OnboardingStep::howYouWrite : OnboardingStep::promise;
  return state;
}
}  // namespace

OnboardingCubit::OnboardingCubit(OnboardingSettings& settings, AppShellCubit& shell)
    : Cubit(initialState(shell)), settings_(settings), shell_(shell) {}

OnboardingState OnboardingCubit::with(OnboardingStep step) const {
  OnboardingState next = state();
  next.step = step;
  return next;
}

void OnboardingCubit::fail(std::string message) {
  OnboardingState next = state();
  next.busy = false;
  next.error = std::move(message);
  emit(next);
}

Task<void> OnboardingCubit::createProject(std::string title, format::ProjectType type) {
  std::string name = trimmedText(title);
  if (name.empty()) {
    fail("Give your project a working title.");
    co_return;
  }
  OnboardingState busy = state();
  busy.busy = true;
  busy.error.reset();
  busy.title = name;
  emit(busy);
  // A failure to create or to open the new project gives the author the
  // page back with a sentence saying why, instead of a page that stays busy.
  std::string failure;
  try {
    co_await shell_.createProject(name, type);
  } catch (const std::runtime_error&) {
    failure = failureSentence("create", name, std::current_exception());
  }
  // Creation can fail in two ways: by throwing, or by leaving the shell in its failed status. Both
  // end in the same error on the page.
  if (failure.empty() && shell_.state().status == ShellStatus::failed) failure = shell_.state().error.value_or("");
  if (!failure.empty()) {
    fail(failure);
    co_return;
  }
  if (!settings_.voiceOn()) {
    co_await finish();
    co_return;
  }
  OnboardingState next = with(OnboardingStep::howYouWrite);
  next.busy = false;
  emit(next);
}

void OnboardingCubit::chooseStyle(WritingStyle style) {
  OnboardingState next = state();
  next.style = style;
  emit(next);
}

Task<void> OnboardingCubit::continueFromStyle() {
  // Read once before the wait, so the saved input mode and the page that follows rest on the same
  // choice.
  WritingStyle style = state().style;
  co_await settings_.setPreferredInputMode(style == WritingStyle::talk ? data::InputMode::dictated
                                                                       : data::InputMode::typed);
  if (style == WritingStyle::type) {
    co_await finish();
    co_return;
  }
  emit(with(OnboardingStep::voice));
}

void OnboardingCubit::back() {
  // On other pages this does nothing.
  if (state().step == OnboardingStep::voice) emit(with(OnboardingStep::howYouWrite));
}

void OnboardingCubit::projectRestored() { emit(with(OnboardingStep::howYouWrite)); }

Task<void> OnboardingCubit::finish() {
  // Saved before the done step is shown, so a failure here does not show onboarding as finished.
  co_await settings_.completeOnboarding();
  OnboardingState next = with(OnboardingStep::done);
  next.busy = false;
  emit(next);
}

}  // namespace tavro::bloc
