// The Projects screen by the keyboard: where the keyboard goes as projects
// are deleted and restored, and the order Tab takes.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "keyboard_steps.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// Deleting a project (confirmed) leaves the keyboard on the row that took
// its place, and Restore on the restored project's row; Tab reaches every
// row before New project, drawn over the list's foot.
TEST(ProjectsKeyboard, DeleteAndRestoreLeaveTheKeyboardOnARowAndTabReachesTheRowsFirst) {
  ScratchHome home;
  const LibraryProject harbour = makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  const Element screen = program.waitFor(Query::byId("projects.screen"));
  program.click(Query::byId("project.menu." + harbour.id));
  program.click(Query::byId("project.duplicate." + harbour.id));
  std::string copy;
  program.waitUntil(
      [&] {
        for (const Element& row : screen.findAll(Query::byIdPrefix("project.").withRole("push button"))) {
          const std::string id = row.id();
          if (id.starts_with("project.menu.") || id == "project." + harbour.id) continue;
          copy = id.substr(std::string("project.").size());
        }
        return !copy.empty();
      },
      "the copy's row");

  program.click(Query::byId("project.menu." + copy));
  program.click(Query::byId("project.delete." + copy));
  program.click(Query::byId("project.delete.confirm"));
  program.waitFor(Query::byId("deleted.restore." + copy));
  EXPECT_EQ(settledFocus(program), "project." + harbour.id);

  tabTo(program, "deleted.restore." + copy);
  input::press("space");
  program.waitUntilGone(Query::byId("deleted.restore." + copy));
  EXPECT_EQ(settledFocus(program), "project." + copy);

  // One round of Tab from the restored row, read from the bar's Restore a
  // backup on: every row and its menu come before New project.
  std::vector<std::string> stops;
  for (int presses = 0; presses < 40; ++presses) {
    const std::optional<Element> focused = program.focus();
    const std::string id = focused ? focused->id() : "";
    if (!stops.empty() && id == stops.front()) break;
    stops.push_back(id);
    input::press("Tab");
    program.waitUntil([&] { return program.focus() != focused; }, "Tab to move the keyboard on");
  }
  const auto bar = std::find(stops.begin(), stops.end(), "projects.restore");
  ASSERT_NE(bar, stops.end()) << "Tab never reached Restore a backup";
  std::rotate(stops.begin(), bar, stops.end());
  const auto at = [&](const std::string& id) { return std::find(stops.begin(), stops.end(), id) - stops.begin(); };
  ASSERT_LT(at("projects.new"), static_cast<long>(stops.size())) << "Tab never reached New project";
  for (const std::string& id : {harbour.id, copy}) {
    EXPECT_LT(at("project." + id), at("projects.new")) << id;
    EXPECT_LT(at("project.menu." + id), at("projects.new")) << id;
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
