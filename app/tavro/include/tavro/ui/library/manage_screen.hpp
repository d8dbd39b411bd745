#pragma once

#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/library/backup_cubit.hpp>
#include <tavro/bloc/library/import_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/names_repository.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/services/file_service.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The Manage tab ("/manage", key "manage.screen"): the open project with its
// backup state and settings, then what concerns every project; with no
// project open, a panel to start or restore one.
namespace tavro::ui::library {

struct ManageLinks {
  bloc::AppShellCubit& shell;
  bloc::SettingsCubit& settings;
  bloc::BackupCubit& backup;
  data::ProjectSession& session;
  data::NamesRepository& names;
  services::FileService& files;
  platform::ui::Router& router;
  platform::ui::Messenger& messenger;
  std::string version;  // after "Tavro " on the About row
  // Opening a Scrivener project, until its import arrives a notice.
  std::function<void()> importScrivener;
  bloc::ImportCubit& imports;
  // The export sheet over the window.
  std::function<platform::Task<void>(Gtk::Window&)> showExport;
  // Opens a document of the open project in Write.
  std::function<void(const std::string& documentId)> openDocument;
  // The relay credits, on their row while the AI is on.
  bloc::CreditsCubit& credits;
  // Hears the pronunciations; none leaves them silent.
  bloc::ReadAloudHolder* readAloud = nullptr;
  // The style reference's notes, and the editor whose AI marks are cleared
  // and whose document says which cheat sheet shows; none leaves out their
  // rows.
  data::PlanRepository* plan = nullptr;
  bloc::EditorBloc* editor = nullptr;
};

class ManageScreen : public Gtk::Box {
 public:
  explicit ManageScreen(ManageLinks links);
  ~ManageScreen() override;

  // The backup and restore sheet (key "backup.sheet").
  platform::Task<void> showBackupSheet();

 private:
  // The backup strip's parts that show the project's backup state, which
  // changes in place (see rebuild).
  struct BackupStrip {
    Gtk::Box* strip = nullptr;
    Gtk::Box* dot = nullptr;
    Gtk::Label* words = nullptr;
  };

  void rebuild();
  Gtk::Widget* noProjectPanel();
  Gtk::Widget* projectCard(const data::ProjectSummary& summary, const format::ProjectMeta& meta, BackupStrip& strip);
  Gtk::Widget* backupStrip(const data::ProjectSummary& summary, const std::string& title, BackupStrip& parts);
  static void showBackupState(const BackupStrip& parts, const data::ProjectSummary& summary);
  void addAllProjects(Gtk::Box& column);
  void onBackup(const bloc::BackupState& state);
  void onImport(const bloc::ImportState& state);
  // The import chooser: into this project, as a new one, or from Scrivener.
  platform::Task<void> chooseImport();
  platform::Task<void> newProject();
  // Restores and, when something came back, opens the first restored project.
  platform::Task<void> restore(bool thenWrite);
  platform::Task<void> toggleAutoBackup();
  Gtk::Window* window();
  // Runs a per-project setting; a failure is logged, the screen stays.
  void runSetting(std::function<platform::Task<void>(Gtk::Window&)> setting);

  ManageLinks links_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 4};
  std::string shownLook_;   // what body_'s rows show (platform::ui::lookOf)
  BackupStrip shownStrip_;  // in body_'s rows, while a project is open
  std::optional<std::string> lastBackupMessage_;
  platform::Subscription shellStates_;
  platform::Subscription settingsStates_;
  platform::Subscription backupStates_;
  platform::Subscription importStates_;
  platform::Subscription creditStates_;
  std::optional<std::string> lastImportMessage_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::library
