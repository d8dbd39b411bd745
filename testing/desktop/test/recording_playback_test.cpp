// The built program started before there is any sound server: "Play the
// recording" on the voice screen says plainly that there is no sound
// output, and once a server comes the recording is heard at its sink; the
// microphones of Settings > Speech are listed once the server comes, while
// the screen stays open.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include "pulse_server.h"
#include "sink_recording.h"

#include <tavro_testing/required_tool.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

constexpr int kRate = 24000;
constexpr const char* kNoSoundOutput =
    "There is no sound output: no sound server or device was found. Turn the sound on, then play again.";

void put16(std::ofstream& out, std::uint16_t value) {
  out.put(static_cast<char>(value & 0xff)).put(static_cast<char>(value >> 8));
}
void put32(std::ofstream& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xffff));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Three seconds of a 440 Hz tone at half scale, as a 16-bit mono WAV file.
void writeTone(const std::string& path) {
  const std::uint32_t samples = 3 * kRate;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / kRate);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
  }
}

// The message the voice screen shows, "" when none.
std::string shownError(Program& program) {
  auto error = program.application().find(Query::byId("voice.error"));
  return error ? error->name() : "";
}

TEST(RecordingPlayback, WithNoSoundServerItSaysSoAndOnceOneComesTheRecordingIsHeardAtItsSink) {
  const std::filesystem::path lib = std::filesystem::path(runnerPath()).parent_path() / "lib";
  ASSERT_TRUE(std::filesystem::exists(lib / "libtavro_audio.so")) << "the build's sound library is missing";
  tavro::audio::PulseServer sound;
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string tone = home.path() + "/Harbour tone.wav";
  writeTone(tone);

  // The program is pointed at the server's address before the server is there.
  StartOptions start(home.path());
  start.environment = sound.clientEnvironment();
  ASSERT_FALSE(start.environment.empty());
  Program program(start);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));

  // Tavro's voice, its Recording tab, and the tone chosen as the recording.
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  program.click(Query::byId("settings.speech"));
  program.click(Query::byId("speech.tavroVoice"));
  program.click(Query::byId("voice.tabs.recording"));
  // The screen is made again as the voices it lists arrive: clicked once it
  // has come to rest, so that the press and the release meet one button.
  input::click(
      program.waitUntilSettled(Query::byId("voice.recording.pick"), "the Recording tab's Choose a file").centre());
  program.waitFor(Query::byRole("file chooser"));
  input::type(tone + "\n");
  program.waitUntilGone(Query::byRole("file chooser"));

  // No sound server: the press says so.
  program.click(Query::byId("voice.recording.play"));
  program.waitUntil([&] { return shownError(program) == kNoSoundOutput; },
                    "the voice screen saying there is no sound output");

  // The server comes; the next press is heard at its sink, and the message goes.
  const std::string problem = sound.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  tavro::audio::SinkRecording sink;
  const std::string recorder = sink.start(home.path() + "/sink.f32");
  TAVRO_REQUIRE_TOOL(recorder.empty(), recorder);
  program.click(Query::byId("voice.recording.play"));
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) >= kRate; },
                    "a second of the recording heard at the sink");
  EXPECT_EQ(shownError(program), "");
  EXPECT_EQ(program.close(), 0);
}

// The author chose the desk microphone earlier; the program starts before the
// sound server that has it, and Settings > Speech stays open while the
// server comes.
TEST(RecordingPlayback, AMicrophoneOfASoundServerThatStartsWhileSpeechIsOpenIsListed) {
  tavro::audio::PulseServer sound;
  ScratchHome home;
  const LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::ofstream(project.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "voiceOn": true, "micDevice": "Desk microphone", "projectsRoot": ")" << home.path()
      << R"(/Tavro"})";
  StartOptions start(home.path());
  start.environment = sound.clientEnvironment();
  ASSERT_FALSE(start.environment.empty());
  Program program(start);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.settings"), "manage.screen");
  program.clickInView(Query::byId("settings.speech"), "settings.screen");
  const Element menu = program.waitFor(Query::byId("speech.mic.device.menu"));
  EXPECT_EQ(menu.name(), "System default");
  EXPECT_EQ(program.waitFor(Query::byId("speech.mic.missing")).find(Query::byRole("label"))->name(),
            "\"Desk microphone\" is not connected, so dictation uses the system default.");

  const std::string problem = sound.start(
      "load-module module-null-source source_name=desk_mic rate=16000 channels=1\n"
      "update-source-proplist desk_mic device.description=\"Desk microphone\"\n");
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  program.waitUntil([&] { return menu.name() == "Desk microphone"; },
                    "the sound server's microphone chosen in the Speech screen left open");
  program.waitUntilGone(Query::byId("speech.mic.missing"));
  // The menu offers it beside the system's default.
  program.clickInView(Query::byId("speech.mic.device.menu"), "speech.screen");
  program.waitFor(Query::byName("System default"));
  // The popup is reached from its window and from the menu's own entry: one is enough.
  std::vector<std::string> offered;
  for (const Element& popup : program.application().findAll(Query::byRole("menu"))) {
    if (!popup.showing() || !offered.empty()) continue;
    for (const Element& item : popup.findAll(Query::byRole("menu item"))) offered.push_back(item.name());
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"System default", "Desk microphone"}));
  input::press("Escape");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
