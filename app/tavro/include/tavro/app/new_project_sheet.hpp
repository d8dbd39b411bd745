#pragma once

#include <tavro/ui/onboarding_screen.hpp>

// Asks for a new project's title. Until the library's own sheet arrives,
// every new project is a novel.
namespace tavro::app {

platform::Task<std::optional<ui::NewProjectRequest>> showNewProjectSheet(Gtk::Widget& context);

}  // namespace tavro::app
