/*
 * Decides what the app shell shows: onboarding, no project, a ready project or a failed open.
 * Every way of opening ends in openAsked, which turns the session's result into a ready or failed
 * state; openProject and createProject first let beforeSwitch refuse to leave the project that is
 * open. Later changes of the open project arrive through the session's stream and replace the
 * project in the ready state.
 */
#include "tavro/bloc/app_shell_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <glib.h>

namespace tavro::bloc {

using data::OpenProject;
using data::ProjectSummary;
using platform::Task;

// Projects are compared by id and revision alone, not by content, so an edit makes a different
// state only if it also changes the revision.
bool AppShellState::operator==(const AppShellState& other) const {
  auto projectKey = [](const std::optional<OpenProject>& p) {
    return p ? std::optional(std::make_pair(p->id(), p->revision)) : std::nullopt;
  };
  return status == other.status && projectKey(project) == projectKey(other.project) && summary == other.summary &&
         error == other.error;
}

AppShellCubit::AppShellCubit(data::ProjectRepository& projects, data::ProjectSession& session)
    : Cubit(AppShellState{}), projects_(projects), session_(session) {
  sessionChanges_ = session_.changes().listen([this](const std::optional<OpenProject>& p) { onSessionChange(p); });
}

Task<void> AppShellCubit::start(bool onboardingDone) {
  if (!onboardingDone) {
    emit(AppShellState{ShellStatus::onboarding, std::nullopt, std::nullopt, std::nullopt});
    Task<std::optional<ProjectSummary>> reading = projects_.lastOpened();
    std::optional<ProjectSummary> last = co_await reading;
    // With no last project the onboarding state emitted above simply stays.
    if (last) co_await openProject(std::move(*last));
    co_return;
  }
  co_await openLastOrNone();
}

Task<void> AppShellCubit::openLastOrNone() {
  Task<std::optional<ProjectSummary>> reading = projects_.lastOpened();
  std::optional<ProjectSummary> last = co_await reading;
  if (!last) {
    emit(AppShellState{ShellStatus::noProject, std::nullopt, std::nullopt, std::nullopt});
    co_return;
  }
  co_await openProject(std::move(*last));
}

Task<void> AppShellCubit::openProject(ProjectSummary summary) {
  const auto& open = session_.current();
  // Opening the project that is already open asks nothing. When beforeSwitch answers false, the
  // shown state is left as it was.
  if (open && open->id() != summary.id && beforeSwitch) {
    Task<bool> leaving = beforeSwitch();
    if (!co_await leaving) co_return;
  }
  co_await openAsked(std::move(summary));
}

// Does not ask beforeSwitch, since both callers have done so already.
Task<void> AppShellCubit::openAsked(ProjectSummary summary) {
  std::optional<OpenProject> opened;
  std::string failure;
  try {
    opened = co_await session_.open(summary);
  } catch (const std::runtime_error& error) {
    // A file, format or verification failure; programming errors go on up.
    // The author reads why in plain terms, the log gets the details.
    g_warning("Couldn't open \"%s\": %s", summary.title.c_str(), error.what());
    failure = failureReason(std::current_exception());
  }
  if (!opened) {
    emit(AppShellState{ShellStatus::failed, std::nullopt, std::nullopt,
                       "Couldn't open \"" + summary.title + "\": " + failure + "."});
    co_return;
  }
  emit(AppShellState{ShellStatus::ready, std::move(opened), std::move(summary), std::nullopt});
}

Task<void> AppShellCubit::switchTo(std::string projectId) {
  Task<std::optional<ProjectSummary>> reading = projects_.get(std::move(projectId));
  std::optional<ProjectSummary> summary = co_await reading;
  if (summary) co_await openProject(std::move(*summary));
}

Task<std::optional<ProjectSummary>> AppShellCubit::createProject(std::string title, format::ProjectType type) {
  // Asked before anything is created, so a refusal leaves no new project behind. Once created, the
  // summary is returned even if opening it fails; that failure shows in the state only.
  if (session_.current() && beforeSwitch) {
    Task<bool> leaving = beforeSwitch();
    if (!co_await leaving) co_return std::nullopt;
  }
  Task<ProjectSummary> creating = projects_.create(std::move(title), type);
  ProjectSummary created = co_await creating;
  co_await openAsked(created);
  co_return created;
}

Task<void> AppShellCubit::afterCurrentDeleted() {
  // Closed first, so that openProject finds no old project to ask beforeSwitch about.
  session_.close();
  co_await openLastOrNone();
}

Task<void> AppShellCubit::renameCurrent(std::string title) {
  auto change = [title](const format::ProjectMeta& meta) {
    format::ProjectMeta renamed = meta;
    renamed.title = title;
    return renamed;
  };
  co_await session_.updateMeta(change, "Rename project");
}

Task<void> AppShellCubit::refreshSummary() { co_await session_.refreshSummary(); }

void AppShellCubit::onSessionChange(const std::optional<OpenProject>& project) {
  // Only changes of the project shown: an open of another one brings its own
  // summary when it finishes.
  if (!project || state().status != ShellStatus::ready) return;
  if (!state().project || state().project->id() != project->id()) return;
  emit(AppShellState{ShellStatus::ready, project, state().summary, std::nullopt});
}

Task<> AppShellCubit::close() {
  // The subscription goes before the cubit closes, so that onSessionChange no longer emits into a
  // closed cubit.
  sessionChanges_.cancel();
  co_await Cubit::close();
}

}  // namespace tavro::bloc
