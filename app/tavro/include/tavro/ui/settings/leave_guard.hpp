#pragma once

#include <tavro_platform/ui/router.hpp>

#include <functional>

namespace Gtk {
class Widget;
}

// Keeps a settings editor open while it has unsaved changes: leaving asks
// "Leave without saving?" ("Keep editing", "Discard changes").
namespace tavro::ui::settings {

// isDirty says whether there are changes; discard is called when the
// author leaves without them.
void guardUnsavedChanges(Gtk::Widget& page, platform::ui::Router& router, std::function<bool()> isDirty,
                         std::function<void()> discard);

}  // namespace tavro::ui::settings
