// Titles with no place to break (a project and a scene named by files of
// 251 letters), and names of 39,000 letters (a label, a status, a scene, a
// character and its alias, the mind map's ideas): every screen that shows
// them keeps the window within a screen 1,280 pixels wide, so nothing is
// drawn off it.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "window_bounds.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// The narrowest screen the window must keep within, and the width the
// journey gives the window on whatever screen it runs: a screen whose
// titles asked for more would widen it past that.
constexpr int kNarrowScreenWidth = 1280;
constexpr int kWindowWidth = 1200;

// The file with every match of the pattern replaced.
void replaceInFile(const std::string& file, const std::string& pattern, const std::string& with) {
  const std::string text = readFile(file).value_or("");
  const std::string replaced = std::regex_replace(text, std::regex(pattern), with);
  ASSERT_NE(replaced, text) << pattern << " in " << file;
  std::ofstream(file, std::ios::trunc) << replaced;
}

// Each tab's key chord and the screen it shows.
struct TabScreen {
  const char* chord;
  const char* screen;
};
constexpr TabScreen kTabScreens[] = {
    {"alt+4", "write.screen"}, {"alt+3", "contents.screen"}, {"alt+2", "plan.screen"}, {"alt+1", "manage.screen"}};

// The program's window, open on its scene, made as narrow as the journey
// gives it.
void narrowTheWindow(Program& program) {
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  program.resize(program.windows().front(), kWindowWidth, 760);
  program.waitUntil([&] { return mainWindow(program).width <= kNarrowScreenWidth; }, "the window as narrow as asked");
}

// Find's count, once it has found what was asked for in both scenes.
void waitForBothScenesFound(Program& program) {
  program.waitUntil(
      [&] {
        const std::optional<Element> line = program.application().find(Query::byId("find.count"));
        return line && line->name().ends_with(" in 2 documents");
      },
      "the search to find it in both scenes");
}

// No widget of the program's windows wider than its window or past its
// sides, on one screen.
void everyWidgetWithinItsWindow(Program& program, const std::string& screen) {
  const std::vector<std::string> past = widgetsPastTheirWindowsSides(program);
  std::string lines;
  for (const std::string& line : past) lines += "\n  " + line;
  EXPECT_TRUE(past.empty()) << screen << " lays out " << past.size() << " widgets past their window's sides:" << lines;
}

// The tooltip the display shows, once it has settled in its place.
Box settledTooltip(Program& program, const std::string& what) {
  return program.waitUntilSettled(
      [] {
        const std::vector<Box> shown = shownTooltips();
        return shown.empty() ? Box{} : shown.front();
      },
      what);
}

TEST(NarrowScreenJourney, TitlesWithNoPlaceToBreakKeepTheWindowWithinTheScreen) {
  ScratchHome home;
  const std::string projectTitle(251, 'W');
  const std::string sceneTitle(251, 'S');
  const LibraryProject library = makeLibraryWithProject(home.path(), projectTitle);
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  replaceInFile(library.projectFolder + "/structure.json", "Scene 1\\.1", sceneTitle);
  resumeAt(library, scenes.front());
  Program program(home);
  narrowTheWindow(program);

  const auto withinTheScreen = [&](const std::string& screen) {
    program.waitFor(Query::byId(screen));
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    EXPECT_LE(window.width, kNarrowScreenWidth) << screen << " widened the window to " << window.width;
    everyWidgetWithinItsWindow(program, screen);
  };
  for (const TabScreen& shown : kTabScreens) {
    SCOPED_TRACE(shown.screen);
    input::press(shown.chord);
    withinTheScreen(shown.screen);
  }
  // Manage's card cuts the title short; its tooltip shows it whole, in
  // lines within the screen.
  const Box titleBox =
      program.waitUntilSettled(program.waitFor(Query::byId("manage.projectTitle")), "the project's title on Manage");
  input::moveTo(titleBox.at(4, titleBox.height / 2));
  input::moveTo(titleBox.centre());
  const Box tipBox = settledTooltip(program, "the title's tooltip on the screen");
  ASSERT_TRUE(tipBox.laidOut()) << "no tooltip shown";
  EXPECT_LE(tipBox.width, kNarrowScreenWidth) << "the tooltip is " << tipBox.width << " pixels wide";
  EXPECT_GE(tipBox.x, 0);
  EXPECT_GT(tipBox.height, 2 * titleBox.height) << "the title in one line";
  // Find names each document it found words in by its title.
  input::press("alt+3");
  input::click(program.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  program.waitForFocus(Query::byId("find.query"));
  input::type("e\n");
  waitForBothScenesFound(program);
  withinTheScreen("find.screen");
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));
  // Manage's card shows the title, and its projects and snapshots too.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.switch"), "manage.screen");
  withinTheScreen("projects.screen");
  input::press("Escape");
  program.waitUntilGone(Query::byId("projects.screen"));
  program.clickInView(Query::byId("manage.snapshots"), "manage.screen");
  withinTheScreen("history.screen");
  EXPECT_EQ(program.close(), 0);
}

TEST(NarrowScreenJourney, NamesOfThirtyNineThousandLettersKeepTheWindowOnEveryScreen) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  const auto letters = [](char letter) { return std::string(39'000, letter); };
  replaceInFile(library.projectFolder + "/project.json", "\"name\": *\"Red\"", "\"name\": \"" + letters('r') + "\"");
  replaceInFile(library.projectFolder + "/project.json", "\"name\": *\"First draft\"",
                "\"name\": \"" + letters('f') + "\"");
  replaceInFile(library.projectFolder + "/structure.json", "Scene 1\\.2", letters('s'));
  std::filesystem::create_directories(library.projectFolder + "/codex");
  std::ofstream(library.projectFolder + "/codex/c1.md") << "---\nid: c1\nkind: character\nname: " << letters('m')
                                                        << "\naliases: [" << letters('a') << ", Mara]\n---\n\nTall.\n";
  std::ofstream(library.projectFolder + "/plan/mindmap.json")
      << "{\"id\": \"i1\", \"text\": \"" << letters('i') << "\", \"children\": [{\"id\": \"i2\", \"text\": \""
      << letters('j') << "\", \"children\": [], \"links\": []}], \"links\": []}";
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "full"})";
  std::ofstream(library.projectFolder + "/text/" + scenes.back() + ".md", std::ios::trunc)
      << "\u201cCome in,\u201d said " << letters('m') << ", and shut the door.\n";
  resumeAt(library, scenes.back());
  Program program(home);
  narrowTheWindow(program);
  const int width = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed").width;
  const Box screen = screenBox();
  const auto kept = [&](const std::string& what) {
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    EXPECT_EQ(window.width, width) << what << " made the window " << window.width << " pixels wide";
    everyWidgetWithinItsWindow(program, what);
  };
  const auto onTheScreen = [&](const std::string& key) {
    const Box box = program.waitUntilSettled(Query::byId(key), key);
    std::printf("[ box      ] %s: %dx%d at %d,%d\n", key.c_str(), box.width, box.height, box.x, box.y);
    EXPECT_TRUE(within(box, screen)) << key << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height;
  };
  kept("Write on the scene titled with 39,000 letters");

  // The assistant's sheet over the paragraph that names the character: its
  // chip shows the name cut, with Send on the sheet beside it.
  program.click(Query::byId("write.suggest"));
  program.waitForFocus(Query::byId("ai.request"));
  input::type("a");
  std::string chip;
  program.waitUntil(
      [&] {
        for (const Element& shown : program.application().findAll(Query::byIdPrefix("ai.chip."))) {
          if (shown.name().starts_with("mmmm")) chip = shown.id();
        }
        return !chip.empty();
      },
      "the character's chip");
  kept("the assistant's sheet");
  const Box sheet = program.waitUntilSettled(Query::byId("ai.sheet"), "the assistant's sheet");
  for (const std::string& key : {chip, chip + ".remove", std::string("ai.send")}) {
    const Box box = program.waitUntilSettled(Query::byId(key), key);
    EXPECT_TRUE(within(box, sheet)) << key << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
                                    << " on a sheet at " << sheet.x << "," << sheet.y << " " << sheet.width << "x"
                                    << sheet.height;
  }
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));

  // Info chooses the label and the status; Contents' row then shows both.
  input::press("alt+3");
  program.waitFor(Query::byId("contents.screen"));
  kept("Contents");
  program.click(Query::byName("More for Scene 1.1"));
  program.click(Query::byId("row.menu.info." + scenes.front()));
  // A chip cut short shows its tooltip while the pointer rests on it, over
  // what lies below: the pointer leaves it before the next click.
  const Box titleField = program.waitUntilSettled(Query::byId("inspector.title"), "Info's title");
  for (const char* chip : {"inspector.label.red", "inspector.status.draft"}) {
    input::click(program.waitUntilClickable(Query::byId(chip), chip).centre());
    program.waitUntil([&] { return program.waitFor(Query::byId(chip)).checked(); }, std::string(chip) + " chosen");
    onTheScreen(chip);
    input::moveTo(titleField.centre());
    program.waitUntil([] { return shownTooltips().empty(); }, "no tooltip over Info");
  }
  // The chip's tooltip holds the name in lines within the screen.
  const Box chipBox = program.waitFor(Query::byId("inspector.label.red")).box();
  input::moveTo(chipBox.at(chipBox.width / 2 - 4, chipBox.height / 2));
  input::moveTo(chipBox.centre());
  const Box tipBox = settledTooltip(program, "the label's tooltip on the screen");
  EXPECT_TRUE(within(tipBox, screen)) << "the tooltip at " << tipBox.x << "," << tipBox.y << " " << tipBox.width << "x"
                                      << tipBox.height;
  EXPECT_GT(tipBox.height, 2 * chipBox.height) << "the name in one line";
  input::press("Escape");
  program.waitUntilGone(Query::byId("inspector.sheet"));
  kept("Contents with the status");

  // Find lists the scene by its title, and the review heads its changes so.
  input::click(program.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  program.waitForFocus(Query::byId("find.query"));
  input::type("e");
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::type("E\n");
  waitForBothScenesFound(program);
  kept("Find");
  input::click(program.waitUntilClickable(Query::byId("find.review"), "the Review button").centre());
  program.waitFor(Query::byId("changeset.screen"));
  kept("the review");
  input::click(program.waitUntilClickable(Query::byId("changeset.apply"), "the Apply button").centre());
  program.waitUntilGone(Query::byId("changeset.screen"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));

  // Plan lists the character by its name and alias, and the mind map its ideas.
  input::press("alt+2");
  program.waitFor(Query::byId("codex.c1"));
  kept("Plan");
  program.click(Query::byId("plan.segment.map"));
  program.waitFor(Query::byId("plan.toggleView"));
  const bool bubblesFirst = program.application().find(Query::byId("mm.bubbles")).has_value();
  for (const bool bubbles : {!bubblesFirst, bubblesFirst}) {
    program.click(Query::byId("plan.toggleView"));
    program.waitFor(Query::byId(bubbles ? "mm.bubbles" : "mm.list"));
    kept(bubbles ? "the mind map as bubbles" : "the mind map as a list");
    if (bubbles) continue;
    // The list shows the idea in a few lines, cut.
    const Box idea = program.waitUntilSettled(Query::byId("mm.node.i1"), "the long idea's row");
    std::printf("[ height   ] the list's row of an idea of 39,000 letters: %d\n", idea.height);
    EXPECT_LT(idea.height, 200) << "the long idea's row is " << idea.height << " pixels tall";
  }
  program.click(Query::byId("plan.segment.notes"));
  program.click(Query::byId("codex.c1"));
  program.waitUntil([&] { return program.waitFor(Query::byId("write.title")).name().starts_with("mmmm"); },
                    "the character's page in Write");
  kept("the character's page");

  // The export sheet offers the manuscript's parts by their titles.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.export"), "manage.screen");
  program.waitFor(Query::byId("export.sheet"));
  kept("the export sheet");
  onTheScreen("export.sheet");
  input::press("Escape");
  program.waitUntilGone(Query::byId("export.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// One project whose every name from its files is long: a character of
// 39,000 letters in words, a scene and the Draft folder of 39,000 letters, a
// label of 4,000, a status and a recording's file of 250, every synopsis of
// 80 lines, and a scene of 100 paragraphs of one 40,000-letter word and
// "moon". Each screen, sheet and menu that shows them, and each Back from
// one, leaves the window the width the author gave it, with its controls on
// the screen and no word from GDK of a window too wide to show.
TEST(NarrowScreenJourney, NamesFromFilesWidenTheWindowOnNoScreenNorAfterBack) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 3, "novel", 3, SceneRows::outlined);
  const std::string letters(39'000, 's');
  std::string character;
  while (character.size() < 39'000) character += "Tobias ";
  std::string synopsis;
  for (int line = 1; line <= 80; ++line) synopsis += "Line " + std::to_string(line) + "\\n";
  // Before the titles grow: std::regex matches a long text by recursion.
  replaceInFile(library.projectFolder + "/structure.json", "\"synopsis\": *\"[^\"]*\"",
                "\"synopsis\": \"" + synopsis + "\"");
  replaceInFile(library.projectFolder + "/project.json", "\"name\": *\"Red\"",
                "\"name\": \"" + std::string(4'000, 'r') + "\"");
  replaceInFile(library.projectFolder + "/project.json", "\"name\": *\"First draft\"",
                "\"name\": \"" + std::string(250, 'f') + "\"");
  replaceInFile(library.projectFolder + "/structure.json", "Scene 1\\.2", letters);
  replaceInFile(library.projectFolder + "/structure.json", "\"title\": *\"Draft\"",
                "\"title\": \"" + std::string(39'000, 'd') + "\"");
  std::filesystem::create_directories(library.projectFolder + "/codex");
  std::ofstream(library.projectFolder + "/codex/c1.md")
      << "---\nid: c1\nkind: character\nname: " << character << "\n---\n\nTall.\n";
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "voiceOn": true})";
  std::filesystem::create_directories(library.projectFolder + "/meta");
  std::ofstream(library.projectFolder + "/meta/pronunciations.json")
      << R"({"entries": [{"word": ")" << std::string(39'000, 'p') << R"(", "say": "Tobias"}]})";
  {
    std::ofstream moons(library.projectFolder + "/text/" + scenes.back() + ".md", std::ios::trunc);
    for (int i = 0; i < 100; ++i) moons << std::string(39'990, 'w') << " moon\n\n";
  }
  const std::string voiceFile = home.path() + "/" + std::string(250, 'v') + ".wav";
  {
    // Five seconds of a 220 Hz tone, as a 16-bit mono WAV file.
    std::ofstream wav(voiceFile, std::ios::binary);
    const std::uint32_t samples = 5 * 24'000;
    const auto put = [&](std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) wav.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wav.write("RIFF", 4);
    put(36 + samples * 2, 4);
    wav.write("WAVEfmt ", 8);
    put(16, 4), put(1, 2), put(1, 2), put(24'000, 4), put(48'000, 4), put(2, 2), put(16, 2);
    wav.write("data", 4);
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
      put(static_cast<std::uint16_t>(
              static_cast<std::int16_t>(8'000 * std::sin(i * 2 * std::numbers::pi * 220 / 24'000))),
          2);
    }
  }
  resumeAt(library, scenes[1]);
  Program program(home);
  narrowTheWindow(program);
  // As low as on a screen 720 pixels high, where the review once widened it.
  program.resize(program.windows().front(), kWindowWidth, 660);
  program.waitUntil([&] { return mainWindow(program).height <= 700; }, "the window as low as asked");
  const int width = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed").width;
  const Box screen = screenBox();
  const auto kept = [&](const std::string& what) {
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    std::printf("[ width    ] %s: %d\n", what.c_str(), window.width);
    EXPECT_EQ(window.width, width) << what << " made the window " << window.width << " pixels wide";
    everyWidgetWithinItsWindow(program, what);
  };
  const auto onTheScreen = [&](const std::string& key) {
    const Box box = program.waitUntilSettled(Query::byId(key), key);
    std::printf("[ box      ] %s: %dx%d at %d,%d\n", key.c_str(), box.width, box.height, box.x, box.y);
    EXPECT_TRUE(within(box, screen)) << key << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height;
  };
  const auto back = [&](const std::string& page) {
    input::press("Escape");
    program.waitUntilGone(Query::byId(page));
  };
  kept("Write on the scene of 39,000 letters");

  // Contents: each synopsis on its one line, the menu's tooltip in lines
  // within the screen, the menu, and Info.
  input::press("alt+3");
  program.waitFor(Query::byId("contents.screen"));
  kept("Contents");
  const Box outlined = program.waitUntilSettled(Query::byId("row." + scenes.front()), "the outlined scene's row");
  std::printf("[ height   ] the row of an 80-line synopsis: %d\n", outlined.height);
  EXPECT_LT(outlined.height, 100) << "the row of an 80-line synopsis is " << outlined.height << " pixels tall";
  // The long scene's menu button at the screen's right edge, its tooltip
  // shown after a short one: in lines, within the screen.
  program.resize(program.windows().front(), screen.width, 660);
  program.waitUntil([&] { return mainWindow(program).width >= screen.width - 4; }, "the window as wide as the screen");
  const auto hover = [&](const std::string& key) {
    const Box button = program.waitUntilSettled(Query::byId(key), key);
    input::moveTo(button.at(2, button.height / 2));
    input::moveTo(button.centre());
    return settledTooltip(program, key + "'s tooltip");
  };
  hover("row.menu." + scenes.front());
  input::moveTo({screen.width - 2, screen.height - 2});
  program.waitUntil([] { return shownTooltips().empty(); }, "the short tooltip gone");
  const Box tip = hover("row.menu." + scenes[1]);
  std::printf("[ tooltip  ] the menu button's: %dx%d at %d,%d\n", tip.width, tip.height, tip.x, tip.y);
  EXPECT_TRUE(within(tip, screen)) << "the tooltip at " << tip.x << "," << tip.y << " " << tip.width << "x"
                                   << tip.height << " on a screen " << screen.width << "x" << screen.height;
  program.resize(program.windows().front(), kWindowWidth, 660);
  program.waitUntil([&] { return mainWindow(program).width == width; }, "the window as narrow again");
  kept("Contents as narrow again");
  const Box more = program.waitUntilSettled(Query::byId("row.menu." + scenes[1]), "the long scene's menu button");
  input::click(more.centre());
  program.click(Query::byId("row.menu.info." + scenes[1]));
  program.waitFor(Query::byId("inspector.sheet"));
  kept("Info");
  onTheScreen("inspector.sheet");
  back("inspector.sheet");
  kept("Contents after Info");

  // Find's review of the long words.
  input::click(program.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  program.waitForFocus(Query::byId("find.query"));
  input::type("moon");
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::type("sun\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> line = program.application().find(Query::byId("find.count"));
        return line && line->name().ends_with(" in 1 document");
      },
      "the search to find the moons");
  kept("Find");
  input::click(program.waitUntilClickable(Query::byId("find.review"), "the Review button").centre());
  program.waitFor(Query::byId("changeset.screen"));
  // Each card shown with its comparison, which comes a while after it.
  program.waitUntil(
      [&] {
        const Element app = program.application();
        const std::size_t cards = app.findAll(Query::byIdPrefix("changeset.toggle.").anywhere()).size();
        return cards == 100 && app.findAll(Query::byIdPrefix("changeset.text.").anywhere()).size() == cards;
      },
      "every card of the review with its comparison");
  kept("the review");
  onTheScreen("changeset.apply");
  onTheScreen("changeset.acceptedCount");
  back("changeset.screen");
  kept("Find after the review");
  back("find.screen");
  kept("Contents after Find");

  // Plan, the character's voice screen and its Recording tab, and back.
  input::press("alt+2");
  program.waitFor(Query::byId("codex.c1"));
  kept("Plan");
  EXPECT_TRUE(program.waitFor(Query::byId("plan.narratorVoice")).name().starts_with("Narrator\u2019s voice: "));
  program.click(Query::byId("codex.menu.c1"));
  program.click(Query::byId("codex.voice.c1"));
  program.waitFor(Query::byId("voice.screen"));
  program.waitFor(Query::byId("voice.tabs"));
  kept("the character's voice screen");
  for (const char* key : {"voice.hear", "voice.use"}) {
    const std::string spoken = program.waitFor(Query::byId(key)).name();
    EXPECT_LT(spoken.size(), 300u) << key << " is named with " << spoken.size() << " bytes";
  }
  program.click(Query::byId("voice.tabs.recording"));
  input::click(
      program.waitUntilSettled(Query::byId("voice.recording.pick"), "the Recording tab's Choose a file").centre());
  program.waitFor(Query::byRole("file chooser"));
  input::type(voiceFile + "\n");
  program.waitUntilGone(Query::byRole("file chooser"));
  program.waitFor(Query::byId("voice.recording.clip"));
  kept("the voice screen with the recording");
  back("voice.screen");
  kept("Plan after the voice screen");

  // Manage's pronunciations list the long word in its row, cut, with the
  // row's Remove on the sheet.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.pronunciations"), "manage.screen");
  program.waitFor(Query::byId("pron.sheet"));
  const Element word = program.waitFor(Query::byIdPrefix("pron.ppp"));
  EXPECT_LT(word.id().size(), 300u) << "the row is keyed with " << word.id().size() << " bytes";
  kept("the pronunciations");
  onTheScreen(word.id() + ".remove");
  back("pron.sheet");
  kept("Manage after the pronunciations");

  // The export sheet names the Draft folder in its sentence.
  program.clickInView(Query::byId("manage.export"), "manage.screen");
  program.waitFor(Query::byId("export.sheet"));
  kept("the export sheet");
  for (const char* key : {"export.sheet", "export.save", "export.share"}) onTheScreen(key);
  back("export.sheet");
  kept("Manage after the export sheet");
  EXPECT_EQ(program.close(), 0);
}

// The window made as narrow as it goes, on the welcome page and on each
// tab: every control within the window, none cut at its edge.
TEST(NarrowScreenJourney, TheNarrowestWindowCutsNoControl) {
  const auto narrowest = [](Program& program) {
    program.resize(program.windows().front(), 200, 700);
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window as narrow as it goes");
    std::printf("[ width    ] the narrowest window: %d\n", window.width);
  };
  {
    ScratchHome fresh;
    Program program(fresh);
    program.activate();
    program.waitFor(Query::byId("onboarding.newProject"));
    narrowest(program);
    everyWidgetWithinItsWindow(program, "the welcome page");
    EXPECT_EQ(program.close(), 0);
  }
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  resumeAt(library, scenes.front());
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  narrowest(program);
  for (const TabScreen& shown : kTabScreens) {
    input::press(shown.chord);
    program.waitFor(Query::byId(shown.screen));
    program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    everyWidgetWithinItsWindow(program, shown.screen);
  }
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
