#pragma once

#include "view_test_support.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtest/gtest.h>
#include <gtkmm/container.h>
#include <gtkmm/widget.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// Pointer input through the X server, as a mouse or a finger gives it:
// xdotool moves the display's own pointer, so presses reach whatever is
// under that point, with grabs and event windows as for the author.
namespace tavro::ui::testing {

// The screen point of a point in the widget's own coordinates, as it is
// laid out now (running the loop could replace the widget).
inline std::pair<int, int> screenPointAsLaidOut(Gtk::Widget& widget, int x, int y) {
  Gtk::Widget* top = widget.get_toplevel();
  int inTopX = 0;
  int inTopY = 0;
  widget.translate_coordinates(*top, x, y, inTopX, inTopY);
  int originX = 0;
  int originY = 0;
  top->get_window()->get_origin(originX, originY);
  return {originX + inTopX, originY + inTopY};
}

// The screen point of a point in the laid-out widget's own coordinates.
inline std::pair<int, int> screenPointAt(Gtk::Widget& widget, int x, int y) {
  layOutNow(widget);
  return screenPointAsLaidOut(widget, x, y);
}

// A point of the laid-out widget on the screen, as fractions of its size.
inline std::pair<int, int> screenPointOf(Gtk::Widget& widget, double acrossFraction = 0.5, double downFraction = 0.5) {
  layOutNow(widget);
  return screenPointAt(widget, static_cast<int>(widget.get_allocated_width() * acrossFraction),
                       static_cast<int>(widget.get_allocated_height() * downFraction));
}

// xdotool's command that moves the pointer there and waits until it has.
// xdotool's wait would last its whole timeout (15 s) for a pointer that is
// already there, as no motion comes.
inline std::string pointerTo(const std::pair<int, int>& point) {
  const std::string where = std::to_string(point.first) + " " + std::to_string(point.second);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  int x = -1;
  int y = -1;
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  return (x == point.first && y == point.second ? "mousemove " : "mousemove --sync ") + where;
}

// Runs xdotool with the arguments after sending what GTK still holds, then
// lets the events it caused arrive; returns its exit status.
inline int xdotool(const std::string& arguments) {
  gdk_display_flush(gdk_display_get_default());
  const int status = std::system(("xdotool " + arguments).c_str());
  for (int round = 0; round < 10; ++round) {
    platform::testing::runUntilIdle();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
  return status;
}

// Whether the widget, as it is laid out now, lies wholly inside its window.
inline bool liesWhollyInsideItsWindow(Gtk::Widget& widget) {
  Gtk::Widget* window = widget.get_toplevel();
  int x = 0;
  int y = 0;
  return widget.translate_coordinates(*window, 0, 0, x, y) && x >= 0 && y >= 0 &&
         x + widget.get_allocated_width() <= window->get_allocated_width() &&
         y + widget.get_allocated_height() <= window->get_allocated_height();
}

// Whether the point lies on the screen: xdotool stops the pointer at the
// screen's edge, so a click meant for a point beyond it lands elsewhere.
inline bool liesOnTheScreen(const std::pair<int, int>& point) {
  GdkWindow* root = gdk_get_default_root_window();
  return point.first >= 0 && point.second >= 0 && point.first < gdk_window_get_width(root) &&
         point.second < gdk_window_get_height(root);
}

inline std::string offTheScreen(const std::pair<int, int>& point) {
  GdkWindow* root = gdk_get_default_root_window();
  return " lies off the screen, at " + std::to_string(point.first) + "," + std::to_string(point.second) +
         " of a screen of " + std::to_string(gdk_window_get_width(root)) + "x" +
         std::to_string(gdk_window_get_height(root));
}

// A click of the button in the middle of the widget, once its layout has
// settled with all of it inside its window.
inline void clickWithPointer(Gtk::Widget& widget, int button = 1) {
  const bool inside = platform::testing::waitUntil(
      [&] {
        layOutNow(widget);
        return liesWhollyInsideItsWindow(widget);
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(inside) << platform::ui::keyOf(widget) << " is not wholly inside its window";
  const std::pair<int, int> point = screenPointOf(widget);
  ASSERT_TRUE(liesOnTheScreen(point)) << platform::ui::keyOf(widget) << offTheScreen(point);
  const std::string command = pointerTo(point) + " click " + std::to_string(button);
  ASSERT_EQ(xdotool(command), 0) << command;
}

// The same for the shown widget of the key. A view that draws itself again
// replaces its widgets whenever the loop runs, so the widget is looked up
// again after each layout, and its point taken before the loop runs again.
inline void clickWithPointer(const std::string& key) {
  std::optional<std::pair<int, int>> point;
  bool seen = false;
  const bool inside = platform::testing::waitUntil(
      [&] {
        if (Gtk::Widget* before = shown(key)) layOutNow(*before);
        Gtk::Widget* widget = shown(key);
        seen = seen || widget != nullptr;
        if (widget == nullptr || !liesWhollyInsideItsWindow(*widget)) return false;
        point = screenPointAsLaidOut(*widget, widget->get_allocated_width() / 2, widget->get_allocated_height() / 2);
        return true;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(inside) << key << (seen ? " is not wholly inside its window" : " never showed");
  ASSERT_TRUE(liesOnTheScreen(*point)) << key << offTheScreen(*point);
  const std::string command = pointerTo(*point) + " click 1";
  ASSERT_EQ(xdotool(command), 0) << command;
}

}  // namespace tavro::ui::testing
