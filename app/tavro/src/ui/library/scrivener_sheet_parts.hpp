#pragma once

#include <tavro/bloc/library/scrivener_import_cubit.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <optional>
#include <string>

// Pieces the Scrivener sheets share, and the two sheets the import flow
// shows before the report.
namespace tavro::ui::library {

constexpr const char* kCopyPromise = "Import a copy; your Scrivener project isn’t changed.";
constexpr const char* kUnchanged = "Your Scrivener project wasn’t changed.";

// A wrapping label, left-aligned, with an optional style class.
Gtk::Label* sheetText(const std::string& text, const std::string& styleClass = "");
// "·  " and the text wrapping beside it.
Gtk::Box* bulletLine(const std::string& text);
// A vertical box with the sheet's margins.
Gtk::Box* sheetColumn();

enum class ScrivSourceKind { folder, zip };

// Asks whether the project is a .scriv folder or a zip; none when dismissed.
platform::Task<std::optional<ScrivSourceKind>> showScrivenerSourceSheet(Gtk::Window& parent);

// Follows the holder until the import is done (its state), or the sheet was
// closed or went idle (nothing).
platform::Task<std::optional<bloc::ScrivImportState>> showScrivenerImportSheet(Gtk::Window& parent,
                                                                               bloc::ScrivenerImportCubit& importer);

}  // namespace tavro::ui::library
