#pragma once

#include <tavro/bloc/library/backup_cubit.hpp>
#include <tavro/bloc/library/import_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/progressbar.h>

#include <functional>
#include <string>

namespace tavro::ui::library {

// A band with a bar of how far long work got and a button that stops it,
// shown only while the work runs.
class ProgressBand : public Gtk::Box {
 protected:
  ProgressBand(const std::string& key, const std::string& stopLabel, const std::string& stopKey,
               std::function<void()> stop);
  void showProgress(bool working, double fraction, const std::string& text);

  Gtk::ProgressBar bar_;
  platform::Subscription states_;
};

// The band of a backup or restore (key "backup.progress"), with a "Stop"
// button ("backup.stop").
class BackupProgress : public ProgressBand {
 public:
  explicit BackupProgress(bloc::BackupCubit& backup);

 private:
  void show(const bloc::BackupState& state);
};

// The band of the import of a picked file (key "import.progress", its bar
// "import.bar"), with a "Cancel" button ("import.cancel").
class ImportProgress : public ProgressBand {
 public:
  explicit ImportProgress(bloc::ImportCubit& imports);

 private:
  void show(const bloc::ImportState& state);
};

}  // namespace tavro::ui::library
