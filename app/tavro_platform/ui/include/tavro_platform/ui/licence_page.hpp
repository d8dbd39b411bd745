#pragma once

#include "tavro_platform/ui/licence_registry.hpp"

#include <string>

namespace Gtk {
class Widget;
}

namespace tavro::platform::ui {

// The page that lists the registered notices under the application's name
// (key "licences.page"; each notice "licences.notice"). The widget is
// managed: its container owns it.
Gtk::Widget* makeLicencePage(const LicenceRegistry& registry, const std::string& applicationName);

}  // namespace tavro::platform::ui
