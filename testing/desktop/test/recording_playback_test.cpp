// "Play the recording" on the voice screen of the built program, started
// before there is any sound server: it says plainly that there is no sound
// output, and once a server comes the recording is heard at its sink.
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
  input::click(program.waitFor(Query::byId("manage.settings")));
  input::click(program.waitFor(Query::byId("settings.speech")));
  input::click(program.waitFor(Query::byId("speech.tavroVoice")));
  input::click(program.waitFor(Query::byId("voice.tabs.recording")));
  input::click(program.waitFor(Query::byId("voice.recording.pick")));
  program.waitFor(Query::byRole("file chooser"));
  input::type(tone + "\n");
  program.waitUntilGone(Query::byRole("file chooser"));
  Element play = program.waitFor(Query::byId("voice.recording.play"));

  // No sound server: the press says so.
  input::click(play);
  program.waitUntil([&] { return shownError(program) == kNoSoundOutput; },
                    "the voice screen saying there is no sound output");

  // The server comes; the next press is heard at its sink, and the message goes.
  const std::string problem = sound.start();
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  tavro::audio::SinkRecording sink;
  const std::string recorder = sink.start(home.path() + "/sink.f32");
  TAVRO_REQUIRE_TOOL(recorder.empty(), recorder);
  input::click(program.waitFor(Query::byId("voice.recording.play")));
  program.waitUntil([&] { return tavro::audio::heardSamples(sink.soFar()) >= kRate; },
                    "a second of the recording heard at the sink");
  EXPECT_EQ(shownError(program), "");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
