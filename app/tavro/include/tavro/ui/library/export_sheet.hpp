#pragma once

#include <tavro/data/export_service.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/services/file_service.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

// The export sheet (key "export.sheet"): the author picks a format, the parts
// of the binder and whether chapters start on new pages, then saves or
// shares the file. An export goes on when the sheet is closed during it,
// saving or sharing as asked, and its outcome is then not shown.
namespace tavro::ui::library {

struct ExportSheetLinks {
  data::ProjectSession& session;
  data::ExportService& exports;
  services::FileService& files;
  // Saves the open document now, so the export reads the latest text.
  std::function<platform::Task<void>()> flushEditor;
  // The program's library folder; the audiobook needs the voices it holds.
  std::optional<std::string> programLibrary;
  std::function<void()> openAudiobook;
};

// Completes when the sheet has closed.
platform::Task<void> showExportSheet(Gtk::Window& parent, ExportSheetLinks links);

}  // namespace tavro::ui::library
