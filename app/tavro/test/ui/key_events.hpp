#pragma once

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>

// Keys pressed as the window system delivers them, and the window that
// holds a keyed widget (a sheet or a dialog of its own).
namespace tavro::ui::testing {

inline void sendKey(Gtk::Widget& widget, guint keyval, GdkModifierType state = GdkModifierType(0)) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->key.keyval = keyval;
  event->key.state = state;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(widget.gobj()), event);
  gdk_event_free(event);
}

inline Gtk::Window* windowHolding(const std::string& key) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_visible() && platform::ui::findKeyed(*window, key)) return window;
  }
  return nullptr;
}

}  // namespace tavro::ui::testing
