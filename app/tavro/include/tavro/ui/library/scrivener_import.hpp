#pragma once

#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/library/scrivener_import_cubit.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/router.hpp>
#include <tavro_scriv_import/report.hpp>

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

// The author's way into a Scrivener import: which kind of source, the sheet
// that follows the import, and the report of a finished one.
namespace tavro::ui::library {

struct ScrivenerImportContext {
  Gtk::Widget& caller;  // the screen that starts the import
  bloc::ScrivenerImportCubit& importer;
  bloc::AppShellCubit& shell;
  platform::ui::Router& router;
};

// Asks for a folder or a zip, imports it and opens the new project, then
// shows the report. True when a project was imported and opened.
platform::Task<bool> importScrivenerProject(ScrivenerImportContext context, bool goToWrite = true);

// The report as a sheet; ends when the author closes it.
platform::Task<void> showScrivenerReportSheet(Gtk::Window& parent, scriv::ScrivImportReport report);

}  // namespace tavro::ui::library
