// The Settings page as an author scrolls it with the mouse wheel.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;

double valueOf(const Element& slider) {
  const std::optional<Value> value = slider.value();
  if (!value) throw DesktopError("the slider " + slider.id() + " tells no value");
  return value->current;
}

// The vertical scroll bar of the page's scroll pane.
Element pageScrollBar(const Element& page) {
  const std::optional<Element> pane = page.find(Query::byRole("scroll pane"));
  if (pane) {
    for (const Element& child : pane->children()) {
      if (child.role() == "scroll bar" && child.box().height > child.box().width) return child;
    }
  }
  throw DesktopError("the page " + page.id() + " has no scroll bar");
}

// The pointer rests in the middle of the page, where the full-width sliders
// pass under it as the wheel scrolls the page down and back up: the page
// moves each turn and neither slider moves. Once the author takes a slider
// (a click), the wheel moves it.
TEST(SettingsJourney, TheWheelScrollsThePagePastTheSlidersAndMovesOnlyOneTaken) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path()
      << R"(/Tavro", "aiMode": "editing", "aiWarnUsd": 0.25, "fontScale": 1.0})";
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  const Element page = program.waitFor(Query::byId("settings.screen"));
  const Element warn = program.waitFor(Query::byId("settings.ai.warn").anywhere());
  const Element text = program.waitFor(Query::byId("settings.fontScale").anywhere());
  const Element bar = pageScrollBar(page);
  const double warnBefore = valueOf(warn);
  const double textBefore = valueOf(text);

  const Point over = program.waitUntilSettled(page, "the Settings page").centre();
  input::moveTo(over);
  // A slider passes the pointer when a turn takes it from one side of the
  // pointer to the other, or leaves it under the pointer.
  constexpr int kOutOfView = 2;
  const auto side = [&](const Element& slider) {
    const Box at = slider.box();
    if (!slider.showing() || at.height <= 0) return kOutOfView;
    return at.y + at.height <= over.y ? -1 : at.y > over.y ? 1 : 0;
  };
  const auto passed = [&](int before, int after) {
    return before == 0 || after == 0 || (before != kOutOfView && after != kOutOfView && before != after);
  };
  bool warnPassed = false;
  bool textPassed = false;
  for (const int button : {5, 4}) {
    for (int turn = 0; turn < 60; ++turn) {
      const Value before = *bar.value();
      if (button == 5 ? before.current >= before.maximum - 0.5 : before.current <= before.minimum + 0.5) break;
      const int warnSide = side(warn);
      const int textSide = side(text);
      input::click(over, button);
      program.waitUntil(
          [&] {
            return bar.value()->current != before.current || valueOf(warn) != warnBefore ||
                   valueOf(text) != textBefore;
          },
          "the page or a slider to move under the wheel");
      ASSERT_EQ(valueOf(warn), warnBefore) << "the wheel moved Warn above";
      ASSERT_EQ(valueOf(text), textBefore) << "the wheel moved Text size";
      warnPassed = warnPassed || passed(warnSide, side(warn));
      textPassed = textPassed || passed(textSide, side(text));
    }
  }
  EXPECT_TRUE(warnPassed) << "Warn above never passed under the pointer";
  EXPECT_TRUE(textPassed) << "Text size never passed under the pointer";

  // Taken with a click, the slider moves with the wheel.
  program.clickInView(Query::byId("settings.fontScale"), "settings.screen");
  program.waitForFocus(Query::byId("settings.fontScale"));
  const double taken = valueOf(text);
  input::click(program.waitUntilSettled(text, "the Text size slider").centre(), 5);
  program.waitUntil([&] { return valueOf(text) != taken; }, "the wheel to move the Text size slider taken");
  EXPECT_EQ(program.close(), 0);
}

// The licences open in a window of their own with the keyboard on the
// first notice and none of their text selected.
TEST(SettingsJourney, TheLicencesOpenWithNothingSelected) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  program.clickInView(Query::byId("settings.licences"), "settings.screen");
  const Element page = program.waitFor(Query::byId("licences.page"));
  const Element first = program.waitForFocus(Query::byRole("label"));
  EXPECT_EQ(first.selection(), (Range{first.selection().start, first.selection().start}));
  int labels = 0;
  for (const Element& label : page.findAll(Query::byRole("label").anywhere())) {
    const Range selected = label.selection();
    EXPECT_EQ(selected.start, selected.end) << "\"" << label.name().substr(0, 40) << "\" is selected";
    ++labels;
  }
  EXPECT_GT(labels, 2);
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
