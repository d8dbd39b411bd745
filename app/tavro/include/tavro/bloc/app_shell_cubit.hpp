#pragma once

#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <optional>
#include <string>

// Decides which project the application works on: the last one at start,
// then whatever the onboarding, the library or an import opens. Views read
// the open project and its library row from its state.
namespace tavro::bloc {

enum class ShellStatus { starting, onboarding, noProject, ready, failed };

struct AppShellState {
  ShellStatus status = ShellStatus::starting;
  std::optional<data::OpenProject> project;     // with ready only
  std::optional<data::ProjectSummary> summary;  // the row that was opened; with ready only
  std::optional<std::string> error;             // with failed only

  // The project counts by its id and revision, not by its contents.
  bool operator==(const AppShellState& other) const;
};

class AppShellCubit : public platform::Cubit<AppShellState> {
 public:
  AppShellCubit(data::ProjectRepository& projects, data::ProjectSession& session);

  // Runs before another project replaces the open one (the editor's flush);
  // false keeps the open one.
  std::function<platform::Task<bool>()> beforeSwitch;

  platform::Task<void> start(bool onboardingDone);
  platform::Task<void> openProject(data::ProjectSummary summary);
  // An unknown id does nothing.
  platform::Task<void> switchTo(std::string projectId);
  // The question before leaving the open project comes first: an author
  // who stays gets none, and nothing is made. A failure to create reaches
  // the caller with nothing made; a failure to open shows as failed.
  platform::Task<std::optional<data::ProjectSummary>> createProject(std::string title, format::ProjectType type);
  platform::Task<void> afterCurrentDeleted();
  platform::Task<void> renameCurrent(std::string title);
  platform::Task<void> refreshSummary();

  platform::Task<> close() override;

 private:
  platform::Task<void> openLastOrNone();
  // Opens the project once the author has been asked, where they had to be.
  platform::Task<void> openAsked(data::ProjectSummary summary);
  void onSessionChange(const std::optional<data::OpenProject>& project);

  data::ProjectRepository& projects_;
  data::ProjectSession& session_;
  platform::Subscription sessionChanges_;
};

}  // namespace tavro::bloc
