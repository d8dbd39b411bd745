// The mind map's bubbles, drawn on one canvas, reach an assistive tool as
// the canvas's children, each keyed by its idea and named by its text; the
// list's buttons are named for their ideas.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// A program on a project whose mind map was just started from the Plan tab
// with one sentence, its root.
class PlanBubbles : public ::testing::Test {
 protected:
  void SetUp() override {
    makeLibraryWithProject(home.path(), "Harbour Lights");
    program = std::make_unique<Program>(home);
    program->activate();
    input::press("alt+2");
    input::click(program->waitFor(Query::byId("plan.empty.map")));
    program->waitFor(Query::byId("prompt.ok"));
    input::press("ctrl+a");
    input::type(std::string(kRoot) + "\n");
  }

  static constexpr const char* kRoot = "A keeper's last winter";
  ScratchHome home;
  std::unique_ptr<Program> program;
};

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
  input::click(program->waitFor(Query::byId("plan.toggleView")));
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

}  // namespace
