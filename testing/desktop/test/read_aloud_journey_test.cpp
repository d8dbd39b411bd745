// Reading aloud in the built program, heard through the system voice at a
// private sound server's null sink: the sentence being read stays in
// sight as the reading moves down a text longer than the window, until the
// author scrolls away.
#include <gtest/gtest.h>

#include "project_switch_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include "pulse_server.h"
#include "sink_recording.h"

#include <tavro_testing/required_tool.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// Short paragraphs of one sentence each, many more than the window holds:
// each is quick to say, so the reading soon passes the window's foot.
constexpr int kReadParagraphs = 70;

std::string waveLine(int number) { return "Wave " + std::to_string(number) + "."; }

bool whollyIn(const Box& inner, const Box& outer) {
  return inner.height > 0 && inner.y >= outer.y && inner.y + inner.height <= outer.y + outer.height;
}

std::string placeOf(const Box& box) {
  return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
         std::to_string(box.height);
}

// The sentence the bar says is being read, counted from the first one read
// ("4 of 30" is 3); -1 while it says none.
int sentenceRead(Program& program) {
  const auto progress = program.application().find(Query::byId("readAloud.progress"));
  if (!progress) return -1;
  const std::string shown = progress->name();
  const std::size_t of = shown.find(" of ");
  if (of == std::string::npos || of == 0 || shown.find_first_not_of("0123456789") != of) return -1;
  return std::stoi(shown.substr(0, of)) - 1;
}

// A voice-on library whose program is heard at a private sound server's
// null sink: startHeard() starts the program with the keyboard in the text
// (or ends the test when there is no sound server to hear it by), with
// the preferences `more` (each "\"key\": value, ") beside voice on.
class ReadAloudJourney : public ::testing::Test {
 protected:
  void startHeard(const std::string& more = "") {
    const std::string problem = sound.start();
    TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
    // Voice on, as an author who turned it on in Settings has it.
    std::ofstream(project.supportFolder + "/preferences.json")
        << R"({"onboardingDone": true, "voiceOn": true, )" << more << R"("projectsRoot": ")" << home.path()
        << R"(/Tavro"})";
    const std::string recorder = sink.start(home.path() + "/sink.f32");
    TAVRO_REQUIRE_TOOL(recorder.empty(), recorder);
    StartOptions options(home.path());
    options.environment = sound.clientEnvironment();
    program = std::make_unique<Program>(options);
    program->activate();
    editor = program->waitFor(Query::byIdPrefix("doc-"));
    input::click(editor);
    program->waitForFocus(Query::byIdPrefix("doc-"));
  }

  tavro::audio::PulseServer sound;
  ScratchHome home;
  LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  tavro::audio::SinkRecording sink;
  std::unique_ptr<Program> program;
  Element editor;
};

TEST_F(ReadAloudJourney, TheSentenceBeingReadStaysInSightUntilTheAuthorScrollsAway) {
  // At the fastest speed an author may choose, the reading passes the
  // window's foot in a third of the time.
  startHeard(R"("playbackSpeed": 3, )");
  if (IsSkipped() || HasFatalFailure()) return;
  Program& program = *this->program;
  std::string text;
  std::vector<int> starts;
  for (int n = 1; n <= kReadParagraphs; ++n) {
    if (!text.empty()) text += "\n";
    starts.push_back(static_cast<int>(text.size()));
    text += waveLine(n);
  }
  input::type(text);
  program.waitForText(editor, text);

  // Back to the top; the caret goes into the last paragraph wholly in sight.
  input::press("ctrl+Home");
  const Element view = program.waitFor(Query::byId("write.editor"));
  program.waitUntil([&] { return whollyIn(editor.characterBox(0), view.box()); }, "the text's start in sight");
  program.waitUntilSettled([&] { return editor.characterBox(0); }, "the text at rest at its start");
  int last = 0;
  while (last + 1 < kReadParagraphs && whollyIn(editor.characterBox(starts[last + 1] + 5), view.box())) ++last;
  ASSERT_LT(last + 8, kReadParagraphs) << "the text must reach far below the window";
  input::clickAtCharacter(editor, starts[last] + 2);
  program.waitUntil([&] { return editor.caret() == starts[last] + 2; }, "the caret in the window's last paragraph");

  // Reading from there: each sentence read is in sight, well past the
  // window's foot.
  program.click(Query::byId("write.readAloud"));
  const auto shownWhere = [&](int read) {
    return "the sentence read (" + std::to_string(read) + " after the first, at " +
           placeOf(editor.characterBox(starts[last + read])) + ") in sight (" + placeOf(view.box()) + ")";
  };
  int read = -1;
  for (const int past : {2, 4}) {
    program.waitUntil(
        [&] {
          read = sentenceRead(program);
          return read >= past && whollyIn(editor.characterBox(starts[last + read]), view.box());
        },
        "the reading " + std::to_string(past) + " sentences on, kept in sight");
    // The mark the author sees is on it.
    EXPECT_NE(editor.attribute(starts[last + read] + 1, "bg-color"), "") << shownWhere(read);
  }
  EXPECT_FALSE(whollyIn(editor.characterBox(0), view.box())) << "the view followed the reading down";
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) > 0; }, "the system voice heard at the sink");

  // The author scrolls back up: the view stays where they put it while the
  // reading goes on below.
  for (int turn = 0; turn < 40 && !whollyIn(editor.characterBox(0), view.box()); ++turn) {
    input::click(view.box().centre(), 4);
  }
  const Box top = program.waitUntilSettled([&] { return editor.characterBox(0); }, "the view at rest at the top");
  ASSERT_TRUE(whollyIn(top, view.box())) << "the wheel brought the text's start back into sight";
  const int from = sentenceRead(program);
  program.waitUntil([&] { return sentenceRead(program) >= from + 3; }, "the reading three sentences on");
  read = sentenceRead(program);
  EXPECT_FALSE(whollyIn(editor.characterBox(starts[last + read]), view.box())) << shownWhere(read);
  const Box still = editor.characterBox(0);
  EXPECT_EQ(still.y, top.y) << "the view moved after the author scrolled";

  program.click(Query::byId("readAloud.stop"));
  program.waitUntilGone(Query::byId("readAloud.bar"));
  // The click left the keyboard in the text, at the caret.
  input::type("Calm. ");
  program.waitUntil([&] { return editor.text().find("Calm. ") != std::string::npos; },
                    "the words typed after Stop reading in the text");
  EXPECT_EQ(program.close(), 0);
}

// A scene whose middle paragraph holds one word of 39,000 letters, as a
// name or an address may be, is read on into that paragraph, where the
// reading stopped at once with "something unexpected went wrong".
TEST_F(ReadAloudJourney, AWordOf39000LettersIsReadOn) {
  const std::string scene = fillDraft(project, 1, 1).front();
  std::ofstream(project.projectFolder + "/text/" + scene + ".md")
      << "Ann came in. <!-- p:000001 -->\n\nShe said " << std::string(39'000, 'w')
      << " and left. <!-- p:000002 -->\n\nAll was quiet. <!-- p:000003 -->\n";
  resumeAt(project, scene);
  startHeard();
  if (IsSkipped() || HasFatalFailure()) return;
  Program& program = *this->program;
  input::press("ctrl+Home");
  program.waitUntil([&] { return editor.caret() == 0; }, "the caret at the scene's start");
  program.click(Query::byId("write.readAloud"));
  const auto stopped = [&] {
    const auto said = program.application().find(Query::byId("messenger.snackBar.text"));
    return said && said->name().starts_with("Reading aloud stopped");
  };
  program.waitUntil([&] { return stopped() || sentenceRead(program) >= 1; }, "the reading at the long word");
  ASSERT_FALSE(stopped()) << program.waitFor(Query::byId("messenger.snackBar.text")).name();
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) > 0; }, "the system voice heard");
  program.click(Query::byId("readAloud.stop"));
  program.waitUntilGone(Query::byId("readAloud.bar"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace

namespace {

// A fresh install has voice off: no Read aloud in the header. The switch
// that turns it on says beside it that it also brings reading aloud.
TEST_F(ReadAloudJourney, TheSwitchThatHidesReadAloudSaysSoAndTurnsItOn) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  program.waitFor(Query::byId("write.overflow"));
  EXPECT_FALSE(program.application().find(Query::byId("write.readAloud")));

  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  Element voice = program.waitFor(Query::byId("settings.voice"));
  EXPECT_FALSE(voice.checked());
  const std::string beside = program.waitFor(Query::byId("settings.voice.subtitle")).name();
  EXPECT_NE(beside.find("read aloud"), std::string::npos) << beside;
  EXPECT_NE(beside.find("Off hides every microphone and Read aloud"), std::string::npos) << beside;
  program.click(Query::byId("settings.voice"));
  program.waitUntil([&] { return voice.checked(); }, "the voice switch on");
  input::press("Escape");
  program.waitUntilGone(Query::byId("settings.screen"));
  input::press("alt+4");
  program.waitFor(Query::byId("write.readAloud"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace

namespace {

// "Hear it" in the pronunciation dialog speaks the spelling typed there,
// heard at the sound server's sink, and saves nothing.
TEST_F(ReadAloudJourney, HearItInPronounceAsSpeaksTheSpellingTyped) {
  startHeard();
  if (IsSkipped() || HasFatalFailure()) return;
  Program& program = *this->program;
  input::type("Julio went home.");
  program.waitForText(editor, "Julio went home.");
  const Box from = editor.characterBox(0);
  const Box to = editor.characterBox(5);
  input::drag({from.x + 1, from.y + from.height / 2}, {to.x + 1, to.y + to.height / 2});
  program.waitUntil([&] { return editor.selection() == Range{0, 5}; }, "Julio selected");
  const Box word = editor.characterBox(2);
  input::rightClick(word.centre());
  program.click(Query::byId("write.ctx.pronounceAs"));
  const Element field = program.waitFor(Query::byId("pronounceAs.field"));
  program.waitForFocus(Query::byId("pronounceAs.field"));
  input::press("ctrl+a");
  input::type("Hoolio");
  program.waitForText(field, "Hoolio");
  EXPECT_EQ(tavro::audio::heardSamples(sink.soFar()), 0u) << "nothing spoken before Hear it";
  program.click(Query::byId("pronounceAs.hear"));
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) > 0; }, "Hear it heard at the sink");
  program.click(Query::byId("pronounceAs.cancel"));
  program.waitUntilGone(Query::byId("pronounceAs.dialog"));
  EXPECT_FALSE(std::filesystem::exists(project.projectFolder + "/meta/pronunciations.json"))
      << "hearing a spelling keeps nothing";
  EXPECT_EQ(program.close(), 0);
}

}  // namespace

namespace {

// Reading aloud reads the open project: Manage ▸ Switch stops it, and the
// project opened shows no player over its own scene.
TEST_F(ReadAloudJourney, SwitchingProjectsStopsTheReading) {
  const TitledProject salt{"Salt Roads", makeLibraryWithProject(home.path(), "Salt Roads")};
  startHeard();
  if (IsSkipped() || HasFatalFailure()) return;
  Program& program = *this->program;
  const TitledProject other = openedFirst(program, TitledProject{"Harbour Lights", project}, salt).other;
  // Far more than the waits below last, were the reading let go on.
  std::string text;
  for (int n = 1; n <= kReadParagraphs; ++n) text += (text.empty() ? "" : "\n") + waveLine(n);
  input::type(text);
  program.waitForText(editor, text);
  input::press("ctrl+Home");
  program.click(Query::byId("write.readAloud"));
  program.waitUntil([&] { return sentenceRead(program) >= 1; }, "the reading under way");
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) > 0; }, "the system voice heard");

  switchToProject(program, other);
  program.waitUntilGone(Query::byId("readAloud.bar"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
