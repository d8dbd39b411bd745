// The reading speed of the read-aloud bar, with a real mouse and keyboard:
// it opens in the bar under its button, above the text, with the keyboard
// on its slider; the arrow keys set the speed the bar shows; Escape, the
// button or another tab closes it, and the keyboard goes back to the text.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

// A long scene, read aloud with voice on (as an author who turned it on in
// Settings has it), with the keyboard in its text.
class ReadingSpeedJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    resumeAt(project, fillDraft(project, 1, 1, "novel", 400).front());
    std::ofstream(project.supportFolder + "/preferences.json")
        << R"({"onboardingDone": true, "voiceOn": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
    program = std::make_unique<Program>(home);
    program->activate();
    editor = focusedEditor(*program);
    program->click(Query::byId("write.readAloud"));
    speed = program->waitFor(Query::byId("readAloud.speed"));
  }

  // The speed button clicked opens the slider with the keyboard on it.
  Element openTheSpeed() {
    input::click(program->waitUntilSettled(speed, "the speed button").centre());
    return program->waitForFocus(Query::byId("readAloud.speed.slider"));
  }

  void waitForTheKeyboardInTheText(const std::string& after) {
    program->waitUntilGone(Query::byId("readAloud.speed.slider"));
    program->waitUntil([&] { return program->focus() == editor; }, "the keyboard back in the text after " + after);
  }

  ScratchHome home;
  std::unique_ptr<Program> program;
  Element editor;
  Element speed;
};

TEST_F(ReadingSpeedJourney, TheSpeedOpensInTheBarItsArrowKeysSetItAndEachWayOutGivesTheTextTheKeyboard) {
  EXPECT_EQ(speed.name(), "1.0×");
  const Element slider = openTheSpeed();
  EXPECT_EQ(slider.name(), "Reading speed");
  const Box button = speed.box();
  const Box under = program->waitUntilSettled(slider, "the slider");
  EXPECT_GT(under.y, button.y) << "the slider opens under its button";
  // In the bar, which grows to hold it: it covers none of the text.
  const Box bar = program->waitUntilSettled(Query::byId("readAloud.bar"), "the bar with the speed open");
  EXPECT_GE(under.y, bar.y);
  EXPECT_LE(under.y + under.height, bar.y + bar.height) << "the slider lies outside the bar";
  EXPECT_GE(editor.box().y, bar.y + bar.height) << "the text lies under the open slider";

  input::press("Right");
  input::press("Right");
  program->waitUntil([&] { return speed.name() == "1.2×"; }, "the button showing 1.2×");
  EXPECT_EQ(program->waitFor(Query::byId("readAloud.speed.value")).name(), "Reading speed: 1.2×");
  input::press("Escape");
  waitForTheKeyboardInTheText("Escape");

  openTheSpeed();
  input::click(speed.box().centre());
  waitForTheKeyboardInTheText("a click on the speed button");

  openTheSpeed();
  input::press("alt+3");
  program->waitFor(Query::byId("contents.list"));
  input::click(program->waitFor(Query::byId("tab.write")));
  program->waitForFocus(Query::byIdPrefix("doc-"));
  EXPECT_FALSE(program->application().find(Query::byId("readAloud.speed.slider"))) << "the speed stayed open";
  EXPECT_EQ(program->close(), 0);
}

}  // namespace
