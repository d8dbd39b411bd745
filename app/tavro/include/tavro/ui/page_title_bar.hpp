#pragma once

#include <string>

namespace Gtk {
class Widget;
}
namespace tavro::platform::ui {
class Router;
}

// The bar at the top of a full-screen page: a back arrow while the router
// can close the page, and the page's title.
namespace tavro::ui {

// A managed widget; router may be null (no back arrow).
Gtk::Widget* pageTitleBar(const std::string& title, platform::ui::Router* router);

}  // namespace tavro::ui
