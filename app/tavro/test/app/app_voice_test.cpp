#include "app_start_fixture.hpp"

#include <cstdlib>
#include <fstream>

namespace tavro::app {
namespace {

namespace fs = std::filesystem;

// A stand-in "spd-say" on PATH that notes its arguments and keeps speaking
// until the test removes its hold file.
class AppVoice : public AppStart {
 protected:
  void SetUp() override {
    AppStart::SetUp();
    fs::create_directories(bin());
    std::ofstream script(bin() / "spd-say");
    script << "#!/bin/sh\n"
              "printf '%s\\n' \"$*\" >> \"" << (bin() / "spoken.log").string() << "\"\n"
              "while [ -e \"" << hold().string() << "\" ]; do sleep 0.02; done\n";
    script.close();
    fs::permissions(bin() / "spd-say", fs::perms::owner_all);
    std::ofstream(hold()).close();
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin().string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    fs::remove(hold());
    setenv("PATH", oldPath_.c_str(), 1);
    AppStart::TearDown();
  }
  fs::path bin() const { return fs::path(home()) / "bin"; }
  fs::path hold() const { return bin() / "hold"; }
  std::string spoken() const { return services::testing::readFile((bin() / "spoken.log").string()); }

  std::string oldPath_;
};

TEST_F(AppVoice, WithoutAnEngineTheAppVoiceReadsThroughTheSystemVoiceWithTheGateClosed) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::SpeechGate& gate = *state.services().platform.speechGate;
  ASSERT_TRUE(state.services().platform.speech);
  EXPECT_FALSE(state.services().platform.speech->studio->readsAloud());
  EXPECT_FALSE(gate.closed());
  auto speaking = state.tts().speak("Your chapter is saved.", std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return spoken().find("Your chapter is saved.") != std::string::npos; },
                                           std::chrono::seconds(60)));
  EXPECT_TRUE(gate.closed());
  EXPECT_EQ(spoken(), "-w -r 0 -- Your chapter is saved.\n");
  fs::remove(hold());
  platform::testing::waitUntilDone(speaking, std::chrono::seconds(60));
  EXPECT_EQ(&state.tts(), &state.readAloud().appVoice());
}

}  // namespace
}  // namespace tavro::app
