#include "tavro_platform/ui/width_guard.hpp"

#include "gtk_test_init.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

namespace tavro::platform::ui {
namespace {

// A text far wider than its window, in each direction, in a window the
// author gave a width and in one left to the width its content asks for:
// the window is that width, or the guard's, and the text is laid out no
// wider than the window, from its left edge.
TEST(WidthGuardTest, WhatAsksForMoreIsLaidOutAtTheWindowsWidthAndNoWider) {
  ensureGtk();
  const struct {
    const char* what;
    int defaultWidth;  // none where -1
    int windowWidth;
  } windows[] = {{"a window 600 pixels wide", 600, 600}, {"a window of no width of its own", -1, kGuardedWidth}};
  for (const auto& shape : windows) {
    for (const Gtk::TextDirection direction : {Gtk::TEXT_DIR_LTR, Gtk::TEXT_DIR_RTL}) {
      SCOPED_TRACE(std::string(shape.what) + (direction == Gtk::TEXT_DIR_RTL ? ", right to left" : ", left to right"));
      Gtk::Window window;
      WidthGuard guard;
      Gtk::Label text(std::string(4'000, 'W'));
      guard.add(text);
      window.add(guard);
      guard.set_direction(direction);
      window.set_default_size(shape.defaultWidth, 200);
      window.show_all();
      testing::runUntilIdle();
      // Laid out now, not at the frame the loop may not have reached yet.
      window.check_resize();
      EXPECT_EQ(window.get_allocated_width(), shape.windowWidth);
      const Gtk::Allocation laidOut = text.get_allocation();
      EXPECT_EQ(laidOut.get_x(), guard.get_allocation().get_x());
      EXPECT_EQ(laidOut.get_width(), shape.windowWidth);
    }
  }
}

}  // namespace
}  // namespace tavro::platform::ui
