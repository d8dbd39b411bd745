/*
 * Keeps the list of projects and of deleted projects, and carries out the author's actions on
 * them. After an action that changes projects the lists are read again through load(), which also
 * carries the message to show. The open project needs more care than the others: it is renamed
 * through the shell, and before its folder is copied or deleted the editor is flushed and the
 * session's change turn is held.
 */
#include "tavro/bloc/library/project_library_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

namespace tavro::bloc {

using data::ProjectSummary;
using platform::Task;

ProjectLibraryCubit::ProjectLibraryCubit(data::ProjectRepository& projects, data::ProjectSession& session,
                                         AppShellCubit& shell, std::function<Task<void>()> flushEditor)
    : Cubit(ProjectLibraryState{}),
      projects_(projects),
      session_(session),
      shell_(shell),
      flushEditor_(std::move(flushEditor)) {}

bool ProjectLibraryCubit::isOpen(const std::string& id) const {
  return shell_.state().summary && shell_.state().summary->id == id;
}

Task<void> ProjectLibraryCubit::load(std::optional<std::string> message) {
  Task<std::vector<ProjectSummary>> listing = projects_.list();
  std::vector<ProjectSummary> projects = co_await listing;
  Task<std::vector<ProjectSummary>> listingDeleted = projects_.listDeleted();
  std::vector<ProjectSummary> deleted = co_await listingDeleted;
  // The state is replaced whole once both lists are read, so a failure in either leaves the old
  // one standing, and a load without a message clears the last message.
  emit(ProjectLibraryState{false, std::move(projects), std::move(deleted), std::move(message)});
}

Task<void> ProjectLibraryCubit::open(std::string id) {
  Task<void> switching = shell_.switchTo(std::move(id));
  co_await switching;
}

Task<bool> ProjectLibraryCubit::create(std::string title, format::ProjectType type) {
  // A failure (a full disk, a folder that cannot be written) makes nothing,
  // and the author reads why.
  std::optional<ProjectSummary> created;
  std::optional<std::string> failure;
  try {
    // The title is copied, not moved, as the failure sentence below still needs it.
    Task<std::optional<ProjectSummary>> creating = shell_.createProject(title, type);
    created = co_await creating;
  } catch (const std::runtime_error&) {
    failure = failureSentence("create", title, std::current_exception());
  }
  // Loading waits until after the handler, since co_await is not allowed inside a catch block.
  co_await load(std::move(failure));
  co_return created.has_value();
}

Task<void> ProjectLibraryCubit::rename(std::string id, std::string title) {
  if (isOpen(id)) {
    // Through the session, so the open project, its snapshot and its row change together.
    Task<void> renaming = shell_.renameCurrent(std::move(title));
    co_await renaming;
  } else {
    Task<void> renaming = projects_.rename(std::move(id), std::move(title));
    co_await renaming;
  }
  co_await load();
}

Task<std::optional<data::ProjectSession::ChangeTurn>> ProjectLibraryCubit::quietOpenProject(const std::string& id) {
  // Shell and session must agree that this project is open; otherwise there is no turn to take and
  // the caller goes on without one.
  if (!isOpen(id) || !session_.current() || session_.current()->id() != id) co_return std::nullopt;
  // Flushing comes before the turn is taken, so the editor's pending work is not left until after
  // the copy or deletion.
  if (flushEditor_) {
    Task<void> flushing = flushEditor_();
    co_await flushing;
  }
  Task<data::ProjectSession::ChangeTurn> taking = session_.takeTurn();
  co_return co_await taking;
}

Task<void> ProjectLibraryCubit::duplicate(std::string id) {
  ProjectSummary copy;
  {
    Task<std::optional<data::ProjectSession::ChangeTurn>> quieting = quietOpenProject(id);
    // The turn is held to the end of this block, across the copying, and given up before the lists
    // are loaded.
    std::optional<data::ProjectSession::ChangeTurn> turn = co_await quieting;
    Task<ProjectSummary> copying = projects_.duplicate(std::move(id));
    copy = co_await copying;
  }
  Task<void> loading = load("Made \"" + copy.title + "\"");
  co_await loading;
}

Task<void> ProjectLibraryCubit::deleteProject(std::string id) {
  // Read before anything changes, because the id is moved away below and the answer is needed
  // again after the deletion.
  const bool wasOpen = isOpen(id);
  // The work of the open project ends or waits, as on a switch, before its
  // folder goes and another opens.
  if (wasOpen && shell_.beforeSwitch) {
    Task<bool> leaving = shell_.beforeSwitch();
    // A refusal ends the deletion here, with the project and the lists untouched.
    if (!co_await leaving) co_return;
  }
  {
    Task<std::optional<data::ProjectSession::ChangeTurn>> quieting = quietOpenProject(id);
    std::optional<data::ProjectSession::ChangeTurn> turn = co_await quieting;
    Task<void> deleting = projects_.deleteProject(std::move(id));
    co_await deleting;
  }
  if (wasOpen) {
    Task<void> reopening = shell_.afterCurrentDeleted();
    co_await reopening;
  }
  Task<void> loading = load("Moved to Recently deleted");
  co_await loading;
}

Task<void> ProjectLibraryCubit::restoreDeleted(std::string id) {
  Task<void> restoring = projects_.restoreDeleted(std::move(id));
  co_await restoring;
  Task<void> loading = load("Project restored");
  co_await loading;
}

}  // namespace tavro::bloc
