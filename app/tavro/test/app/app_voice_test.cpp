/*
 * Drives the started application through reading aloud and checks what reached the sound output,
 * along two routes: a shell script put first on PATH in place of spd-say, and a small voice model
 * that plays into a private sound server. The fixture prepares the script for each test, and a
 * test that wants the model calls useSmallVoice() before it starts the application. The checks
 * then set several records against each other: the script's log, the player's counts of written
 * and played sound, the reading mark in the document and the recording of the sink. With the small
 * voice in use, the script's log has to stay empty.
 */
#include "../ui/keyboard_walk.hpp"
#include "app_start_fixture.hpp"

#include "pulse_server.h"
#include "sink_recording.h"
#include "voice_models.hpp"

#include <tavro/ui/contents/contents_row.hpp>
#include <tavro_voices/stream_player.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <cstdlib>
#include <fstream>

namespace tavro::app {
namespace {

namespace fs = std::filesystem;
using audio::heardSamples;
using audio::SinkRecording;

// A stand-in "spd-say" on PATH that notes its arguments and keeps speaking
// until the test removes its hold file, or lets the n-th text end once the
// file "go<n>" is there; or the small voice (useSmallVoice).
class AppVoice : public AppStart {
 protected:
  // The script adds its own line to the log before it counts the lines, so the count is the number
  // of its call: the first call gets n=1 and waits while "hold" exists and "go1" does not, the
  // second waits for "go2". This holds for texts without line breaks, since a break would add to
  // the count.
  void SetUp() override {
    AppStart::SetUp();
    fs::create_directories(bin());
    std::ofstream script(bin() / "spd-say");
    script << "#!/bin/sh\n"
              "printf '%s\\n' \"$*\" >> \""
           << (bin() / "spoken.log").string()
           << "\"\n"
              "n=$(wc -l < \""
           << (bin() / "spoken.log").string()
           << "\")\n"
              "while [ -e \""
           << hold().string() << "\" ] && [ ! -e \"" << bin().string() << "/go$n\" ]; do sleep 0.02; done\n";
    // The script must be written out and closed before it is run: Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    fs::permissions(bin() / "spd-say", fs::perms::owner_all);
    // The file stays empty, as the script tests only whether it exists.
    std::ofstream(hold()).close();
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin().string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    // A script still speaking leaves its loop once this file is gone. Removing it again after a
    // test has already done so does no harm.
    fs::remove(hold());
    setenv("PATH", oldPath_.c_str(), 1);
    AppStart::TearDown();
  }
  // The small voice from the stand-in model in a data folder of the test's,
  // playing into a private sound server whose sink is recorded. The system
  // voice's stand-in answers at once, so a fall back to it shows in its log.
  void useSmallVoice() {
    TINYVOCA_REQUIRE_MODELS();
    const std::string server = sound_.start();
    // Both start() calls return an empty string on success and otherwise the reason, which becomes
    // the message here.
    TAVRO_REQUIRE_TOOL(server.empty(), "a private PulseAudio server: " + server);
    speechData_ = folder_ / "speech-data";
    tinyvoca::test::installVoiceAssets(*speechData_);
    const std::string recorder = recording_.start(folder_ / "sink.f32");
    TAVRO_REQUIRE_TOOL(recorder.empty(), recorder);
    fs::remove(hold());
  }
  fs::path bin() const { return fs::path(home()) / "bin"; }
  fs::path hold() const { return bin() / "hold"; }
  std::string spoken() const { return services::testing::readFile((bin() / "spoken.log").string()); }

  std::string oldPath_;
  audio::PulseServer sound_;
  // Declared after the server, so it is destroyed before it.
  SinkRecording recording_;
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
  // The hold file keeps the script speaking, so the gate is looked at in the middle of the speech
  // and not after it.
  EXPECT_TRUE(gate.closed());
  EXPECT_EQ(spoken(), "-w -r 0 -- Your chapter is saved.\n");
  // Lets the script end, and with it the speech waited for next.
  fs::remove(hold());
  platform::testing::waitUntilDone(speaking, std::chrono::seconds(60));
  EXPECT_EQ(&state.tts(), &state.readAloud().appVoice());
}

// "<node index>:<start>-<end>" of the reading mark, empty without one.
std::string readingMarkOf(const editor::EditorOps& ops) {
  const auto& nodes = ops.document().nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (const auto& span : nodes[i]->text.spans()) {
      if (span.attribution->id() == "reading") {
        // A span's end is its last character, while the mark is written with the end after it: the
        // 18 characters of "The lantern swung." span 0 to 17 and give "0:0-18".
        return std::to_string(i) + ":" + std::to_string(span.start) + "-" + std::to_string(span.end + 1);
      }
    }
  }
  return {};
}

TEST_F(AppVoice, ReadAloudInWriteMovesTheMarkSentenceBySentenceAndStopClearsIt) {
  useSmallVoice();
  // A skip or fatal failure inside useSmallVoice() returns from that function alone, so the test
  // has to stop itself here.
  if (IsSkipped() || HasFatalFailure()) return;
  TavroApp& app = start();
  TavroAppState& state = app.state();
  ASSERT_TRUE(state.services().platform.speech->studio->basicReads());
  ASSERT_TRUE(state.services().platform.speech->streamPlayer) << "the sound library did not open";
  voices::StreamPlayer& player = *state.services().platform.speech->streamPlayer;
  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  // The second sentence is long enough to be stopped while it sounds.
  const std::u16string first = u"The lantern swung.";
  const std::u16string second =
      u"Martha waited by the cold window while the rain ran down the glass, and the clock in the hall counted "
      u"out the long minutes of the evening one after another, until the candles had burned down to nothing, "
      u"the fire was grey ash and the street outside was dark, wet and empty from one end to the other.";
  typeIntoNewProject(state, "Lantern", first + u" " + second + u" Then she left.");
  state.router().go("/write");
  auto& ops = *state.editor().state().ops;

  // Each move of the mark, with the sound written and played at that moment.
  struct Move {
    std::string mark;
    std::int64_t written;
    std::int64_t played;
  };
  std::vector<Move> moves;
  const editor_kit::ListenerId listening = ops.editor().addDocumentListener([&](const auto&) {
    const std::string mark = readingMarkOf(ops);
    // Changes before the first mark are passed over, and so are those that leave the mark as it
    // was. Marks of "", "0:0-18", "0:0-18" and "" are kept as two moves: the sentence and the
    // clearing.
    if (moves.empty() ? !mark.empty() : moves.back().mark != mark) {
      moves.push_back({mark, player.written(), player.position()});
    }
  });
  const std::int64_t before = player.written();
  click("write.readAloud");
  // The second move is the start of the second sentence, so Stop is pressed while that one is
  // being read.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return moves.size() >= 2; }, std::chrono::seconds(60)))
      << readingMarkOf(ops);
  waitFor("readAloud.bar");
  click("readAloud.stop");
  EXPECT_EQ(readingMarkOf(ops), "");
  EXPECT_FALSE(state.reader().state().playing);
  // The queued sound is dropped, so nothing more plays.
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return player.position() == player.written(); }, std::chrono::seconds(60)));
  // Gives a late move of the mark the chance to reach the listener, where the count of moves below
  // would show it.
  platform::testing::runUntilIdle();
  ops.editor().removeDocumentListener(listening);

  // All three sentences share paragraph 0. The first takes 18 characters and the space one more,
  // so the second starts at 19.
  const std::string secondMark =
      "0:" + std::to_string(first.size() + 1) + "-" + std::to_string(first.size() + 1 + second.size());
  ASSERT_EQ(moves.size(), 3u) << "the mark went on after Stop";
  EXPECT_EQ(moves[0].mark, "0:0-18");
  EXPECT_EQ(moves[0].written, before) << "the mark comes with the sentence's sound, not after it";
  EXPECT_EQ(moves[1].mark, secondMark);
  EXPECT_GT(moves[1].written, before) << "the first sentence made no sound";
  // At this moment the written count covers the first sentence alone, so a played count that has
  // reached it means the sentence was heard to its end.
  EXPECT_GE(moves[1].played, moves[1].written) << "the mark moved on before the first sentence was heard";
  EXPECT_EQ(moves[2].mark, "");
  EXPECT_EQ(spoken(), "") << "the system voice read instead of the small voice";

  const std::int64_t firstSentence = moves[1].written - before;
  // Half is enough: if 20,000 samples were written for the first sentence, the sink must have
  // heard at least 10,000.
  EXPECT_GE(static_cast<std::int64_t>(heardSamples(recording_.stop())), firstSentence / 2)
      << "the sink heard too little of " << firstSentence << " samples";
}

TEST_F(AppVoice, ReadAloudInContentsReadsTheChaptersPagesFromTheProject) {
  useSmallVoice();
  if (IsSkipped() || HasFatalFailure()) return;
  TavroApp& app = start();
  TavroAppState& state = app.state();
  ASSERT_TRUE(state.services().platform.speech->streamPlayer) << "the sound library did not open";
  voices::StreamPlayer& player = *state.services().platform.speech->streamPlayer;
  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  typeIntoNewProject(state, "Lantern", u"The lantern swung. Martha waited.");
  // Pages are read from the project folder, so the typed text must be there.
  services::testing::await(state.editor().flushNow());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return savedOnDisk("Martha waited."); }, kLimit));
  const format::BinderNode chapter = state.services().session->current()->structure.draft().children.front();
  state.router().go("/contents");
  waitFor("row." + chapter.id);

  auto* row = dynamic_cast<ui::contents::ContentsRow*>(findInAnyWindow("row." + chapter.id));
  ASSERT_NE(row, nullptr);
  // The Menu key goes to the focused widget of the active window, so the row needs both before its
  // menu can be opened by key.
  row->grab_focus();
  ui::testing::activate(*window_);
  ui::testing::pressKeyIn(*window_, GDK_KEY_Menu);
  waitFor("row.menu.readAloud." + chapter.id);
  auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.readAloud." + chapter.id));
  // Taken before the item is activated, so that the difference later is the sound of this read
  // alone.
  const std::int64_t before = player.written();
  dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);

  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.reader().state().playing; }, kLimit));
  EXPECT_EQ(state.reader().state().title, chapter.title);
  EXPECT_EQ(state.reader().state().total, 2) << "the page on disk has two sentences";
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !state.reader().state().playing; }, std::chrono::seconds(60)));
  EXPECT_GT(player.written(), before);
  // Playing may turn false only after the player has caught up with all that was written.
  EXPECT_GE(player.position(), player.written()) << "the read ended before its sound";
  EXPECT_EQ(spoken(), "") << "the system voice read instead of the small voice";
  // This read runs to its end, so the sink is measured against both sentences, again by half.
  EXPECT_GE(static_cast<std::int64_t>(heardSamples(recording_.stop())), (player.written() - before) / 2);
}

}  // namespace
}  // namespace tavro::app
