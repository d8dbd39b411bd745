// The Projects screen by the keyboard: where the keyboard goes as projects
// are deleted and restored, and the order Tab takes; and a switch between a
// project and its duplicate, which hold the same file names.
#include <gtest/gtest.h>

#include "keyboard_steps.hpp"
#include "small_disk.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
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

// A project titled with a letter of 39,900 accents held the projects list
// (Manage ▸ Switch) for seconds at every opening, laying the whole letter out
// though the label showed a few characters of it. Its row shows and names
// the title with the letter cut (its name no longer than a name read out
// may be), and the project opens from it.
TEST(ProjectsList, ATitleWithALetterOfThousandsOfAccentsShowsTheLetterCut) {
  ScratchHome home;
  const std::string mark = "\u0301";
  std::string marks;
  for (int i = 0; i < 39'900; ++i) marks += mark;
  const LibraryProject harbour = makeLibraryWithProject(home.path(), "Harbour a" + marks);
  const std::string shown = "Harbour a" + marks.substr(0, 999 * mark.size());
  Program program(home);
  program.activate();
  const Element view = program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  const std::string row = program.waitFor(Query::byId("project." + harbour.id)).name();
  EXPECT_TRUE(row.starts_with("Harbour a" + mark)) << row.substr(0, 20);
  EXPECT_LT(row.size(), shown.size()) << "a name as long as the title shown";
  program.click(Query::byId("project." + harbour.id));
  program.waitFor(Query::byId(view.id()));
  EXPECT_EQ(program.close(), 0);
}

// Opens the project from Manage ▸ Switch and returns its scene in Write once
// a view of its own shows it, not the view shown before.
Element openedInWrite(Program& program, const std::string& projectId, const std::string& viewBefore) {
  input::press("alt+1");
  // Manage shows its page last shown: the projects, or its own.
  bool onProjects = false;
  program.waitUntil(
      [&] {
        const Element app = program.application();
        onProjects = !app.findAll(Query::byId("projects.screen")).empty();
        return onProjects || !app.findAll(Query::byId("manage.screen")).empty();
      },
      "Manage");
  if (!onProjects) program.clickInView(Query::byId("manage.switch"), "manage.screen");
  program.click(Query::byId("project." + projectId));
  std::optional<Element> opened;
  program.waitUntil(
      [&] {
        for (const Element& view : program.application().findAll(Query::byIdPrefix("doc-"))) {
          if (view.id() != viewBefore) opened = view;
        }
        return opened.has_value();
      },
      "a view of the scene of project " + projectId);
  return *opened;
}

// Manage ▸ Switch ▸ ⋮ ▸ Duplicate, write in the copy, switch back and write
// in the original: Write shows each project's scene as its file holds it,
// and each file holds only the words written in its own project.
TEST(ProjectsSwitch, ADuplicateAndItsOriginalEachKeepTheWordsWrittenInThem) {
  ScratchHome home;
  const LibraryProject novel = makeLibraryWithProject(home.path(), "My Novel");
  const std::string scene = fillDraft(novel, 1, 1).front();
  resumeAt(novel, scene);
  const std::string file = "/text/" + scene + ".md";
  const std::string copyFolder =
      (std::filesystem::path(novel.projectFolder).parent_path() / "My Novel (copy).tavro").string();
  Program program(home);
  program.activate();
  const Element original = program.waitFor(Query::byIdPrefix("doc-"));
  const std::string words = original.text();
  ASSERT_FALSE(words.empty());

  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  program.click(Query::byId("project.menu." + novel.id));
  program.click(Query::byId("project.duplicate." + novel.id));
  program.waitUntil([&] { return readFile(copyFolder + file).has_value(); }, "the copy's scene file");
  // The list shows the copy once the library has it, which is after its files are written.
  std::string copy;
  program.waitUntil(
      [&] {
        for (const Element& row :
             program.waitFor(Query::byId("projects.screen")).findAll(Query::byIdPrefix("project."))) {
          const std::string id = row.id().substr(std::string("project.").size());
          if (row.role() == "push button" && !id.starts_with("menu.") && id != novel.id) copy = id;
        }
        return !copy.empty();
      },
      "a row for the copy");

  const Element inCopy = openedInWrite(program, copy, original.id());
  EXPECT_EQ(inCopy.text(), words);
  input::clickAtCharacter(inCopy, 0);
  input::type("WrittenInCopy ");
  program.waitUntil([&] { return readFile(copyFolder + file).value_or("").find("WrittenInCopy") != std::string::npos; },
                    "the copy's words saved");

  const Element inOriginal = openedInWrite(program, novel.id, inCopy.id());
  EXPECT_EQ(inOriginal.text(), words) << "Write shows the copy's text in the original";
  input::clickAtCharacter(inOriginal, 0);
  input::type("BackInOriginal ");
  program.waitUntil(
      [&] { return readFile(novel.projectFolder + file).value_or("").find("BackInOriginal") != std::string::npos; },
      "the original's words saved");
  EXPECT_EQ(program.close(), 0);

  const std::string inOriginalFile = readFile(novel.projectFolder + file).value_or("");
  const std::string inCopyFile = readFile(copyFolder + file).value_or("");
  EXPECT_EQ(inOriginalFile.find("WrittenInCopy"), std::string::npos) << inOriginalFile;
  EXPECT_EQ(inCopyFile.find("BackInOriginal"), std::string::npos) << inCopyFile;
  EXPECT_NE(inCopyFile.find("WrittenInCopy"), std::string::npos) << inCopyFile;
}

}  // namespace

namespace {

// New project, from the projects list or from Manage's own button, which
// shows where no project is open (its folder gone, here).
struct NewProjectRoad {
  const char* name;
  const char* button;
  bool throughSwitch;  // Manage ▸ Switch first, with the project open
};

constexpr NewProjectRoad kNewProjectRoads[] = {
    {"FromTheProjects", "projects.new", true},
    {"FromManage", "manage.newProject", false},
};

class NewProjectOnAFullDisk : public ::testing::TestWithParam<NewProjectRoad> {};

// The disk of the library's database full, as an author's full home is: a
// new project given its title makes nothing, no folder and no row, and the
// author reads that the disk is full.
TEST_P(NewProjectOnAFullDisk, MakesNothingAndSaysTheDiskIsFull) {
  const NewProjectRoad& road = GetParam();
  ScratchHome home;
  const LibraryProject novel = makeLibraryWithProject(home.path(), "My Novel");
  SmallDisk disk(novel.supportFolder);
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  const std::filesystem::path projects = std::filesystem::path(novel.projectFolder).parent_path();
  if (!road.throughSwitch) std::filesystem::remove_all(novel.projectFolder);
  Program program(home);
  program.activate();
  if (road.throughSwitch) program.waitFor(Query::byIdPrefix("doc-"));
  disk.fill();
  input::press("alt+1");
  if (road.throughSwitch) {
    program.clickInView(Query::byId("manage.switch"), "manage.screen");
    program.click(Query::byId(road.button));
  } else {
    program.clickInView(Query::byId(road.button), "manage.screen");
  }
  program.waitForFocus(Query::byId("newProject.title"));
  input::type("Second Book\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> notice = program.application().find(Query::byId("messenger.snackBar.text"));
        return notice && notice->name() == "Couldn't create “Second Book”: the disk is full.";
      },
      "the sentence that the disk is full");
  EXPECT_FALSE(std::filesystem::exists(projects / "Second Book.tavro")) << "a folder made";
  disk.empty();
  if (!road.throughSwitch) program.clickInView(Query::byId("manage.openAnother"), "manage.screen");
  const Element list = program.waitFor(Query::byId("projects.screen"));
  program.waitFor(Query::byId("project." + novel.id));
  EXPECT_EQ(list.findAll(Query::byIdPrefix("project.menu.")).size(), 1u) << "a row made for the project not made";
  EXPECT_EQ(program.close(), 0);
}

// SQLite's user_version of the library's database, or -1 where it cannot
// be read.
int databaseVersion(const std::string& database) {
  sqlite3* db = nullptr;
  int version = -1;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return version;
}

// The library's database as the version before the journal said what its
// text was typed on left it; met at the first start of this version on a
// disk too full to change it, the program starts and says why it leaves the
// database as it is, and the first start with room brings it up.
TEST(ProjectsJourney, ADatabaseOfTheVersionBeforeOnAFullDiskStartsAndSaysWhy) {
  ScratchHome home;
  const LibraryProject novel = makeLibraryWithProject(home.path(), "My Novel");
  const std::string database = novel.supportFolder + "/tavro.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE journal_entries DROP COLUMN typed_on; PRAGMA user_version = 1;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  SmallDisk disk(novel.supportFolder);
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  // Room for the preferences, not for the page SQLite keeps aside to change
  // the database's shape (64 KiB).
  disk.fill();
  disk.leave(16 * 1024);
  {
    Program program(home);
    program.activate();
    program.waitUntil(
        [&] {
          const std::optional<Element> notice = program.application().find(Query::byId("start.notice.text"));
          return notice && notice->name() == "Tavro couldn't bring its database " + database +
                                                 " up to date for this version: the disk is full. Nothing in it is "
                                                 "lost: make room on the disk and start Tavro again, and it will.";
        },
        "the sentence that the database waits for room");
    EXPECT_EQ(program.close(), 0);
  }
  EXPECT_EQ(databaseVersion(database), 1);
  disk.empty();
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(databaseVersion(database), 2);
}

INSTANTIATE_TEST_SUITE_P(ProjectsJourney, NewProjectOnAFullDisk, ::testing::ValuesIn(kNewProjectRoads),
                         [](const ::testing::TestParamInfo<NewProjectRoad>& info) { return info.param.name; });

}  // namespace
