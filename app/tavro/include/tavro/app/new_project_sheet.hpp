#pragma once

#include <tavro/ui/onboarding_screen.hpp>

// Asks for a new project's title, starting from the title given (the one a
// failed creation was asked with). Until the library's own sheet arrives,
// every new project is a novel.
namespace tavro::app {

platform::Task<std::optional<ui::NewProjectRequest>> showNewProjectSheet(Gtk::Widget& context,
                                                                         std::string initialTitle = {});

}  // namespace tavro::app
