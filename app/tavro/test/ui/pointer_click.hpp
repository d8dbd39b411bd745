#pragma once

#include "view_test_support.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <gtest/gtest.h>
#include <gtkmm/widget.h>

#include <cstdlib>
#include <string>

// Clicks made with the X pointer, through the display as an author's would
// come: xdotool moves the pointer onto the middle of a keyed widget.
namespace tavro::ui::testing {

inline void clickWithPointer(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  ASSERT_NE(widget, nullptr) << key;
  Gtk::Widget* window = widget->get_toplevel();
  // Clicked once its layout has settled with all of it inside its window.
  int x = 0, y = 0;
  const bool inside = platform::testing::waitUntil(
      [&] {
        return widget->translate_coordinates(*window, 0, 0, x, y) && x >= 0 && y >= 0 &&
               x + widget->get_allocated_width() <= window->get_allocated_width() &&
               y + widget->get_allocated_height() <= window->get_allocated_height();
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(inside) << key << " is not wholly inside its window";
  int originX = 0, originY = 0;
  window->get_window()->get_origin(originX, originY);
  const std::string command = "xdotool mousemove --sync " +
                              std::to_string(originX + x + widget->get_allocated_width() / 2) + " " +
                              std::to_string(originY + y + widget->get_allocated_height() / 2) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The click arrives through the X server.
  for (int round = 0; round < 10; ++round) {
    platform::testing::runUntilIdle();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

}  // namespace tavro::ui::testing
