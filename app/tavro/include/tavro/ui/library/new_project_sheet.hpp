#pragma once

#include "tavro/ui/onboarding_screen.hpp"

#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

namespace Gtk {
class Window;
}

// The sheet that asks for a new project's working title and type (keys
// "newProject.title", "newProject.type.<wire name>", "newProject.create").
namespace tavro::ui::library {

// The trimmed title and the chosen type, or none when dismissed.
platform::Task<std::optional<NewProjectRequest>> showNewProjectSheet(Gtk::Window& parent,
                                                                     std::string initialTitle = "");

}  // namespace tavro::ui::library
