// The Contents tab of a long novel, with a real mouse and keyboard: every
// scene down to the last is reachable there, by a click and by the keys;
// a scene's Info sheet over the Contents of a short one.
#include <gtest/gtest.h>

#include "keyboard_steps.hpp"
#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// Eighty rows reach several times as far down as the list's window is
// high, and far beyond the list's first pass, whose rows are the top of
// the window: it makes the later ones in passes while the window idles. Each
// look for the focus reads every row: more would only slow the test.
constexpr std::size_t kChapters = 6;
constexpr std::size_t kScenesPerChapter = 12;
// Enough paragraphs that the scene's view takes its text in several steps.
constexpr int kLongSceneParagraphs = 2000;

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
    program->click(Query::byId("tab.contents"));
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

// The first chapter's chevron collapses it and every later row shows the
// node after, the rows left over at the end hidden; clicked again it
// expands, and the rows that were hidden show the last scenes again, which
// open from there.
TEST_F(LongNovelContents, AChapterCollapsesAndExpandsAndItsLastScenesStillOpen) {
  tabIntoTheList();
  const std::optional<Element> chevron =
      program->waitFor(Query::byName("Chapter 1").withRole("list item")).find(Query::byIdPrefix("row.expand."));
  ASSERT_TRUE(chevron) << "the first chapter's row has its chevron";
  input::click(program->waitUntilSettled(*chevron, "the first chapter's chevron").centre());
  program->waitUntilGone(Query::byId("row.title." + sceneIds.front()).anywhere());
  program->waitUntilGone(Query::byId("row.title." + sceneIds[kScenesPerChapter - 1]).anywhere());
  EXPECT_EQ(program->waitFor(Query::byId("row.title." + sceneIds[kScenesPerChapter])).name(), "Scene 2.1");

  input::click(program->waitUntilSettled(*chevron, "the first chapter's chevron").centre());
  EXPECT_EQ(program->waitFor(Query::byId("row.title." + sceneIds.front())).name(), "Scene 1.1");
  endOfTheList();
  const std::string last = "Scene " + std::to_string(kChapters) + "." + std::to_string(kScenesPerChapter);
  const Element lastTitle = program->waitFor(Query::byId("row.title." + sceneIds.back()));
  EXPECT_EQ(lastTitle.name(), last);
  input::click(program->waitUntilSettled(lastTitle, "the last scene's row").centre());
  program->waitUntil([&] { return openScene() == last; }, "the last scene open in Write");
}

// Far from the view, the last scene's row keeps no controls on show; the
// mouse wheel brings it near, and its menu opens from its button.
TEST_F(LongNovelContents, TheWheelBringsTheLastScenesControlsNearAndItsMenuOpens) {
  tabIntoTheList();
  input::press("Home");
  const std::string lastMenu = "row.menu." + sceneIds.back();
  program->waitUntilGone(Query::byId(lastMenu));
  program->clickInView(Query::byId(lastMenu), "contents.screen");
  EXPECT_TRUE(program->waitFor(Query::byId("row.menu.rename." + sceneIds.back())).showing());
  input::press("Escape");
  program->waitUntilGone(Query::byId("row.menu.rename." + sceneIds.back()));
}

// How many pixels of a picture are not those of the plain one dimmed as a
// sheet's scrim dims the window behind it.
std::size_t undimmedPixels(const std::vector<std::uint32_t>& plain, const std::vector<std::uint32_t>& dimmed) {
  std::size_t unlike = 0;
  for (std::size_t i = 0; i < dimmed.size() && i < plain.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int expected = static_cast<int>(std::lround(((plain[i] >> shift) & 0xff) * (1 - 0.32)));
      if (std::abs(static_cast<int>((dimmed[i] >> shift) & 0xff) - expected) > 12) {
        ++unlike;
        break;
      }
    }
  }
  return unlike;
}

// The box around every entry of the scene's row menu that shows.
std::optional<Box> rowMenuBox(Program& program, const std::string& id) {
  std::optional<Box> around;
  for (const Element& entry : program.application().findAll(Query::byIdPrefix("row.menu."))) {
    if (!entry.showing() || !entry.id().ends_with("." + id) || entry.role() != "menu item") continue;
    const Box b = entry.box();
    if (!around) {
      around = b;
      continue;
    }
    const int right = std::max(around->x + around->width, b.x + b.width);
    const int bottom = std::max(around->y + around->height, b.y + b.height);
    around->x = std::min(around->x, b.x);
    around->y = std::min(around->y, b.y);
    around->width = right - around->x;
    around->height = bottom - around->y;
  }
  return around;
}

// Info chosen from a scene's menu: the sheet rises over the dimmed Contents,
// and the menu it was chosen from is gone from that picture too.
TEST(ContentsInfoSheet, DimsTheContentsWithoutTheMenuItWasChosenFrom) {
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(project, 2, 2).front();
  Program program(home);
  program.activate();
  input::press("alt+3");
  const Element title = program.waitFor(Query::byId("row.title." + scene));
  const Point onRow = program.waitUntilSettled(title, "the scene's row").centre();

  // Where the menu opens, and what the Contents show there without it.
  input::rightClick(onRow);
  const Point onInfo = program.waitFor(Query::byId("row.menu.info." + scene)).box().centre();
  const std::optional<Box> menu = rowMenuBox(program, scene);
  ASSERT_TRUE(menu);
  input::press("Escape");
  program.waitUntilGone(Query::byId("row.menu.info." + scene));
  input::moveTo(onInfo);
  const std::vector<std::uint32_t> plain = settledPixels(program, *menu, "the Contents drawn without the menu");

  input::rightClick(onRow);
  program.click(Query::byId("row.menu.info." + scene));
  const Box sheet = program.waitFor(Query::byId("inspector")).box();
  // The part of the menu's place that the sheet's panel leaves in sight.
  Box above = *menu;
  above.height = std::min(menu->height, sheet.y - menu->y);
  ASSERT_GT(above.height, 8) << "the sheet covers the menu's place";
  const std::vector<std::uint32_t> dimmed = settledPixels(program, above, "the dimmed Contents over the sheet");
  const std::size_t unlike = undimmedPixels(plain, dimmed);
  EXPECT_LT(unlike, dimmed.size() / 100) << unlike << " of " << dimmed.size()
                                         << " pixels where the menu was are not the dimmed Contents";
  input::press("Escape");
  program.waitUntilGone(Query::byId("inspector"));
  EXPECT_EQ(program.close(), 0);
}

// A long scene clicked in the Contents and typed into at once, while the
// scene left is still being saved with the words just typed into it: the
// keys land in the long scene's text, once and at its caret, and the
// scene left keeps what it had, where they went into the scene on its way
// out and were lost with it.
TEST(ContentsOpenLongScene, KeysTypedAtOnceLandInItsText) {
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(project, 1, 2);
  resumeAt(project, scenes.front());
  const auto fileOf = [&](const std::string& scene) { return project.projectFolder + "/text/" + scene + ".md"; };
  for (const std::string& scene : scenes) {
    std::ofstream out(fileOf(scene), std::ios::trunc);
    for (int paragraph = 1; paragraph <= kLongSceneParagraphs; ++paragraph) out << "Tide " << paragraph << ".\n\n";
  }
  Program program(home);
  program.activate();
  const Element left = program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+3");
  const Element title = program.waitFor(Query::byId("row.title." + scenes.back()));
  const Point row = program.waitUntilSettled(title, "the long scene's row").centre();
  input::press("alt+4");
  input::clickAtCharacter(left, 0);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Fog ");
  input::press("alt+3");
  program.waitUntilSettled(title, "the long scene's row");
  input::click(row);
  input::type("Rain ");
  // A scene opened afresh has its caret at its end.
  const std::string typed = "Tide " + std::to_string(kLongSceneParagraphs) + ".Rain ";
  program.waitUntil([&] { return readFile(fileOf(scenes.back())).value_or("").find(typed) != std::string::npos; },
                    "the keys saved at the end of the long scene");
  EXPECT_EQ(program.close(), 0);
  const std::string opened = readFile(fileOf(scenes.back())).value_or("");
  EXPECT_EQ(opened.find("Rain"), opened.rfind("Rain")) << "typed twice";
  const std::string leftText = readFile(fileOf(scenes.front())).value_or("");
  EXPECT_TRUE(leftText.starts_with("Fog Tide 1.")) << leftText.substr(0, 40);
  EXPECT_EQ(leftText.find("Rain"), std::string::npos) << "typed into the scene left";
}

// Paragraphs enough that a scene's view is still taking its text in when
// a key pressed as it shows arrives, on two busy cores (where the words went
// into the middle of the scene 3 times of 3; 1 of 3 on a quiet machine).
constexpr int kFillingSceneParagraphs = 40'000;

// A long scene opened from the Contents, then Write chosen and Ctrl+End
// pressed at once, as its view shows and fills: the words typed next go at
// the end of the whole scene, where they went to the end of the part the
// view held, in the middle of the scene.
TEST(ContentsOpenLongScene, ControlEndAtOnceTypesAtTheEndOfTheWholeScene) {
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(project, 1, 2);
  resumeAt(project, scenes.front());
  const std::string file = project.projectFolder + "/text/" + scenes.back() + ".md";
  {
    std::ofstream out(file, std::ios::trunc);
    for (int paragraph = 1; paragraph <= kFillingSceneParagraphs; ++paragraph) out << "Tide " << paragraph << ".\n\n";
  }
  Program program(home);
  program.activate();
  const std::string left = program.waitFor(Query::byIdPrefix("doc-")).id();
  input::press("alt+3");
  const Element title = program.waitFor(Query::byId("row.title." + scenes.back()));
  input::click(program.waitUntilSettled(title, "the long scene's row").centre());
  input::press("alt+4");
  program.waitUntil([&] { return program.waitFor(Query::byIdPrefix("doc-")).id() != left; }, "the long scene's text");
  input::press("ctrl+End");
  input::type("Rain ");
  program.waitUntil([&] { return readFile(file).value_or("").find("Rain") != std::string::npos; },
                    "the words saved in the long scene");
  EXPECT_EQ(program.close(), 0);
  const std::string saved = readFile(file).value_or("");
  const std::string end = "Tide " + std::to_string(kFillingSceneParagraphs) + ".Rain";
  EXPECT_NE(saved.find(end), std::string::npos) << saved.substr(std::max<std::size_t>(saved.find("Rain"), 40) - 40, 60);
  EXPECT_EQ(saved.find("Rain"), saved.rfind("Rain")) << "typed twice";
}

// A snapshot opened from the history to compare rises over the history
// dimmed, as every sheet does, though the history rebuilt itself for the
// comparison just before: nothing behind it is drawn black.
TEST(ContentsHistorySheet, TheSnapshotComparedDimsTheHistoryBehindIt) {
  ScratchHome home;
  const std::string scene = fillDraft(makeLibraryWithProject(home.path(), "Harbour Lights"), 1, 2).front();
  Program program(home);
  program.activate();
  // A move in move mode takes a snapshot before it.
  input::press("alt+3");
  const Element title = program.waitFor(Query::byId("row.title." + scene));
  input::rightClick(program.waitUntilSettled(title, "the scene's row").centre());
  program.click(Query::byId("row.menu.move." + scene));
  program.click(Query::byId("move.down"));
  program.click(Query::byId("contents.done"));
  program.waitUntilGone(Query::byId("contents.moveBar"));

  input::press("alt+1");
  program.clickInView(Query::byId("manage.snapshots"), "manage.screen");
  const Element entry = program.waitFor(Query::byIdPrefix("history.entry."));
  const Box page = program.waitFor(Query::byId("history.screen")).box();
  const Box row = program.waitUntilSettled(entry, "the snapshot's row");
  // The history's top above its rows, which the click on one marks.
  const Box top{page.x, page.y, page.width, row.y - page.y - 4};
  ASSERT_GT(top.height, 20);
  const std::vector<std::uint32_t> plain = settledPixels(program, top, "the history drawn");

  input::click(entry);
  const Box sheet = program.waitUntilSettled(program.waitFor(Query::byId("history.sheet")), "the compare sheet");
  ASSERT_GT(sheet.y, top.y + top.height) << "the sheet covers the history's top";
  const std::vector<std::uint32_t> dimmed = settledPixels(program, top, "the dimmed history over the sheet");
  const std::size_t unlike = undimmedPixels(plain, dimmed);
  EXPECT_LT(unlike, dimmed.size() / 100) << unlike << " of " << dimmed.size()
                                         << " pixels above the sheet are not the dimmed history";
  input::press("Escape");
  program.waitUntilGone(Query::byId("history.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// Scrolled to its end, the list keeps the room below its last row in the
// page's colour when move mode's bar comes up and shortens it: none of it
// is drawn black.
TEST(ContentsMoveMode, TheRoomBelowTheLastRowStaysDrawnWhenTheBarComesUp) {
  ScratchHome home;
  const std::vector<std::string> scenes = fillDraft(makeLibraryWithProject(home.path(), "Harbour Lights"), 4, 2);
  Program program(home);
  program.activate();
  input::press("alt+3");
  const Element last = program.waitFor(Query::byId("row.title." + scenes.back()));
  const Point over = program.waitUntilSettled(last, "the last scene's row").centre();
  for (int turn = 0; turn < 12; ++turn) input::click(over, 5);  // the wheel, down to the list's end
  const Element trash = program.waitFor(Query::byIdPrefix("row.title.").withName("Trash"));
  program.waitUntilSettled(trash, "the list scrolled to its end");

  input::rightClick(program.waitUntilSettled(last, "the last scene's row").centre());
  program.click(Query::byId("row.menu.move." + scenes.back()));
  const Box bar = program.waitUntilSettled(program.waitFor(Query::byId("contents.moveBar")), "the move bar");
  const Box below = program.waitUntilSettled(trash, "the list above the bar");
  const Box list = program.waitFor(Query::byId("contents.list")).box();
  Box room{list.x, below.y + below.height, list.width, bar.y - (below.y + below.height)};
  ASSERT_GT(room.height, 8) << "the bar leaves no room in sight below the last row";
  const std::vector<std::uint32_t> shown = settledPixels(program, room, "the room below the last row");
  const auto black = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), 0x000000u));
  EXPECT_EQ(black, 0u) << black << " of " << shown.size() << " pixels below the last row are black";
  program.click(Query::byId("contents.done"));
  program.waitUntilGone(Query::byId("contents.moveBar"));
  EXPECT_EQ(program.close(), 0);
}

// Tab goes from Find into the rows, and only after the last row to the
// floating New and Dictate buttons drawn over the list.
TEST(ContentsKeyboard, TabReachesTheRowsBeforeTheFloatingButtons) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  fillDraft(library, 1, 2);
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "voiceOn": true})";
  Program program(home);
  program.activate();
  program.click(Query::byId("tab.contents"));
  program.waitFor(Query::byId("contents.dictateNew"));
  // One round of Tab from where the tab put the keyboard (its list), read
  // from the rail's first tab on.
  std::vector<std::string> stops;
  for (int presses = 0; presses < 40; ++presses) {
    const std::optional<Element> focused = program.focus();
    const std::string id = focused ? focused->id() : "";
    if (!stops.empty() && id == stops.front()) break;
    stops.push_back(id);
    input::press("Tab");
    program.waitUntil([&] { return program.focus() != focused; }, "Tab to move the keyboard on");
  }
  std::rotate(stops.begin(), std::find(stops.begin(), stops.end(), "tab.manage"), stops.end());
  auto at = [&](const std::string& id) {
    return static_cast<std::size_t>(std::find(stops.begin(), stops.end(), id) - stops.begin());
  };
  const std::size_t find = at("contents.find");
  ASSERT_LT(find + 1, stops.size());
  EXPECT_TRUE(stops[find + 1].starts_with("row.")) << "after Find: " << stops[find + 1];
  std::size_t lastRow = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i].starts_with("row.")) lastRow = i;
  }
  for (const char* floating : {"contents.new", "contents.dictateNew"}) {
    ASSERT_LT(at(floating), stops.size()) << floating << " never reached";
    EXPECT_GT(at(floating), lastRow) << floating << " before a row";
  }
  EXPECT_EQ(program.close(), 0);
}

// Space on Up for the scene that thereby becomes the first disables Up
// under the keyboard: the keyboard goes on to Down, the nearest control
// that still acts, and the next Tab goes on from there.
TEST(ContentsKeyboard, UpThatDisablesItselfHandsTheKeyboardToDown) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  Program program(home);
  program.activate();
  input::press("alt+3");
  const Element second = program.waitFor(Query::byId("row.title." + scenes[1]));
  input::rightClick(program.waitUntilSettled(second, "the second scene's row").centre());
  program.click(Query::byId("row.menu.move." + scenes[1]));
  const Element up = program.waitFor(Query::byId("move.up"));
  tabTo(program, "move.up");
  input::press("space");
  program.waitUntil(
      [&] {
        const std::vector<std::string> titles = childTitlesOnDisk(library, "Chapter 1");
        return !titles.empty() && titles.front() == "Scene 1.2";
      },
      "the second scene moved up to the first place");
  program.waitUntil([&] { return !up.sensitive(); }, "Up disabled for the first scene");
  EXPECT_EQ(settledFocus(program), "move.down");
  input::press("Tab");
  program.waitUntil([&] { return program.focus() && program.focus()->id() != "move.down"; },
                    "Tab to move the keyboard on");
  EXPECT_EQ(program.focus()->id(), "move.outdent");
  EXPECT_EQ(program.close(), 0);
}

// Move… chosen from a row's ⋮ button, which move mode hides, leaves the
// keyboard on that row's check box, where Space and Tab go on from.
TEST(ContentsKeyboard, MoveFromARowsMenuButtonLeavesTheKeyboardOnItsCheckBox) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  Program program(home);
  program.activate();
  input::press("alt+3");
  program.click(Query::byId("row.menu." + scenes[1]));
  program.click(Query::byId("row.menu.move." + scenes[1]));
  program.waitFor(Query::byId("move.up"));
  EXPECT_EQ(settledFocus(program), "row.check." + scenes[1]);
  EXPECT_EQ(program.close(), 0);
}

// Down walks a chapter longer than the view: each row the keyboard comes
// to lies clear of the floating New button drawn over the list's foot, its
// ⋮ included.
TEST(ContentsKeyboard, TheRowWithTheKeyboardStaysClearOfNew) {
  ScratchHome home;
  const std::vector<std::string> scenes = fillDraft(makeLibraryWithProject(home.path(), "Harbour Lights"), 1, 30);
  Program program(home);
  program.activate();
  input::press("alt+3");
  const Box create = program.waitUntilSettled(Query::byId("contents.new"), "Contents' New");
  tabTo(program, "row." + scenes[0]);
  const auto overlaps = [](const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  bool reachedTheFoot = false;
  for (std::size_t step = 1; step < scenes.size(); ++step) {
    const std::optional<Element> before = program.focus();
    input::press("Down");
    program.waitUntil([&] { return program.focus() != before; }, "Down to move the keyboard on");
    const std::string id = "row." + scenes[step];
    ASSERT_EQ(program.focus()->id(), id);
    const Box menu = program.waitUntilSettled(Query::byId("row.menu." + scenes[step]), "the row's ⋮");
    EXPECT_FALSE(overlaps(menu, create)) << scenes[step] << "'s ⋮ lies under New";
    reachedTheFoot = reachedTheFoot || menu.y + menu.height > create.y - 120;
  }
  EXPECT_TRUE(reachedTheFoot) << "no row came near the list's foot";
  EXPECT_EQ(program.close(), 0);
}

// Escape in the prompt of New > New chapter leaves the keyboard on New,
// the control the author came from that still shows.
TEST(ContentsKeyboard, EscapeInTheNewChapterPromptLeavesTheKeyboardOnNew) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  fillDraft(library, 1, 2);
  Program program(home);
  program.activate();
  input::press("alt+3");
  input::click(program.waitUntilClickable(Query::byId("contents.new"), "Contents' New").centre());
  // The dial's buttons slide out as it opens: clicked where they come to rest.
  input::click(program.waitUntilClickable(Query::byId("contents.newChapter"), "the dial's New chapter").centre());
  program.waitForFocus(Query::byId("prompt.field"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("prompt.field"));
  EXPECT_EQ(settledFocus(program), "contents.new");
  EXPECT_EQ(childTitlesOnDisk(library, "Draft").size(), 1u) << "no chapter made";
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
