#pragma once

namespace Gtk {
class Widget;
}

namespace tavro::ui {

// Opens the open-source licences in a window of their own over the window
// that holds `from`; it goes when closed, and with that window.
void openLicencesWindow(Gtk::Widget& from);

}  // namespace tavro::ui
