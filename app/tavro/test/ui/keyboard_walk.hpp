#pragma once

#include "view_test_support.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/container.h>
#include <gtkmm/window.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

// Walking a screen with the keyboard alone: keys pressed as the window gets
// them from the display, and every control that a walk of Tab and arrow
// presses reaches, compared with every control that could take the focus.
namespace tavro::ui::testing {

// A key press through the window's own handling, with the hardware code
// that key bindings (Tab, the arrows) are looked up by, stamped with the
// time as the display stamps its events; what it queued has not run yet.
inline void deliverKeyIn(Gtk::Widget& window, guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
  event->key.keyval = keyval;
  event->key.state = modifiers;
  event->key.send_event = TRUE;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The key press, and what it queued run.
inline void pressKeyIn(Gtk::Widget& window, guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
  deliverKeyIn(window, keyval, modifiers);
  platform::testing::runUntilIdle();
}

// The keys of the controls at or below root that can take the focus now:
// shown, sensitive and focusable. Scrolled windows and lists pass the focus
// to what they hold, so they count through their children.
inline std::set<std::string> focusableKeys(Gtk::Widget& root) {
  std::set<std::string> keys;
  std::vector<Gtk::Widget*> pending{&root};
  while (!pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (!widget->get_mapped()) continue;
    const std::string key = platform::ui::keyOf(*widget);
    const bool passesFocusOn = GTK_IS_SCROLLED_WINDOW(widget->gobj()) || GTK_IS_LIST_BOX(widget->gobj());
    if (!key.empty() && widget->get_can_focus() && widget->is_sensitive() && !passesFocusOn) keys.insert(key);
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
    }
  }
  return keys;
}

// The keys of the controls that count presses of Tab reach from start, in
// order, an empty key for a stop that is no control of ours (an unnamed
// cell of a list or a flow, say).
inline std::vector<std::string> tabStopsFrom(Gtk::Window& window, Gtk::Widget& start, int count) {
  activate(window);
  start.grab_focus();
  std::vector<std::string> stops;
  for (int i = 0; i < count; ++i) {
    layOutNow(window);
    pressKeyIn(window, GDK_KEY_Tab);
    Gtk::Widget* to = window.get_focus();
    stops.push_back(to ? platform::ui::keyOf(*to) : std::string());
  }
  return stops;
}

struct WalkKey {
  guint keyval;
  GdkModifierType modifiers = GdkModifierType(0);
};

// The keys of every control that presses of walkKeys reach from start, each
// press made from every control reached before. Presses move the focus
// only; none of the walk keys activates anything. The window is told it has
// the keyboard first: in a window without it, GTK gives the focus back to
// the control Tab left, so the walk would stop where it started. Tab and the
// arrows follow the controls' places on the screen, so the window is laid
// out before each press: on a loaded machine a control shown since the last
// frame may have no place yet, and the keys would pass it by.
inline std::set<std::string> keysReachedByKeyboard(Gtk::Window& window, Gtk::Widget& start,
                                                   const std::vector<WalkKey>& walkKeys = {{GDK_KEY_Tab},
                                                                                           {GDK_KEY_Down}}) {
  activate(window);
  std::set<Gtk::Widget*> seen{&start};
  std::deque<Gtk::Widget*> pending{&start};
  std::set<std::string> keys;
  while (!pending.empty()) {
    Gtk::Widget* from = pending.front();
    pending.pop_front();
    if (const std::string key = platform::ui::keyOf(*from); !key.empty()) keys.insert(key);
    for (const WalkKey& walkKey : walkKeys) {
      from->grab_focus();
      layOutNow(window);
      pressKeyIn(window, walkKey.keyval, walkKey.modifiers);
      Gtk::Widget* to = window.get_focus();
      if (to && seen.insert(to).second) pending.push_back(to);
    }
  }
  return keys;
}

}  // namespace tavro::ui::testing
