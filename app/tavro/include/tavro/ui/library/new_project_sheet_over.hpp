#pragma once

#include <tavro/ui/onboarding_screen.hpp>

// The new-project sheet over the window of context, starting from the title
// given (the one a failed creation was asked with).
namespace tavro::ui::library {

platform::Task<std::optional<ui::NewProjectRequest>> showNewProjectSheet(Gtk::Widget& context,
                                                                         std::string initialTitle = {});

}  // namespace tavro::ui::library
