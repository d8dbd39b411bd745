// A long press on Write's Read aloud, or on the keyboard row's microphone,
// opens the speech settings above Write: the author comes back from them by
// the back arrow, Escape or Alt+Left to Write as it was, the text whole, the
// caret where it stood and the keys still typing there.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

struct WayBack {
  const char* held;  // the control held down
  const char* name;
  std::function<void(Program&)> leave;
};

// The program on a novel's first scene with voice on, as an author who
// turned it on in Settings has it, and a line typed into the scene.
class SpeechAboveWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
    std::ofstream(project.supportFolder + "/preferences.json")
        << R"({"onboardingDone": true, "voiceOn": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
    shown = std::make_unique<Program>(home);
    shown->activate();
    editor = focusedEditor(*shown);
    input::type("Rain on the glass");
    shown->waitForText(editor, "Rain on the glass");
  }

  ScratchHome home;
  std::unique_ptr<Program> shown;
  Element editor;
};

TEST_F(SpeechAboveWrite, EachWayBackFromTheLongPressedSpeechPageReturnsToWriteAsItWas) {
  Program& program = *shown;

  const WayBack ways[] = {
      {"write.readAloud", "the back arrow",
       [](Program& shown) { shown.click(Query::byName("Back").withRole("push button")); }},
      {"write.readAloud", "Escape", [](Program&) { input::press("Escape"); }},
      {"kb.mic", "Alt+Left", [](Program&) { input::press("alt+Left"); }},
  };
  std::string expected = "Rain on the glass";
  int caret = 4;
  for (const WayBack& way : ways) {
    SCOPED_TRACE(std::string(way.held) + ", then " + way.name);
    input::clickAtCharacter(editor, caret);
    program.waitUntil([&] { return editor.caret() == caret; }, "the caret where the click put it");
    const Box held = program.waitUntilSettled(program.waitFor(Query::byId(way.held)), way.held);
    input::pressAndHold(held.centre());
    program.waitFor(Query::byId("speech.screen"));
    input::releaseHeldButton();
    program.waitUntilGone(Query::byId("tab.write"));
    way.leave(program);
    program.waitUntilGone(Query::byId("speech.screen"));
    // The rail, the scene as it was and the caret in it, typing there.
    program.waitFor(Query::byId("tab.write"));
    program.waitForFocus(Query::byIdPrefix("doc-"));
    ASSERT_EQ(program.focus(), editor) << "the same view of the scene";
    EXPECT_EQ(editor.text(), expected);
    EXPECT_EQ(editor.caret(), caret);
    EXPECT_FALSE(program.application().find(Query::byId("voice.controls")));
    input::type("#");
    expected.insert(static_cast<std::size_t>(caret), "#");
    program.waitForText(editor, expected);
    caret += 4;
  }
  EXPECT_EQ(program.close(), 0);
}

// Back in Write, the very next tap on the long-pressed control acts, as a
// tap always does: the microphone's shows the dictation engines to choose
// from, Read aloud's reads.
struct TappedAfterTheHold {
  const char* control;
  const char* tapShows;
};

TEST_F(SpeechAboveWrite, TheFirstTapAfterTheLongPressActs) {
  for (const TappedAfterTheHold& held : {TappedAfterTheHold{"kb.mic", "speech.engines.screen"},
                                         TappedAfterTheHold{"write.readAloud", "readAloud.bar"}}) {
    SCOPED_TRACE(held.control);
    const Box box = shown->waitUntilSettled(shown->waitFor(Query::byId(held.control)), held.control);
    input::pressAndHold(box.centre());
    shown->waitFor(Query::byId("speech.screen"));
    input::releaseHeldButton();
    input::press("Escape");
    shown->waitUntilGone(Query::byId("speech.screen"));
    const Box back = shown->waitUntilSettled(Query::byId(held.control), std::string(held.control) + " back in Write");
    input::click(back.centre());
    shown->waitFor(Query::byId(held.tapShows));
    input::press("Escape");
    shown->waitUntilGone(Query::byId("speech.engines.screen"));
  }
  EXPECT_EQ(shown->close(), 0);
}

}  // namespace
