// A long press on Write's Read aloud, or on the keyboard row's microphone,
// opens the speech settings above Write: the author comes back from them by
// the back arrow, Escape or Alt+Left to Write as it was, the text whole, the
// caret where it stood and the keys still typing there.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace tavro::desktop;

struct WayBack {
  const char* held;  // the control held down
  const char* name;
  std::function<void(Program&)> leave;
};

TEST(SpeechAboveWrite, EachWayBackFromTheLongPressedSpeechPageReturnsToWriteAsItWas) {
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  // Voice on, as an author who turned it on in Settings has it.
  std::ofstream(project.supportFolder + "/preferences.json")
      << R"({"onboardingDone": true, "voiceOn": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
  Program program(home);
  program.activate();
  Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Rain on the glass");
  program.waitForText(editor, "Rain on the glass");

  const WayBack ways[] = {
      {"write.readAloud", "the back arrow",
       [](Program& shown) {
         shown.click(Query::byName("Back").withRole("push button"));
       }},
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

}  // namespace
