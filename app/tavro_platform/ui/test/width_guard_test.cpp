#include "tavro_platform/ui/width_guard.hpp"

#include "gtk_test_init.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

namespace tavro::platform::ui {
namespace {

// A text wider than its window, in each direction: the window keeps its
// width, and the text is laid out whole from the edge it starts at, cut at
// the one it runs to.
TEST(WidthGuardTest, WhatAsksForMoreIsLaidOutAtItsWidthAndCutAtTheEndItRunsTo) {
  ensureGtk();
  constexpr int kWindowWidth = 600;
  for (const Gtk::TextDirection direction : {Gtk::TEXT_DIR_LTR, Gtk::TEXT_DIR_RTL}) {
    SCOPED_TRACE(direction == Gtk::TEXT_DIR_RTL ? "right to left" : "left to right");
    Gtk::Window window;
    WidthGuard guard;
    Gtk::Label text(std::string(4'000, 'W'));
    guard.add(text);
    window.add(guard);
    guard.set_direction(direction);
    window.set_default_size(kWindowWidth, 200);
    window.show_all();
    testing::runUntilIdle();
    // Laid out now, not at the frame the loop may not have reached yet.
    window.check_resize();
    int minimum = 0;
    int natural = 0;
    window.get_preferred_width(minimum, natural);
    EXPECT_LE(minimum, kWindowWidth);
    text.get_preferred_width(minimum, natural);
    const Gtk::Allocation given = guard.get_allocation();
    const Gtk::Allocation laidOut = text.get_allocation();
    EXPECT_EQ(laidOut.get_width(), minimum);
    if (direction == Gtk::TEXT_DIR_RTL) {
      EXPECT_EQ(laidOut.get_x() + laidOut.get_width(), given.get_x() + given.get_width());
    } else {
      EXPECT_EQ(laidOut.get_x(), given.get_x());
    }
  }
}

}  // namespace
}  // namespace tavro::platform::ui
