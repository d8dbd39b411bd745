// The Contents tab of a long novel, with a real mouse and keyboard: every
// scene down to the last is reachable there, by a click and by the keys.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <string>

namespace {

using namespace tavro::desktop;

// Eighty rows reach several times as far down as the list's window is
// high, and twice as far as the list's first pass, whose rows fill the
// window: it makes the later ones in passes while the window idles. Each
// look for the focus reads every row: more would only slow the test.
constexpr std::size_t kChapters = 6;
constexpr std::size_t kScenesPerChapter = 12;

class LongNovelContents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<ScratchHome>();
    const LibraryProject project = makeLibraryWithProject(home->path(), "Harbour Lights");
    sceneIds = fillDraft(project, kChapters, kScenesPerChapter);
    program = std::make_unique<Program>(*home);
    program->activate();
  }
  static void TearDownTestSuite() {
    program.reset();
    home.reset();
  }

  // Opens Contents and moves the keyboard onto one of its rows with Tab.
  void tabIntoTheList() {
    input::click(program->waitFor(Query::byId("tab.contents")));
    program->waitFor(Query::byId("contents.list"));
    for (int presses = 0; presses < 20; ++presses) {
      const std::optional<Element> focused = program->focus();
      if (focused && focused->id().starts_with("row.")) return;
      input::press("Tab");
      program->waitUntil([&] { return program->focus() != focused; }, "Tab to move the keyboard on");
    }
    FAIL() << "Tab never reached a row of Contents";
  }

  // End goes to the list's last row, the trash's, once every row is made;
  // the author presses it again while the list is still being made.
  void endOfTheList() {
    program->waitUntil(
        [&] {
          const std::optional<Element> focused = program->focus();
          if (focused && focused->name() == "Trash") return true;
          input::press("End");
          return false;
        },
        "End to reach the trash's row, the last of the list");
  }

  // The scene that Write shows with the keyboard in it.
  std::string openScene() {
    std::string title;
    program->waitUntil(
        [&] {
          const std::optional<Element> focused = program->focus();
          title = focused && focused->id().starts_with("doc-") ? focused->name() : "";
          return !title.empty();
        },
        "a scene open in Write with the keyboard in it");
    return title;
  }

  static inline std::unique_ptr<ScratchHome> home;
  static inline std::unique_ptr<Program> program;
  static inline std::vector<std::string> sceneIds;
};

TEST_F(LongNovelContents, TheLastScenesOpenFromTheEndOfTheList) {
  ASSERT_EQ(sceneIds.size(), kChapters * kScenesPerChapter);
  const std::string lastChapter = "Scene " + std::to_string(kChapters) + ".";
  const std::string last = lastChapter + std::to_string(kScenesPerChapter);
  const std::string beforeLast = lastChapter + std::to_string(kScenesPerChapter - 1);

  // A click on the last scene's row, once End has brought it into view.
  tabIntoTheList();
  endOfTheList();
  const Element lastTitle = program->waitFor(Query::byId("row.title." + sceneIds.back()));
  EXPECT_EQ(lastTitle.name(), last);
  program->waitUntilSettled(lastTitle, "the last scene's row");
  input::click(lastTitle);
  program->waitUntil([&] { return openScene() == last; }, "the last scene open in Write");

  // Up from the end and Enter, with the keys alone.
  tabIntoTheList();
  endOfTheList();
  for (int presses = 0; presses < 10; ++presses) {
    const std::optional<Element> focused = program->focus();
    if (focused && focused->name() == beforeLast) break;
    input::press("Up");
    program->waitUntil([&] { return program->focus() != focused; }, "Up to move the keyboard on");
  }
  ASSERT_EQ(program->waitForFocus(Query::byId("row." + sceneIds[sceneIds.size() - 2])).name(), beforeLast);
  input::press("Return");
  program->waitUntil([&] { return openScene() == beforeLast; }, "the scene before the last open in Write");
}

}  // namespace
