#pragma once

#include <tavro/bloc/library/backup_cubit.hpp>
#include <tavro/bloc/library/import_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/progressbar.h>

// A bar that shows while a backup or restore is working (key
// "backup.progress"), with how far it got and a "Stop" button ("backup.stop").
namespace tavro::ui::library {

class BackupProgress : public Gtk::Box {
 public:
  explicit BackupProgress(bloc::BackupCubit& backup);

 private:
  void show(const bloc::BackupState& state);

  Gtk::ProgressBar bar_;
  platform::Subscription states_;
};

// The same for the import of a picked file (key "import.progress"), with
// a "Cancel" button ("import.cancel").
class ImportProgress : public Gtk::Box {
 public:
  explicit ImportProgress(bloc::ImportCubit& imports);

 private:
  void show(const bloc::ImportState& state);

  Gtk::ProgressBar bar_;
  platform::Subscription states_;
};

}  // namespace tavro::ui::library
