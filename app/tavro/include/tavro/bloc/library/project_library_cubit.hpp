#pragma once

#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The projects and the recently deleted projects of the library, and the
// operations of the projects screen on them. The open project is renamed
// through the session, and copied or moved only after the editor saved and
// while the session's change turn keeps every other change out.
namespace tavro::bloc {

struct ProjectLibraryState {
  bool loading = true;                         // no list loaded yet
  std::vector<data::ProjectSummary> projects;  // latest opened first
  std::vector<data::ProjectSummary> deleted;   // latest deleted first
  std::optional<std::string> message;

  bool operator==(const ProjectLibraryState&) const = default;
};

class ProjectLibraryCubit : public platform::Cubit<ProjectLibraryState> {
 public:
  // flushEditor returns once the open document is saved or its save failed.
  ProjectLibraryCubit(data::ProjectRepository& projects, data::ProjectSession& session, AppShellCubit& shell,
                      std::function<platform::Task<void>()> flushEditor);

  // Failures reach the caller; the lists are then not reloaded.
  platform::Task<void> load(std::optional<std::string> message = std::nullopt);
  platform::Task<void> open(std::string id);
  // Whether the new project was made: not when the author chose to stay in
  // the open one, nor on a failure, which the state's message tells.
  platform::Task<bool> create(std::string title, format::ProjectType type);
  platform::Task<void> rename(std::string id, std::string title);
  platform::Task<void> duplicate(std::string id);
  platform::Task<void> deleteProject(std::string id);
  platform::Task<void> restoreDeleted(std::string id);

 private:
  bool isOpen(const std::string& id) const;
  // Saves the editor and holds the change turn when id is the open project.
  platform::Task<std::optional<data::ProjectSession::ChangeTurn>> quietOpenProject(const std::string& id);

  data::ProjectRepository& projects_;
  data::ProjectSession& session_;
  AppShellCubit& shell_;
  std::function<platform::Task<void>()> flushEditor_;
};

}  // namespace tavro::bloc
