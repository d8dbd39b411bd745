// Scenes dragged by their handles in Contents' move mode, with a real
// mouse: within their chapter they take their new place, which the
// project's structure file keeps; onto another chapter's rows they stay,
// and Contents says how to change chapters.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

using Titles = std::vector<std::string>;

class ContentsDragJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    project = makeLibraryWithProject(home.path(), "Harbour Lights");
    sceneIds = fillDraft(project, 2, 2);
    program = std::make_unique<Program>(home);
    program->activate();
    input::press("alt+3");
    program->waitFor(Query::byId("contents.list"));
  }

  // The row of a scene or a chapter, by the title it shows.
  Element titleOf(const std::string& title) {
    Query query = Query::byIdPrefix("row.title.");
    return program->waitFor(query.withName(title));
  }

  // Move mode, entered from the scene's own menu, shows its drag handle.
  void enterMoveMode(const std::string& id) {
    const Element title = program->waitFor(Query::byId("row.title." + id));
    input::rightClick(program->waitUntilSettled(title, "the scene's row").centre());
    program->click(Query::byId("row.menu.move." + id));
    program->waitFor(Query::byId("row.drag." + id));
  }

  // Presses the scene's handle and lets it go over the middle of the row.
  // The pointer rests first where no control has a tooltip, so that none
  // left from the last drag lies over the handle and takes the press.
  void dragOnto(const std::string& id, const std::string& ontoTitle) {
    input::moveTo(program->waitFor(Query::byId("contents.heading")).box().centre());
    program->waitUntilGone(Query::byRole("tool tip"));
    const Box handle = program->waitUntilSettled(program->waitFor(Query::byId("row.drag." + id)), "the handle");
    const Box onto = program->waitUntilSettled(titleOf(ontoTitle), "the row dropped onto");
    input::drag(handle.centre(), {handle.centre().x, onto.centre().y});
  }

  static std::string describe(const Titles& titles) {
    std::string text;
    for (const std::string& title : titles) text += (text.empty() ? "" : ", ") + title;
    return "(" + text + ")";
  }

  // The chapters' and scenes' rows, top down.
  Titles shownTitles() {
    Titles titles;
    for (const Element& title : program->waitFor(Query::byId("contents.list")).findAll(Query::byIdPrefix("row.title."))) {
      const std::string name = title.name();
      if (name.starts_with("Chapter ") || name.starts_with("Scene ")) titles.push_back(name);
    }
    return titles;
  }

  // The file keeps a move before the list shows it: the next drag waits for
  // both, since a handle found in a list about to change would be another
  // row's by the time it is pressed.
  void waitForChapters(const Titles& first, const Titles& second) {
    Titles shown{"Chapter 1"};
    shown.insert(shown.end(), first.begin(), first.end());
    shown.push_back("Chapter 2");
    shown.insert(shown.end(), second.begin(), second.end());
    program->waitUntil(
        [&] {
          return childTitlesOnDisk(project, "Chapter 1") == first && childTitlesOnDisk(project, "Chapter 2") == second &&
                 shownTitles() == shown;
        },
        "structure.json and the list to keep the chapters as " + describe(first) + " and " + describe(second));
  }

  std::string structureOnDisk() const {
    std::ifstream in(project.projectFolder + "/structure.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  ScratchHome home;
  LibraryProject project;
  std::vector<std::string> sceneIds;  // 1.1, 1.2, 2.1, 2.2
  std::unique_ptr<Program> program;
};

TEST_F(ContentsDragJourney, ADragReordersWithinAChapterAndOntoAnotherOneMovesNothingAndSaysWhy) {
  ASSERT_EQ(sceneIds.size(), 4u);
  // Down onto the next scene of its own chapter: after it.
  enterMoveMode(sceneIds[0]);
  dragOnto(sceneIds[0], "Scene 1.2");
  waitForChapters({"Scene 1.2", "Scene 1.1"}, {"Scene 2.1", "Scene 2.2"});
  // The moved row shows in its new place, its handle still there.
  program->waitUntil([&] { return titleOf("Scene 1.1").box().y > titleOf("Scene 1.2").box().y; },
                     "the moved scene's row below the scene it was dropped onto");

  // Onto a scene of the next chapter, then onto that chapter's own row.
  const std::string before = structureOnDisk();
  const std::vector<std::string> ontos{"Scene 2.1", "Chapter 2"};
  for (const std::string& onto : ontos) {
    SCOPED_TRACE(onto);
    dragOnto(sceneIds[1], onto);
    program->waitUntil(
        [&] {
          const auto said = program->application().find(Query::byId("contents.snack.text"));
          return said &&
                 said->name() == "Drag reorders within a folder. Use \u21e4 \u21e5 or Move to\u2026 to change folders.";
        },
        "Contents to say a drag reorders within a folder");
    EXPECT_EQ(structureOnDisk(), before) << "structure.json changed";
    EXPECT_EQ(shownTitles(), (Titles{"Chapter 1", "Scene 1.2", "Scene 1.1", "Chapter 2", "Scene 2.1", "Scene 2.2"}));
    // The message goes before the next drop, so that each drop is seen to give it.
    if (onto != ontos.back()) program->waitUntilGone(Query::byId("contents.snack.text"));
  }
  EXPECT_EQ(program->close(), 0);
}

// Move up with a chapter's first scene among the selected: the others move,
// it stays, and Contents says why.
TEST_F(ContentsDragJourney, MoveUpOnAChaptersFirstSceneSaysItIsAlreadyFirst) {
  ASSERT_EQ(sceneIds.size(), 4u);
  enterMoveMode(sceneIds[1]);
  input::click(program->waitUntilSettled(titleOf("Scene 2.1"), "the second chapter's first scene").centre());
  program->waitUntil([&] { return program->waitFor(Query::byId("contents.heading")).name() == "2 selected"; },
                     "both scenes selected");
  program->click(Query::byId("move.up"));
  waitForChapters({"Scene 1.2", "Scene 1.1"}, {"Scene 2.1", "Scene 2.2"});
  program->waitUntil(
      [&] {
        const auto said = program->application().find(Query::byId("contents.snack.text"));
        return said && said->name() == "\u201cScene 2.1\u201d is already first in \u201cChapter 2\u201d.";
      },
      "Contents to say the first scene is already first in its chapter");
  EXPECT_EQ(program->close(), 0);
}

}  // namespace
