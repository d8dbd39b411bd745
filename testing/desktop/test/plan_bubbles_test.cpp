// The mind map's bubbles, drawn on one canvas, reach an assistive tool as
// the canvas's children, each keyed by its idea and named by its text.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

TEST(PlanBubbles, EachBubbleIsAnAccessibleChildOfTheCanvas) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  input::press("alt+2");
  input::click(program.waitFor(Query::byId("plan.empty.map")));
  program.waitFor(Query::byId("prompt.ok"));
  input::press("ctrl+a");
  input::type("A keeper's last winter\n");
  const Element canvas = program.waitFor(Query::byId("mm.bubbles"));

  auto bubbles = [&] {
    std::vector<std::string> named;
    for (const Element& child : canvas.children()) {
      // Shown as the canvas is, as a screen reader asks before it reads.
      if (child.id().starts_with("mm.bubble.") && child.showing()) named.push_back(child.name());
    }
    return named;
  };
  program.waitUntil([&] { return bubbles() == std::vector<std::string>{"A keeper's last winter"}; },
                    "the root's bubble showing among the canvas's children");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
