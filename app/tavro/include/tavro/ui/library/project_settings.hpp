#pragma once

#include <tavro/data/names_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>

namespace Gtk {
class Window;
}

// The per-project choices of the Manage screen's project card: the author,
// the headings new characters and places start with, and the names that
// dictation should know. Each shows one dialog or sheet and writes through
// the open project's services; the project file's changes take a snapshot.
namespace tavro::ui::library {

platform::Task<void> setAuthor(Gtk::Window& parent, data::ProjectSession& session);
// kind: "character" or "place".
platform::Task<void> setSheet(Gtk::Window& parent, data::ProjectSession& session, std::string kind);
// Key "names.sheet"; "names.add" adds a name, "names.remove.<name>" removes one the author added.
platform::Task<void> showNamesDictionary(Gtk::Window& parent, data::NamesRepository& names);

}  // namespace tavro::ui::library
