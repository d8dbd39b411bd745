// The voice screens as an author meets them in the built program, whose
// library folder holds no talker library: no talker pack is offered or
// shown as in use, each says why, and the read-aloud bar suggests nothing
// it could not play.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace tavro::desktop;

const char* const kTalkerRows[] = {"qwen-design", "qwen", "qwen-light", "qwen-design-q4", "qwen-q4", "qwen-light-q4"};

// The rows this build cannot run, with the model each names first.
const std::pair<const char*, const char*> kRowsThatCannotRun[] = {
    {"voxcpm", "VoxCPM2"},
    {"qwen-design", "Qwen3-TTS VoiceDesign 1.7B"},
    {"qwen", "Qwen3-TTS 1.7B"},
    {"qwen-light", "Qwen3-TTS 0.6B"},
    {"qwen-design-q4", "Qwen3-TTS VoiceDesign 1.7B, 4-bit"},
    {"qwen-q4", "Qwen3-TTS 1.7B, 4-bit"},
    {"qwen-light-q4", "Qwen3-TTS 0.6B, 4-bit"},
    {"ming", "Ming-3.0"},
};

class VoiceRoads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program this build made, beside its library folder, without the
    // talker's library: what every author of this build has.
    const std::filesystem::path lib = std::filesystem::path(runnerPath()).parent_path() / "lib";
    ASSERT_TRUE(std::filesystem::is_directory(lib));
    ASSERT_FALSE(std::filesystem::exists(lib / "libqwen.so"));
    home_ = std::make_unique<ScratchHome>();
    makeLibraryWithProject(home_->path(), "Harbour Lights");
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
    program_->waitFor(Query::byIdPrefix("doc-"));
  }
  static void TearDownTestSuite() {
    if (program_) {
      EXPECT_EQ(program_->close(), 0);
    }
    program_.reset();
    home_.reset();
  }

  static Program& program() { return *program_; }

  static std::unique_ptr<ScratchHome> home_;
  static std::unique_ptr<Program> program_;
};

std::unique_ptr<ScratchHome> VoiceRoads::home_;
std::unique_ptr<Program> VoiceRoads::program_;

TEST_F(VoiceRoads, WithoutTheTalkerLibraryNoTalkerPackIsOfferedAndEachSaysWhy) {
  input::press("alt+1");
  program().clickInView(Query::byId("manage.settings"), "manage.screen");
  program().click(Query::byId("settings.speech"));
  program().click(Query::byId("speech.engines"));
  Element screen = program().waitFor(Query::byId("speech.engines.screen"));
  // The system voice's row is there once the rows are drawn.
  program().waitFor(Query::byId("engine.system.subtitle").anywhere());
  for (const char* id : kTalkerRows) {
    SCOPED_TRACE(id);
    const std::string key = std::string("engine.") + id;
    Element subtitle = program().waitFor(Query::byId(key + ".subtitle").anywhere());
    EXPECT_NE(subtitle.name().find("libqwen.so"), std::string::npos) << subtitle.name();
    EXPECT_EQ(subtitle.name().find("in use"), std::string::npos) << subtitle.name();
    EXPECT_FALSE(screen.find(Query::byId(std::string("speech.engine.") + id + ".download").anywhere()));
  }
  // Every row that cannot run here says why after its model's name, in a
  // few words of its own: the screen is read row by row.
  for (const auto& [id, model] : kRowsThatCannotRun) {
    SCOPED_TRACE(id);
    const std::string shown =
        program().waitFor(Query::byId(std::string("engine.") + id + ".subtitle").anywhere()).name();
    const std::string lead = std::string(model) + " \u00B7 ";
    ASSERT_TRUE(shown.starts_with(lead)) << shown;
    const std::string reason = shown.substr(lead.size());
    EXPECT_FALSE(reason.empty()) << shown;
    EXPECT_LE(reason.size(), 50u) << "a long sentence on every row: " << shown;
  }
  // The reading engine named in use is the one heard.
  EXPECT_NE(program().waitFor(Query::byId("engine.system.subtitle").anywhere()).name().find("in use"),
            std::string::npos);
  // Back to the shell, page by page.
  for (const char* page : {"speech.engines.screen", "speech.screen", "settings.screen"}) {
    input::press("Escape");
    program().waitUntilGone(Query::byId(page));
  }
}

TEST_F(VoiceRoads, TheReadAloudBarOffersNoVoiceItCannotPlay) {
  // Reading aloud is offered once voice is on, at the top of Settings.
  input::press("alt+1");
  program().clickInView(Query::byId("manage.settings"), "manage.screen");
  Element voice = program().waitFor(Query::byId("settings.voice"));
  program().click(Query::byId("settings.voice"));
  program().waitUntil([&] { return voice.checked(); }, "voice turned on");
  input::press("Escape");
  program().waitUntilGone(Query::byId("settings.screen"));
  input::press("alt+4");
  program().waitFor(Query::byId("write.readAloud"));
  // The bar's line of better voices is drawn with the write screen, shown
  // or not while reading: it holds no offer of voices this build cannot play.
  Element line = program().waitFor(Query::byId("readAloud.better").anywhere());
  EXPECT_FALSE(line.find(Query::byId("readAloud.better.get").anywhere()));
  EXPECT_FALSE(line.find(Query::byId("readAloud.better.offer").anywhere()));
}

// A project's list of saved voices holding one entry that cannot be read,
// beside the voices its characters speak in: Plan names each character's
// voice all the same, and the list is left as it was.
TEST(SavedVoicesJourney, AnEntryThatCannotBeReadHidesNoOtherVoice) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  addCharacter(library, "c0nell00", "Nell", "A ferryman's daughter who sings.", "nellvoice0");
  addCharacter(library, "c0dawn00", "Dawn", "A boatwoman who rows at first light.", "dawnvoice0");
  const std::string index = library.projectFolder + "/voices/voices.json";
  const std::string voices = R"({"voices": [
    {"id": "nellvoice0", "name": "Nell's voice", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"},
    {"id": "corvin0000", "name": "Corvin's voice", "transcript": "t", "createdAt": "yesterday"},
    {"id": "dawnvoice0", "name": "Dawn's voice", "transcript": "t", "createdAt": "2026-01-02T03:04:05.000Z"}]})";
  std::filesystem::create_directories(library.projectFolder + "/voices");
  std::ofstream(index) << voices;
  Program program(StartOptions(home.path()));
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+2");
  program.waitFor(Query::byName("Voice: Nell's voice"));
  program.waitFor(Query::byName("Voice: Dawn's voice"));
  EXPECT_EQ(readFile(index), voices);
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
