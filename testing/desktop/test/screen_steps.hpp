#pragma once

// What the screen shows, read as the journeys share it.
#include "tavro_desktop/desktop_driver.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavro::desktop {

// The screen in a box once two looks in a row agree: what the program has
// finished drawing there.
inline std::vector<std::uint32_t> settledPixels(Program& program, const Box& box, const std::string& what) {
  std::vector<std::uint32_t> last = screenPixels(box);
  program.waitUntil(
      [&] {
        std::vector<std::uint32_t> now = screenPixels(box);
        const bool same = now == last;
        last = std::move(now);
        return same;
      },
      what);
  return last;
}

// The program's main window, as the window manager placed it.
inline Box mainWindow(Program& program) {
  for (const Element& window : program.application().children()) {
    if (window.role() == "frame") return window.box();
  }
  return {};
}

}  // namespace tavro::desktop
