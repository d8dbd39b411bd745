#include "app_start_fixture.hpp"
#include "../ui/keyboard_walk.hpp"

#include <tavro/ui/contents/contents_row.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <cstdlib>
#include <fstream>

namespace tavro::app {
namespace {

namespace fs = std::filesystem;

// A stand-in "spd-say" on PATH that notes its arguments and keeps speaking
// until the test removes its hold file, or lets the n-th text end once the
// file "go<n>" is there.
class AppVoice : public AppStart {
 protected:
  void SetUp() override {
    AppStart::SetUp();
    fs::create_directories(bin());
    std::ofstream script(bin() / "spd-say");
    script << "#!/bin/sh\n"
              "printf '%s\\n' \"$*\" >> \"" << (bin() / "spoken.log").string() << "\"\n"
              "n=$(wc -l < \"" << (bin() / "spoken.log").string() << "\")\n"
              "while [ -e \"" << hold().string() << "\" ] && [ ! -e \"" << bin().string() << "/go$n\" ]; do sleep 0.02; done\n";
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

// "<node index>:<start>-<end>" of the reading mark, empty without one.
std::string readingMarkOf(const editor::EditorOps& ops) {
  const auto& nodes = ops.document().nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (const auto& span : nodes[i]->text.spans()) {
      if (span.attribution->id() == "reading") {
        return std::to_string(i) + ":" + std::to_string(span.start) + "-" + std::to_string(span.end + 1);
      }
    }
  }
  return {};
}

TEST_F(AppVoice, ReadAloudInWriteMovesTheMarkSentenceBySentenceAndStopClearsIt) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  typeIntoNewProject(state, "Lantern", u"The lantern swung. Martha waited. Then she left.");
  state.router().go("/write");
  auto& ops = *state.editor().state().ops;

  click("write.readAloud");
  auto spokenLines = [&] {
    const std::string all = spoken();
    return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
  };
  auto markAt = [&](const std::string& mark) {
    return platform::testing::waitUntil([&] { return readingMarkOf(ops) == mark; }, std::chrono::seconds(60));
  };
  ASSERT_TRUE(markAt("0:0-18")) << readingMarkOf(ops);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return spokenLines() == 1; }, std::chrono::seconds(60)));
  EXPECT_NE(spoken().find("-- The lantern swung."), std::string::npos) << spoken();
  waitFor("readAloud.bar");

  std::ofstream(bin() / "go1").close();
  ASSERT_TRUE(markAt("0:19-33")) << readingMarkOf(ops);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return spokenLines() == 2; }, std::chrono::seconds(60)));
  EXPECT_NE(spoken().find("-- Martha waited."), std::string::npos) << spoken();

  click("readAloud.stop");
  EXPECT_EQ(readingMarkOf(ops), "");
  EXPECT_FALSE(state.reader().state().playing);
  std::ofstream(bin() / "go2").close();
  platform::testing::runUntilIdle();
  EXPECT_EQ(spoken().find("Then she left."), std::string::npos) << spoken();
  EXPECT_EQ(readingMarkOf(ops), "");
}

TEST_F(AppVoice, ReadAloudInContentsReadsTheChaptersPagesFromTheProject) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  typeIntoNewProject(state, "Lantern", u"The lantern swung.");
  // Pages are read from the project folder, so the typed text must be there.
  services::testing::await(state.editor().flushNow());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return savedOnDisk("The lantern swung."); }, kLimit));
  const format::BinderNode chapter = state.services().session->current()->structure.draft().children.front();
  state.router().go("/contents");
  waitFor("row." + chapter.id);

  auto* row = dynamic_cast<ui::contents::ContentsRow*>(findInAnyWindow("row." + chapter.id));
  ASSERT_NE(row, nullptr);
  row->grab_focus();
  ui::testing::activate(*window_);
  ui::testing::pressKeyIn(*window_, GDK_KEY_Menu);
  waitFor("row.menu.readAloud." + chapter.id);
  auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("row.menu.readAloud." + chapter.id));
  dynamic_cast<Gtk::Menu*>(item->get_parent())->activate_item(*item);

  ASSERT_TRUE(platform::testing::waitUntil([&] { return spoken().find("-- The lantern swung.") != std::string::npos; },
                                           std::chrono::seconds(60)))
      << spoken();
  EXPECT_TRUE(state.reader().state().playing);
  EXPECT_EQ(state.reader().state().title, chapter.title);
  fs::remove(hold());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !state.reader().state().playing; }, std::chrono::seconds(60)));
}

}  // namespace
}  // namespace tavro::app
