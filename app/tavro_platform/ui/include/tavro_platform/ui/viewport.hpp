#pragma once

namespace Gtk {
class ScrolledWindow;
class Widget;
}  // namespace Gtk

// A viewport for a scrolled list that assistive tools can follow however far
// it is scrolled. GTK judges whether a viewport is on screen against its own
// scrolled view, so a plain one scrolled down by more than its height says
// it is not showing, and tools that skip what is not showing lose everything
// in it.
namespace tavro::platform::ui {

// Puts a child that does not scroll itself into the scrolled window, as
// ScrolledWindow::add does, but through a viewport that says it is showing
// whenever it is drawn; the viewport scrolls to whatever inside it takes
// the keyboard, where the frame it took it in lays it out, and keeps
// footRoom pixels of the view below it (where buttons float over the view's
// foot, the widget with the keyboard stays clear of them).
void addScrolled(Gtk::ScrolledWindow& scroller, Gtk::Widget& child, int footRoom = 0);

}  // namespace tavro::platform::ui
