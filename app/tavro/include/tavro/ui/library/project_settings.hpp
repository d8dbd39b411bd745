#pragma once

#include <tavro/data/names_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace tavro::bloc {
class EditorBloc;
}
namespace tavro::data {
class PlanRepository;
}
namespace tavro::platform::ui {
class Messenger;
}

// The per-project choices of the Manage screen's project card: the author,
// the headings new characters and places start with, the names that
// dictation should know, the Plan note whose voice AI suggestions match,
// and clearing the AI marks. Each shows one dialog or sheet and writes through
// the open project's services; the project file's changes take a snapshot.
namespace tavro::ui::library {

platform::Task<void> setAuthor(Gtk::Window& parent, data::ProjectSession& session);
// kind: "character" or "place".
platform::Task<void> setSheet(Gtk::Window& parent, data::ProjectSession& session, std::string kind);
// Key "names.sheet"; "names.add" adds a name, "names.remove.<name>" removes one the author added.
platform::Task<void> showNamesDictionary(Gtk::Window& parent, data::NamesRepository& names);

// The sheet "project.style.sheet" of the plan notes, "project.style.none"
// and "project.style.<id>"; with no notes "project.style.empty", whose
// "Open Plan" runs openPlan. A choice is written and said at once.
platform::Task<void> pickStyleReference(Gtk::Window& parent, data::PlanRepository& plan,
                                        platform::ui::Messenger& messenger, std::function<void()> openPlan);
// Asks "Clear AI marks?" ("project.clearMarks.dialog") for the open document
// ("project.clearMarks.doc", only with one open) or the whole project
// ("project.clearMarks.project"), then clears them and says so.
platform::Task<void> clearAiMarks(Gtk::Window& parent, bloc::EditorBloc& editor, platform::ui::Messenger& messenger);

}  // namespace tavro::ui::library
