#pragma once

// Steps of the keyboard the journeys share: Tab to a control, where the
// keyboard settles.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"

#include <optional>
#include <string>

namespace tavro::desktop {

// Tab from where the keyboard is until it reaches the control, as an author
// steps through the screen.
inline void tabTo(Program& program, const std::string& id) {
  for (int presses = 0; presses < 40; ++presses) {
    const std::optional<Element> focused = program.focus();
    if (focused && focused->id() == id) return;
    input::press("Tab");
    program.waitUntil([&] { return program.focus() != focused; }, "Tab to move the keyboard on");
  }
  FAIL() << "Tab never reached " << id;
}

// Where the keyboard is once it has settled on a control; the test fails
// when it is nowhere or back on the rail.
inline std::string settledFocus(Program& program) {
  std::string id;
  program.waitUntil(
      [&] {
        const std::optional<Element> focused = program.focus();
        id = focused ? focused->id() : "";
        return !id.empty();
      },
      "the keyboard on a control");
  EXPECT_FALSE(id.starts_with("tab.")) << "the keyboard went back to the rail: " << id;
  return id;
}

}  // namespace tavro::desktop
