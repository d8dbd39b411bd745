// What a screen reader is told of controls the author changed or that show
// no text of their own, read through the accessibility tree.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <string>

namespace {

using namespace tavro::desktop;

TEST(AccessibleNamesJourney, ARenamedSceneAndTheExportSwitchAreNamedAsTheyShow) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  const std::string title = program.waitFor(Query::byIdPrefix("doc-")).name();

  // Renamed in Contents, the scene's text is named by its new title.
  input::press("alt+3");
  Query row = Query::byIdPrefix("row.title.");
  const Element scene = program.waitFor(row.withName(title));
  input::rightClick(program.waitUntilSettled(scene, "the scene's row").centre());
  input::click(program.waitFor(Query::byIdPrefix("row.menu.rename.")));
  program.waitFor(Query::byId("prompt.ok"));
  input::press("ctrl+a");
  input::type("Harbour at night\n");
  program.waitUntilGone(Query::byId("prompt.ok"));
  input::press("alt+4");
  program.waitUntil([&] { return program.waitFor(Query::byIdPrefix("doc-")).name() == "Harbour at night"; },
                    "the scene's text named by its new title");

  // The switch for chapter breaks is named as its label reads.
  input::press("alt+1");
  input::click(program.waitFor(Query::byId("manage.export")));
  EXPECT_EQ(program.waitFor(Query::byId("export.breaks")).name(), "Start chapters on a new page");
  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
