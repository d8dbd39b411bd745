// Dictation as an author meets it in the built program, with the stand-in
// recogniser library and a private sound server whose default source is
// the microphone: turning Dictation off in Settings closes a microphone
// that listens; "Talk" at the first start comes back dictating after a
// restart; the first start offers the on-device model and downloads it.
#include <gtest/gtest.h>

#include "project_switch_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include "pulse_server.h"

#include <fake_server.hpp>
#include <tavro_dictation_testing/model_bytes.hpp>
#include <tavro_testing/required_tool.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

// The streams recording from the sound server's sources: one a line.
int microphoneClients() {
  std::unique_ptr<FILE, int (*)(FILE*)> listing(popen("pactl list short source-outputs 2>/dev/null", "r"), pclose);
  if (!listing) return -1;
  int lines = 0;
  for (int c = std::fgetc(listing.get()); c != EOF; c = std::fgetc(listing.get())) lines += c == '\n';
  return lines;
}


// The program with the stand-in recogniser, pointed at the sound server.
StartOptions dictating(const ScratchHome& home, tavro::audio::PulseServer& sound) {
  StartOptions start(home.path());
  start.environment = sound.clientEnvironment();
  start.environment.emplace_back("TAVRO_MOONSHINE_LIB", TAVRO_FAKE_MOONSHINE);
  return start;
}

bool showsOnScreen(Program& program, const std::string& key) {
  return program.application().find(Query::byId(key)).has_value();
}

// The author's first steps: a new project, then "Talk".
void startANewProjectToTalk(Program& program) {
  program.click(Query::byId("onboarding.newProject"));
  program.waitForFocus(Query::byId("newProject.title"));
  input::type("The Lighthouse\n");
  program.click(Query::byId("onboarding.style.talk"));
  program.click(Query::byId("onboarding.continue"));
  program.waitFor(Query::byId("onboarding.voice"));
}

TEST(DictationJourney, TurningDictationOffWhileTheMicrophoneListensClosesItAndLeavesVoiceMode) {
  tavro::audio::PulseServer sound;
  const std::string problem = sound.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(project.supportFolder + "/preferences.json")
      << R"({"onboardingDone": true, "voiceOn": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
  installDictationModel(home.path());
  Program program(dictating(home, sound));
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  // The keyboard row's microphone: the program listens at the sound server.
  program.click(Query::byId("kb.mic"));
  Element bigMic = program.waitFor(Query::byId("voice.bigMic"));
  program.waitUntil([&] { return bigMic.name() == "Stop dictation"; }, "dictation listening");
  program.waitUntil([] { return microphoneClients() == 1; }, "the microphone open at the sound server");

  // Dictation off in Settings: the microphone closes.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  Element voice = program.waitFor(Query::byId("settings.voice"));
  program.click(Query::byId("settings.voice"));
  program.waitUntil([&] { return !voice.checked(); }, "dictation turned off");
  program.waitUntil([] { return microphoneClients() == 0; }, "the microphone closed at the sound server");

  // On again, Write is for typing and the microphone stays closed.
  input::click(voice);
  program.waitUntil([&] { return voice.checked(); }, "dictation turned on");
  input::press("Escape");
  program.waitUntilGone(Query::byId("settings.screen"));
  input::press("alt+4");
  program.waitFor(Query::byId("kb.mic"));
  EXPECT_FALSE(showsOnScreen(program, "voice.controls"));
  EXPECT_EQ(microphoneClients(), 0);
  EXPECT_EQ(program.close(), 0);
}

// Dictation listens for the project it writes into: Manage ▸ Switch closes
// the microphone, and the project opened is not dictated into.
TEST(DictationJourney, SwitchingProjectsWhileTheMicrophoneListensClosesIt) {
  tavro::audio::PulseServer sound;
  const std::string problem = sound.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  ScratchHome home;
  const TitledProject harbour{"Harbour Lights", makeLibraryWithProject(home.path(), "Harbour Lights")};
  const TitledProject salt{"Salt Roads", makeLibraryWithProject(home.path(), "Salt Roads")};
  std::ofstream(harbour.library.supportFolder + "/preferences.json")
      << R"({"onboardingDone": true, "voiceOn": true, "projectsRoot": ")" << home.path() << R"(/Tavro"})";
  installDictationModel(home.path());
  Program program(dictating(home, sound));
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const TitledProject other = openedFirst(program, harbour, salt).other;
  program.click(Query::byId("kb.mic"));
  Element bigMic = program.waitFor(Query::byId("voice.bigMic"));
  program.waitUntil([&] { return bigMic.name() == "Stop dictation"; }, "dictation listening");
  program.waitUntil([] { return microphoneClients() == 1; }, "the microphone open at the sound server");

  switchToProject(program, other);
  program.waitUntil([] { return microphoneClients() == 0; }, "the microphone closed as its project closed");
  const auto mic = program.application().find(Query::byId("voice.bigMic"));
  if (mic) {
    EXPECT_EQ(mic->name(), "Start dictation");
  }
  EXPECT_EQ(program.close(), 0);
}

TEST(DictationJourney, TalkChosenAtTheFirstStartComesBackDictatingAfterARestart) {
  tavro::audio::PulseServer sound;
  const std::string problem = sound.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  ScratchHome home;
  std::filesystem::create_directories(supportFolderOf(home.path()));
  std::ofstream(supportFolderOf(home.path()) + "/preferences.json") << R"({"voiceOn": true})";
  installDictationModel(home.path());
  {
    Program program(dictating(home, sound));
    program.activate();
    startANewProjectToTalk(program);
    // The model is here already: the page goes on with it.
    program.click(Query::byId("onboarding.useSystemVoice"));
    program.waitFor(Query::byId("voice.controls"));
    EXPECT_EQ(program.close(), 0);
  }
  Program again(dictating(home, sound));
  again.activate();
  again.waitFor(Query::byIdPrefix("doc-"));
  Element bigMic = again.waitFor(Query::byId("voice.bigMic"));
  EXPECT_EQ(bigMic.name(), "Start dictation");
  EXPECT_TRUE(showsOnScreen(again, "voice.controls"));
  EXPECT_EQ(microphoneClients(), 0) << "voice mode alone opens no microphone";
  EXPECT_EQ(again.close(), 0);
}

// The model's files as the model service has them: an ONNX Runtime model's
// head before filler, the configuration as JSON of its size.
void serveDictationModel(tavro::ai::testing::FakeServer& hub) {
  hub.get(R"(/model/[^/]+/[^/]+/(.+))", [](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1].str();
    for (const auto& [file, size] : dictationModelFiles()) {
      if (file != name) continue;
      std::string bytes = tavro::dictation::testing::modelFileBytes(name, static_cast<std::size_t>(size), ' ');
      if (name.ends_with(".json")) bytes.replace(0, 2, "{}");
      response.set_content(std::move(bytes), "application/octet-stream");
      return;
    }
    response.status = 404;
  });
}

TEST(DictationJourney, TheFirstStartOffersTheOnDeviceModelWithItsSizeAndDownloadsIt) {
  tavro::ai::testing::FakeServer hub;
  serveDictationModel(hub);
  ScratchHome home;
  std::filesystem::create_directories(supportFolderOf(home.path()));
  std::ofstream(supportFolderOf(home.path()) + "/preferences.json")
      << R"({"voiceOn": true, "voiceModelAddress": ")" << hub.url() << R"("})";
  std::int64_t bytes = 0;
  for (const auto& [file, size] : dictationModelFiles()) bytes += size;
  const std::string size = std::to_string(std::llround(static_cast<double>(bytes) / 1e6)) + " MB";

  Program program(home);
  program.activate();
  startANewProjectToTalk(program);
  Element offer = program.waitFor(Query::byId("onboarding.modelOffer"));
  EXPECT_EQ(offer.name(), "Dictation here uses Tavro's own on-device dictation: a free " + size +
                              " download, and nothing you say leaves this device.");
  program.waitFor(Query::byId("engine.moonshine-small"));
  Element download = program.waitFor(Query::byId("onboarding.downloadModel"));
  EXPECT_EQ(download.name(), "Download · " + size);
  EXPECT_FALSE(showsOnScreen(program, "onboarding.useSystemVoice"));

  // The download goes on behind Write, into the models folder.
  program.click(Query::byId("onboarding.downloadModel"));
  program.waitFor(Query::byIdPrefix("doc-"));
  const std::string folder = dictationModelFolder(home.path());
  program.waitUntil(
      [&] {
        for (const auto& [file, length] : dictationModelFiles()) {
          std::error_code error;
          if (std::filesystem::file_size(folder + "/" + file, error) != static_cast<std::uintmax_t>(length) || error) {
            return false;
          }
        }
        return true;
      },
      "the model installed in " + folder, Deadline{60000});
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
