#pragma once

#include <cairomm/refptr.h>

#include <string>

namespace Cairo {
class ImageSurface;
}
namespace Gtk {
class Widget;
}

// Pictures of widgets for view tests: what a widget shows on screen, as an
// image to check pixels of or as a PNG file to look at.
namespace tavro::platform::ui {

// Draws the widget at its allocated size. GTK draws only widgets that are
// shown in a mapped window, so any other widget is refused (std::logic_error)
// rather than pictured blank.
Cairo::RefPtr<Cairo::ImageSurface> snapshot(Gtk::Widget& widget);

// Writes the widget's snapshot to path as a PNG file; std::runtime_error
// naming the file when it cannot be written.
void saveSnapshotPng(Gtk::Widget& widget, const std::string& path);

}  // namespace tavro::platform::ui
