#pragma once

#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/library/backup_cubit.hpp>
#include <tavro/bloc/library/project_library_cubit.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The library at "/projects" (key "projects.screen"): every project with its
// type, when it was opened and whether it is backed up, each with a menu to
// rename, duplicate or delete it ("project.menu.<id>", also the Menu key on
// its row); the recently deleted ones with "Restore"; a new project; and
// the restore of a backup.
namespace tavro::ui::library {

struct ProjectsLinks {
  bloc::AppShellCubit& shell;
  bloc::ProjectLibraryCubit& library;
  bloc::BackupCubit& backup;
  platform::ui::Router& router;
  platform::ui::Messenger& messenger;
  platform::Clock& clock;
};

class ProjectsScreen : public Gtk::Box {
 public:
  explicit ProjectsScreen(ProjectsLinks links);
  ~ProjectsScreen() override;

  // The row menu of a project, as its button and the Menu key open it.
  platform::Task<void> openMenu(std::string id, Gtk::Widget& anchor, const GdkEvent* trigger);

 private:
  void rebuild();
  // Where the keyboard goes when the control it was on (key `focused`) went
  // with its row: see rebuild.
  Gtk::Widget* focusStandIn(const std::string& focused);
  Gtk::Widget* projectRow(const data::ProjectSummary& project, bool open);
  Gtk::Widget* deletedRow(const data::ProjectSummary& project);
  void onLibrary(const bloc::ProjectLibraryState& state);
  platform::Task<void> newProject();
  platform::Task<void> restoreBackup();
  platform::Task<void> openProject(std::string id);
  // Runs a library operation; a failure shows as a snack bar.
  void run(platform::Task<void> operation);
  Gtk::Window* window();

  ProjectsLinks links_;
  Gtk::Overlay layers_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Widget* create_ = nullptr;
  // The projects' ids in the order their rows were last shown.
  std::vector<std::string> shownProjects_;
  std::optional<std::string> lastMessage_;
  platform::Subscription libraryStates_;
  platform::Subscription shellStates_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::library
