// What the built program offers an author where the AI and the voices
// cannot serve: only offers that run here, and where something is missing
// a sentence that says what and how to get it.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// Full AI and background rendering on, no voice engine, nothing reachable
// on the network; a chapter of two scenes.
class OffersJourney : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<ScratchHome>();
    const LibraryProject library = makeLibraryWithProject(home_->path(), "Harbour Lights");
    sceneIds_ = fillDraft(library, 1, 2);
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home_->path()
        << R"(/Tavro", "aiMode": "full", "prerenderOn": true})";
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
  }
  static void TearDownTestSuite() {
    if (program_) {
      EXPECT_EQ(program_->close(), 0);
    }
    program_.reset();
    home_.reset();
  }

  // A test that failed may leave a sheet open: the next one starts on the
  // program started afresh.
  void TearDown() override {
    if (!HasFailure()) return;
    if (program_->running()) program_->kill();
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
  }

  static Program& program() { return *program_; }

  static inline std::unique_ptr<ScratchHome> home_;
  static inline std::unique_ptr<Program> program_;
  static inline std::vector<std::string> sceneIds_;
};

// Replaces what the assistant's request field holds.
void askFor(Program& program, const std::string& request) {
  const Element field = program.waitForFocus(Query::byId("ai.request"));
  input::press("ctrl+a");
  input::type(request);
  program.waitForText(field, request);
}

// Opens the scene in Write with a click on its row in Contents.
void openFromContents(Program& program, const std::string& sceneId) {
  program.click(Query::byId("tab.contents"));
  const Element title = program.waitFor(Query::byId("row.title." + sceneId));
  program.waitUntilSettled(title, "the scene's row");
  input::click(title);
  program.waitFor(Query::byId("write.screen"));
}

TEST_F(OffersJourney, TheAssistantOffersTheSceneOnlyForRequestsThatRunOverIt) {
  openFromContents(program(), sceneIds_.front());
  Element editor = program().waitFor(Query::byIdPrefix("doc-"));
  input::click(editor);
  program().waitForFocus(Query::byIdPrefix("doc-"));
  input::press("ctrl+a");
  input::type("The ferry left at dawn.");
  program().waitForText(editor, "The ferry left at dawn.");
  program().click(Query::byId("write.suggest"));

  // A change to the paragraph: over a scene it would need the project
  // tools, which do not run, so the scene is not offered.
  askFor(program(), "make it shorter");
  EXPECT_EQ(program().waitFor(Query::byId("ai.request")).name(), "Request");
  program().waitFor(Query::byId("ai.scope.paragraph"));
  program().waitUntilGone(Query::byId("ai.scope.scene"));

  // Writing on is one call that runs with every model: the scene is offered.
  askFor(program(), "continue this scene");
  Element scene = program().waitFor(Query::byId("ai.scope.scene"));
  program().click(Query::byId("ai.scope.scene"));
  program().waitUntil([&] { return scene.checked(); }, "the scene chosen");

  // Back to a change that cannot run over the scene: the paragraph again.
  program().click(Query::byId("ai.request"));
  askFor(program(), "make it shorter");
  program().waitUntilGone(Query::byId("ai.scope.scene"));
  Element paragraph = program().waitFor(Query::byId("ai.scope.paragraph"));
  program().waitUntil([&] { return paragraph.checked(); }, "the paragraph chosen again");
  input::press("Escape");
  program().waitUntilGone(Query::byId("ai.sheet"));
}

// With no voice engine here, rendering a scene's audio says what is
// missing and where to get it, and queues nothing that would never start.
TEST_F(OffersJourney, RenderingAudioWithNoVoiceEngineSaysOneIsNeededAndWhereToGetIt) {
  const std::string& scene = sceneIds_.back();
  program().click(Query::byId("tab.contents"));
  const Element title = program().waitFor(Query::byId("row.title." + scene));
  input::rightClick(program().waitUntilSettled(title, "the scene's row").centre());
  program().click(Query::byId("row.menu.renderAudio." + scene));
  const std::string said = program().waitFor(Query::byId("contents.snack.text")).name();
  EXPECT_NE(said.find("voice engine"), std::string::npos) << said;
  EXPECT_NE(said.find("Settings \u25B8 Speech \u25B8 Voice engines"), std::string::npos) << said;
  EXPECT_EQ(said.find("next"), std::string::npos) << said;
  const auto audio = program().application().find(Query::byId("row.audio." + scene).anywhere());
  if (audio) {
    EXPECT_EQ(audio->find(Query::byName("\u2022\u2022\u2022").anywhere()), std::nullopt) << "the row shows it queued";
  }
  program().click(Query::byId("tab.write"));
}

// With no engine here that reads a voice made from a recording, the
// Recording tab says so where it would offer to use the recording, and the
// engines offered to read a voice are only those that run. It turns the
// voice features on and ends deep in Settings, so it has a program of its
// own.
class RecordingOffersJourney : public OffersJourney {};

TEST_F(RecordingOffersJourney, ARecordingIsNotOfferedAsAVoiceWhenNothingHereCanReadIt) {
  const std::string clip = home_->path() + "/Harbour quiet.wav";
  {
    // Three seconds of 16-bit mono silence at 24 kHz.
    const auto le = [](std::uint32_t value, int bytes) {
      std::string out;
      for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
      return out;
    };
    const std::uint32_t data = 3 * 24000 * 2;
    std::ofstream(clip, std::ios::binary)
        << "RIFF" << le(36 + data, 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(1, 2) << le(24000, 4) << le(48000, 4)
        << le(2, 2) << le(16, 2) << "data" << le(data, 4) << std::string(data, '\0');
  }
  input::press("alt+1");
  program().clickInView(Query::byId("manage.settings"), "manage.screen");
  Element voice = program().waitFor(Query::byId("settings.voice"));
  program().click(Query::byId("settings.voice"));
  program().waitUntil([&] { return voice.checked(); }, "the voice features on");
  program().clickInView(Query::byId("settings.speech"), "settings.screen");
  program().clickInView(Query::byId("speech.tavroVoice"), "speech.screen");
  program().click(Query::byId("voice.tabs.recording"));
  // The screen is made again as the voices it lists arrive: clicked once it
  // has come to rest, so that the press and the release meet one button.
  input::click(
      program().waitUntilSettled(Query::byId("voice.recording.pick"), "the Recording tab's Choose a file").centre());
  program().waitFor(Query::byRole("file chooser"));
  input::type(clip + "\n");
  program().waitUntilGone(Query::byRole("file chooser"));
  program().waitFor(Query::byId("voice.recording.play"));
  const Element next = program().waitFor(Query::byId("voice.recording.next").anywhere());
  EXPECT_NE(next.name().find("Nothing on this device can read this voice yet."), std::string::npos) << next.name();
  EXPECT_FALSE(program().application().find(Query::byId("voice.recording.use").anywhere())) << "use offered";
  EXPECT_FALSE(program().application().find(Query::byId("voice.recording.confirm").anywhere())) << "confirm offered";
}

}  // namespace

namespace {

// A sentence typed into the open scene, and the assistant's sheet opened over it.
void typeASentenceAndAsk(Program& program) {
  const Element editor = focusedEditor(program);
  input::type("The ferry left at dawn.");
  program.waitForText(editor, "The ferry left at dawn.");
  program.click(Query::byId("write.suggest"));
}

// A request whose writing rules alone cost more than the lowest cap: the
// sheet says so in the relay's credits, as the cap's slider does, and
// offers no Send that would send nothing.
TEST(CostCapJourney, ARequestOverTheCapIsRefusedInCreditsWithSendOff) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::string rule;
  while (rule.size() < 300000) rule += "keep every sentence plain ";
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path()
      << R"(/Tavro", "aiMode": "full", "aiHumanising": true, "aiCapUsd": 0.05, "writingRules": "{\"common\": [\")"
      << rule << R"(\"]}"})";
  Program program(home);
  program.activate();
  typeASentenceAndAsk(program);
  program.waitForFocus(Query::byId("ai.request"));
  input::type("make it shorter");
  const Element banner = program.waitFor(Query::byId("ai.error"));
  std::string said;
  program.waitUntil(
      [&] {
        const auto label = banner.find(Query::byRole("label"));
        said = label ? label->name() : "";
        return said.find("cost cap") != std::string::npos;
      },
      "the sheet saying the request passes the cost cap");
  EXPECT_NE(said.find("your cost cap of 5 credits."), std::string::npos) << said;
  EXPECT_EQ(said.find("US$"), std::string::npos) << said;
  const Element send = program.waitFor(Query::byId("ai.send"));
  program.waitUntil([&] { return !send.sensitive(); }, "Send off while the request is over the cap");
  input::press("Escape");
  program.waitUntilGone(Query::byId("ai.sheet"));
  EXPECT_EQ(program.close(), 0);
}

// In AI editing mode a request for new prose is not sent: the sheet says it
// needs Full AI, drawn where the author reads it (its sentence and its
// button laid out on screen inside the banner), and its Settings button
// leads there.
TEST(NeedsFullAiJourney, AWritingRequestInEditingModeOffersTheSwitchOnScreen) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "aiMode": "editing"})";
  Program program(home);
  program.activate();
  typeASentenceAndAsk(program);
  askFor(program, "make this more vivid");
  const Element send = program.waitFor(Query::byId("ai.send"));
  program.waitUntil([&] { return !send.sensitive(); }, "Send off for a request that needs Full AI");

  const Element banner = program.waitFor(Query::byId("ai.needsFullAi"));
  const Element sentence = program.waitFor(Query::byName("That needs Full AI. Switch in Manage?"));
  const Element settings = program.waitFor(Query::byId("ai.switchMode"));
  const Box around = program.waitUntilSettled(banner, "the needs-Full-AI banner");
  for (const Element& part : {sentence, settings}) {
    const Box box = part.box();
    SCOPED_TRACE(part.name());
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.height, 0);
    EXPECT_GE(box.x, around.x);
    EXPECT_GE(box.y, around.y);
    EXPECT_LE(box.x + box.width, around.x + around.width);
    EXPECT_LE(box.y + box.height, around.y + around.height);
  }
  input::click(settings);
  program.waitFor(Query::byId("settings.screen"));
  program.waitUntilGone(Query::byId("ai.sheet"));
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
