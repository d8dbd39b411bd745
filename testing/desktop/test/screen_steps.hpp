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

// Plan's first character, named and opened on its page.
inline void addTheFirstCharacter(Program& program, const std::string& name) {
  input::press("alt+2");
  program.click(Query::byId("plan.empty.character"));
  program.waitFor(Query::byId("prompt.ok"));
  input::type(name + "\n");
  program.waitUntilGone(Query::byId("prompt.ok"));
  program.waitFor(Query::byId("character.voice"));
}

// Write's History ▸ the newest version ▸ Restore, the sheet closed once it
// says what it did.
inline void restoreTheNewestVersion(Program& program) {
  program.click(Query::byId("write.history"));
  const Element version = program.waitFor(Query::byId("history.entry.0"));
  input::click(program.waitUntilSettled(version, "the newest version's row").centre());
  const Element restore = program.waitFor(Query::byId("history.restore"));
  input::click(program.waitUntilSettled(restore, "the sheet's Restore").centre());
  program.waitFor(Query::byId("history.snack"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("history.screen"));
}

}  // namespace tavro::desktop
