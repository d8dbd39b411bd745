#pragma once

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Starting GTK, finding keyed widgets in every window, letting a window
// settle at a size, collecting widgets of a type, and saving a widget as a PNG to look at.
namespace tavro::ui::testing {

inline void ensureGtk() {
  static const bool started = [] {
    Gtk::Main::init_gtkmm_internals();
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display for the view tests");
    return true;
  }();
  (void)started;
}

// Searches every top-level window (dialogs included).
inline Gtk::Widget* findInAnyWindow(const std::string& key) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (auto* found = platform::ui::findKeyed(*window, key)) return found;
  }
  return nullptr;
}

// Shows the window at width x height and runs the loop until its layout
// has settled (layout changes that wait for the next idle included).
inline void settleAt(Gtk::Window& window, int width, int height) {
  window.set_default_size(width, height);
  window.resize(width, height);
  window.show_all();
  // The X server answers the resize later; wait for its configure event.
  platform::testing::waitUntil(
      [&] { return window.get_allocated_width() == width && window.get_allocated_height() == height; },
      std::chrono::seconds(5));
  for (int round = 0; round < 5; ++round) {
    platform::testing::runUntilIdle();
    // Lay out now rather than at the next frame.
    window.check_resize();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

// Tells the window it has the keyboard, as the window system does for the
// active window: only then do its controls hold the focus (Xvfb without a
// window manager activates no window).
inline void activate(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

// Every widget of type W at or below root, depth first.
template <typename W>
void collect(Gtk::Widget& root, std::vector<W*>& found) {
  if (auto* typed = dynamic_cast<W*>(&root)) found.push_back(typed);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collect(*child, found);
  }
}

// Draws the widget into a PNG file; returns the path.
inline std::filesystem::path savePng(Gtk::Widget& widget, const std::string& name) {
  auto folder = std::filesystem::path(TAVRO_TEST_PNG_DIR);
  std::filesystem::create_directories(folder);
  auto path = folder / (name + ".png");
  int width = widget.get_allocated_width();
  int height = widget.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto context = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), context->cobj());
  surface->write_to_png(path.string());
  return path;
}

}  // namespace tavro::ui::testing
