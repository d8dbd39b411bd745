// The mind map's bubbles, drawn on one canvas, reach an assistive tool as
// the canvas's children, each keyed by its idea and named by its text; the
// list's buttons are named for their ideas; a map as deep as the program
// lets it grow refuses to grow deeper with a sentence, its file untouched.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "screen_steps.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// A program on a project whose mind map was just started from the Plan tab
// with one sentence, its root.
class PlanBubbles : public ::testing::Test {
 protected:
  void SetUp() override {
    mapFile = makeLibraryWithProject(home.path(), "Harbour Lights").projectFolder + "/plan/mindmap.json";
    program = std::make_unique<Program>(home);
    program->activate();
    input::press("alt+2");
    program->click(Query::byId("plan.empty.map"));
    program->waitFor(Query::byId("prompt.ok"));
    input::press("ctrl+a");
    input::type(std::string(kRoot) + "\n");
  }

  static constexpr const char* kRoot = "A keeper's last winter";
  ScratchHome home;
  std::string mapFile;
  std::unique_ptr<Program> program;
};

// The button that asked for the sentence is gone with the prompt: the map
// takes the keyboard, so the arrows choose its ideas at once.
TEST_F(PlanBubbles, TheStartedMapHasTheKeyboard) {
  program->waitFor(Query::byId("mm.bubbles"));
  program->waitUntil(
      [&] {
        const std::optional<Element> focused = program->focus();
        return focused && focused->id() == "mm.bubbles";
      },
      "the map with the keyboard");
  EXPECT_EQ(program->close(), 0);
}

TEST_F(PlanBubbles, EachBubbleIsAnAccessibleChildOfTheCanvas) {
  Program& program = *this->program;
  const Element canvas = program.waitFor(Query::byId("mm.bubbles"));

  auto bubbles = [&] {
    std::vector<std::string> named;
    for (const Element& child : canvas.children()) {
      // Shown as the canvas is, as a screen reader asks before it reads.
      if (child.id().starts_with("mm.bubble.") && child.showing()) named.push_back(child.name());
    }
    return named;
  };
  program.waitUntil([&] { return bubbles() == std::vector<std::string>{kRoot}; },
                    "the root's bubble showing among the canvas's children");
  EXPECT_EQ(program.close(), 0);
}

// A bubble tells where it is drawn: inside the canvas, a click at its
// centre lands on it and picks its idea.
TEST_F(PlanBubbles, EachBubbleReportsWhereItIsDrawn) {
  Program& program = *this->program;
  const Element canvas = program.waitFor(Query::byId("mm.bubbles"));
  const Element bubble = program.waitFor(Query::byIdPrefix("mm.bubble."));
  const Box area = canvas.box();
  Box drawn;
  program.waitUntil(
      [&] {
        drawn = bubble.box();
        return drawn.width > 0 && drawn.height > 0;
      },
      "the root's bubble placed on the screen");
  EXPECT_GE(drawn.x, area.x);
  EXPECT_GE(drawn.y, area.y);
  EXPECT_LE(drawn.x + drawn.width, area.x + area.width);
  EXPECT_LE(drawn.y + drawn.height, area.y + area.height);
  EXPECT_EQ(program.close(), 0);
}

// In the list, each idea's actions button is named for its idea, as a
// screen reader reads it among the rows.
TEST_F(PlanBubbles, EachIdeasActionsButtonInTheListNamesItsIdea) {
  EXPECT_EQ(program->waitFor(Query::byId("mm.bubbles")).name(), "Mind map as bubbles");
  program->click(Query::byId("plan.toggleView"));
  EXPECT_EQ(program->waitFor(Query::byId("mm.list")).name(), "Mind map as a list");
  const Element actions = program->waitFor(Query::byIdPrefix("mm.more.").withRole("push button"));
  EXPECT_EQ(actions.name(), std::string("Actions for ") + kRoot);
  // The rows themselves read as their ideas, the last as what it adds.
  EXPECT_EQ(program->waitFor(Query::byIdPrefix("mm.node.").withRole("list item")).name(), kRoot);
  const Element add = program->waitFor(Query::byId("mm.addRow"));
  EXPECT_EQ(add.name(), "Add an idea");

  // A new idea's drag handle says which idea it moves.
  input::click(program->waitUntilSettled(add, "the add row").centre());
  program->waitForFocus(Query::byId("mm.field.new"));
  input::type("Lantern\n");
  input::press("Escape");
  EXPECT_EQ(program->waitFor(Query::byIdPrefix("mm.drag.")).name(), "Drag to move Lantern");
  EXPECT_EQ(program->close(), 0);
}

// Keys typed the instant a prompting action is clicked in the idea's
// actions sheet, as the sheet closes, land in full in the prompt it opens.
TEST_F(PlanBubbles, KeysTypedAtOnceAfterAnActionLandInItsPrompt) {
  program->waitFor(Query::byIdPrefix("mm.bubble."));
  program->click(Query::byId("plan.toggleView"));
  // The root's row, found again in each round: the list is remade as the map changes.
  const std::string root = program->waitFor(Query::byIdPrefix("mm.node.").withRole("list item")).id();
  const struct {
    const char* action;
    const char* typed;
    const char* kept;
  } rounds[] = {
      {"mm.addChild", "Lantern room\n", "\"Lantern room\""},
      {"mm.wrap", "Storm season\n", "\"Storm season\""},
      {"mm.edit", " ends\n", "\"A keeper's last winter ends\""},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.action);
    const Box place = program->waitUntilSettled(
        [&] {
          const std::optional<Element> row = program->application().find(Query::byId(root));
          return row ? row->box() : Box{};
        },
        "the root's row");
    input::rightClick(Point{place.x + 40, place.y + place.height / 2});
    program->click(Query::byId(round.action));
    input::type(round.typed);
    program->waitUntilGone(Query::byId("prompt.ok"));
    program->waitUntil([&] { return readFile(mapFile).value_or("").find(round.kept) != std::string::npos; },
                       std::string("the map's file holding ") + round.kept);
  }
  EXPECT_EQ(program->close(), 0);
}

// A map 100 ideas deep, the most the program makes, written as its file
// keeps it: each idea's id is its depth in eight hexadecimal digits.
std::string deepMapJson(int depth) {
  std::string json;
  char id[9];
  for (int i = 0; i < depth; ++i) {
    std::snprintf(id, sizeof id, "%08x", i);
    json += std::string("{\"id\": \"") + id + "\", \"text\": \"Idea " + std::to_string(i) +
            "\", \"links\": [], \"children\": [";
  }
  for (int i = 0; i < depth; ++i) json += "]}";
  return json + "\n";
}

// A project whose mind map is `depth` ideas deep, written before a program
// starts on it; returns the map's file.
std::string writeDeepMap(const ScratchHome& home, int depth) {
  const std::string file =
      makeLibraryWithProject(home.path(), "Deep Roots").projectFolder + "/plan/mindmap.json";
  std::ofstream(file) << deepMapJson(depth);
  return file;
}

// The Plan's map, once the program shows its scene.
void showTheMap(Program& program) {
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+2");
  program.click(Query::byId("plan.segment.map"));
}

// Each idea takes two levels of the file and a JSON reader takes 256: a map
// grown past 127 ideas was once saved and could not be read again.
TEST(PlanMindMapDepth, GroupingTheRootOfTheDeepestMapIsRefusedWithASentence) {
  ScratchHome home;
  const std::string file = writeDeepMap(home, 100);
  Program program(home);
  showTheMap(program);
  program.click(Query::byId("plan.toggleView"));
  // The rows run as wide as the deepest is indented: the root's is pressed
  // near its start, where its text shows.
  const Element row = program.waitFor(Query::byId("mm.node.00000000"));
  const Box place = program.waitUntilSettled(row, "the root's row");
  input::rightClick(Point{place.x + 40, place.y + place.height / 2});
  program.click(Query::byId("mm.wrap"));
  program.waitFor(Query::byId("prompt.ok"));
  input::type("Around\n");
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "The mind map goes 100 ideas deep at most, so this idea cannot go further down: put it beside another "
               "instead.";
      },
      "the sentence that the map grows no deeper");
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(readFile(file), deepMapJson(100));
}

// The list of a map 100 ideas deep scrolls sideways: below its rows the
// list's own colour shows, none of it black, also once the root is
// collapsed to one row; and an idea as short as "Idea 99" keeps to one
// line however deep it is indented.
TEST(PlanMindMapList, ADeepMapsListDrawsNoBlackBandAndShortIdeasKeepToOneLine) {
  ScratchHome home;
  writeDeepMap(home, 100);
  Program program(home);
  showTheMap(program);
  program.click(Query::byId("plan.toggleView"));
  const Element list = program.waitFor(Query::byId("mm.list"));
  const auto lineHeight = [&](const std::string& text) {
    return program.waitFor(Query::byName(text).withRole("label").anywhere()).box().height;
  };
  EXPECT_EQ(lineHeight("Idea 99"), lineHeight("Idea 1")) << "Idea 99 wrapped";

  // The band at the page's foot, which the list's scroll pane reaches,
  // where its sideways scroll bar lies.
  const auto blackBelow = [&](const Element& lastRow) {
    const Box rows = program.waitUntilSettled(lastRow, "the list's last row shown");
    const Box view = list.box();
    const Box plan = program.waitFor(Query::byId("plan.screen")).box();
    const int foot = plan.y + plan.height - 2;
    const Box below{view.x, std::max(rows.y + rows.height + 24, foot - 120),
                    std::min(view.width, plan.x + plan.width - view.x), 0};
    const Box band{below.x, below.y, below.width, foot - below.y};
    EXPECT_GT(band.height, 60) << "no room below the rows to look at";
    if (band.height <= 0) return std::size_t{0};
    const std::vector<std::uint32_t> shown = settledPixels(program, band, "the band at the list's foot");
    return static_cast<std::size_t>(std::count(shown.begin(), shown.end(), 0x000000u));
  };
  // Collapsed to its root, the list is one row over the page.
  program.click(Query::byId("mm.toggle.00000000"));
  program.waitUntilGone(Query::byName("Idea 1").withRole("label"));
  EXPECT_EQ(blackBelow(program.waitFor(Query::byId("mm.node.00000000"))), 0u) << "black below the collapsed map";
  EXPECT_EQ(program.close(), 0);
}

// The bubble that says it is selected, if one does.
std::optional<Element> selectedBubble(const Element& canvas) {
  for (const Element& child : canvas.children()) {
    const std::vector<std::string> states = child.states();
    if (child.id().starts_with("mm.bubble.") && std::find(states.begin(), states.end(), "selected") != states.end())
      return child;
  }
  return std::nullopt;
}

// Each arrow moves the mark the way it points on the screen, whatever the
// tree says: a root's three ideas stand below right, to the left and above
// right of it, and the arrows go round them.
TEST(PlanBubblesKeyboard, EachArrowChoosesTheIdeaDrawnThatWay) {
  ScratchHome home;
  const auto node = [](const std::string& id, const std::string& text, const std::string& children = "") {
    return "{\"id\": \"" + id + "\", \"text\": \"" + text + "\", \"links\": [], \"children\": [" + children + "]}";
  };
  std::ofstream(makeLibraryWithProject(home.path(), "Harbour Lights").projectFolder + "/plan/mindmap.json")
      << node(
             "00000000", "Harbour",
             node("0000000a", "Below right") + ", " + node("0000000b", "Left") + ", " + node("0000000c", "Above right"))
      << "\n";
  Program program(home);
  showTheMap(program);
  const Element canvas = program.waitFor(Query::byId("mm.bubbles"));
  const auto chosen = [&](const std::string& name) {
    program.waitUntil(
        [&] {
          const std::optional<Element> bubble = selectedBubble(canvas);
          return bubble && bubble->name() == name;
        },
        "the idea " + name + " chosen");
    return selectedBubble(canvas)->box();
  };
  program.click(Query::byId("mm.bubble.00000000"));
  program.waitForFocus(Query::byId("mm.bubbles"));
  Box before = chosen("Harbour");
  const struct {
    const char* key;
    const char* chosen;
    int dx, dy;  // the way the mark must move
  } steps[] = {
      {"Down", "Below right", 0, 1},
      {"Up", "Above right", 0, -1},
      {"Left", "Left", -1, 0},
      {"Right", "Harbour", 1, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.chosen);
    input::press(step.key);
    const Box now = chosen(step.chosen);
    const int dx = (now.x + now.width / 2) - (before.x + before.width / 2);
    const int dy = (now.y + now.height / 2) - (before.y + before.height / 2);
    // Mostly that way: a step aslant counts as long as it goes further along than across.
    EXPECT_GT(step.dx ? dx * step.dx : dy * step.dy, std::abs(step.dx ? dy : dx)) << "moved " << dx << ", " << dy;
    before = now;
  }
  EXPECT_EQ(program.close(), 0);
}

// Left walks the ideas of a chain far wider than the canvas, drawn to the
// left of the root: the view pans to each idea the keyboard chooses, so
// its bubble shows whole inside the canvas, and that bubble alone says it
// is selected.
TEST(PlanBubblesKeyboard, TheIdeaTheKeysChooseShowsAndSaysItIsSelected) {
  ScratchHome home;
  writeDeepMap(home, 24);
  Program program(home);
  showTheMap(program);
  const Element canvas = program.waitFor(Query::byId("mm.bubbles"));
  program.click(Query::byId("mm.bubbles"));
  program.waitForFocus(Query::byId("mm.bubbles"));
  const Box area = canvas.box();
  bool anyOutside = false;
  for (int idea = 0; idea < 24; ++idea) {
    char id[9];
    std::snprintf(id, sizeof id, "%08x", idea);
    const std::string key = std::string("mm.bubble.") + id;
    SCOPED_TRACE(key);
    const Box before = program.waitFor(Query::byId(key).anywhere()).box();
    anyOutside = anyOutside || before.x < area.x || before.y < area.y || before.x + before.width > area.x + area.width ||
                 before.y + before.height > area.y + area.height;
    input::press("Left");  // the first press chooses the root
    program.waitUntil(
        [&] {
          const std::optional<Element> chosen = canvas.find(Query::byId(key).anywhere());
          if (!chosen) return false;
          const std::vector<std::string> states = chosen->states();
          return std::find(states.begin(), states.end(), "selected") != states.end();
        },
        "the idea chosen to say it is selected");
    const Box drawn = program.waitFor(Query::byId(key).anywhere()).box();
    EXPECT_GE(drawn.x, area.x);
    EXPECT_GE(drawn.y, area.y);
    EXPECT_LE(drawn.x + drawn.width, area.x + area.width);
    EXPECT_LE(drawn.y + drawn.height, area.y + area.height);
    int selected = 0;
    for (const Element& child : canvas.children()) {
      const std::vector<std::string> states = child.states();
      selected += std::find(states.begin(), states.end(), "selected") != states.end() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
  }
  EXPECT_TRUE(anyOutside) << "every idea showed before it was chosen: the map never went past the canvas";
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
