// The desktop's folder chooser, as the automatic backup's folder is chosen
// through it (the audiobook's folder comes through the same chooser): it
// opens on a folder that is there with Choose ready for it, a path typed
// into it is the folder chosen, and the next one opens on that folder.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <regex>
#include <string>

namespace {

using namespace tavro::desktop;

// The automatic backup's folder as the settings file holds it, "" when none.
std::string storedBackupFolder(const LibraryProject& library) {
  const std::string text = readFile(library.supportFolder + "/preferences.json").value_or("");
  static const std::regex kFolder("\"autoBackupFolder\"\\s*:\\s*\"([^\"]*)\"");
  std::smatch found;
  return std::regex_search(text, found, kFolder) ? found[1].str() : "";
}

// Flips the automatic backup's switch on the backup sheet.
void flipAutomaticBackup(Program& program) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.backup"), "manage.screen");
  program.click(Query::byId("backup.auto"));
}

// The folder the chooser shows: the checked button of its path bar.
std::string shownFolder(const Element& chooser) {
  for (const Element& button : chooser.findAll(Query::byRole("toggle button"))) {
    if (button.checked()) return button.name();
  }
  return "";
}

Element chooseButton(Program& program) { return program.waitFor(Query::byName("Choose").withRole("push button")); }

TEST(FolderChooser, OpensOnAFolderWithChooseReadyTakesATypedPathAndOpensNextOnTheFolderChosen) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string shelf = home.path() + "/Backups shelf";
  std::filesystem::create_directories(shelf);
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  // The first chooser shows the home folder, and Choose would take it.
  flipAutomaticBackup(program);
  Element chooser = program.waitFor(Query::byRole("file chooser"));
  program.waitUntil([&] { return shownFolder(chooser) == std::filesystem::path(home.path()).filename().string(); },
                    "the chooser showing the home folder");
  EXPECT_TRUE(chooseButton(program).sensitive());
  // A whole path typed and Enter: that folder is the one chosen.
  input::type(shelf + "\n");
  program.waitUntil([&] { return storedBackupFolder(library) == shelf; }, "the backup folder set to " + shelf);
  program.waitUntilGone(Query::byRole("file chooser"));

  // Off again, then on: the chooser opens on the folder chosen last, and
  // Choose takes it as it is.
  flipAutomaticBackup(program);
  program.waitUntil([&] { return storedBackupFolder(library).empty(); }, "automatic backup turned off");
  flipAutomaticBackup(program);
  chooser = program.waitFor(Query::byRole("file chooser"));
  program.waitUntil([&] { return shownFolder(chooser) == "Backups shelf"; }, "the chooser showing Backups shelf");
  Element choose = chooseButton(program);
  ASSERT_TRUE(choose.sensitive());
  input::click(choose);
  program.waitUntil([&] { return storedBackupFolder(library) == shelf; },
                    "the backup folder set to " + shelf + " again");
  program.waitUntilGone(Query::byRole("file chooser"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
