#pragma once

// Driving the GLib main loop step by step, for the view tests and the view
// benchmarks: until a condition holds, until idle, or through one frame.
#include <gtkmm/widget.h>

#include <functional>

namespace tavro::editor_kit::view::testing {

// Runs the main loop until the condition holds; gives up after five seconds
// so a lost event fails the test instead of hanging it.
inline bool runUntil(const std::function<bool()>& condition) {
  bool expired = false;
  const guint timeout = g_timeout_add_seconds(
      5,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  while (!condition() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timeout);
  return condition();
}

inline void drainEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Runs the main loop through one paint of the widget's frame clock, so that
// every redraw queued before it is done; a widget nobody asked to redraw
// keeps its old picture.
inline bool paintOnce(Gtk::Widget& widget) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget.gobj());
  if (clock == nullptr) return false;
  bool painted = false;
  const gulong handler =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
  const bool done = runUntil([&] { return painted; });
  g_signal_handler_disconnect(clock, handler);
  return done;
}

}  // namespace tavro::editor_kit::view::testing
