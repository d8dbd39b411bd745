/*
 * Shows the voice engines screen over a rig of test engines, model servers and stores, and checks
 * each engine's row through download, failure, cancel, removal and key entry. Tests prepare the
 * rig, call show(), press buttons by key and wait for the row to change, since the work behind a
 * button finishes later. Results are then read from both sides: the text and buttons on screen,
 * and the rig's cubits, folders, preferences file and secrets.
 */
#include "../view_test_support.hpp"

#include "../../bloc/speech_rig.hpp"

#include <tavro/ui/speech/engine_tile.hpp>
#include <tavro/ui/speech/voice_engines_screen.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/testing/self_signed_server.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace tavro::ui::speech {
namespace {

using audio::VoicePack;
using bloc::testing::kLimit;
using bloc::testing::SpeechRig;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using testing::GtkStarted;
using ::testing::HasSubstr;
using testing::shown;

// GtkStarted is a base, so it is constructed before the members and GTK is ready when the window
// is built.
class VoiceEnginesScreenTest : public ::testing::Test, private GtkStarted {
 protected:
  // A dialog left open by a test is hidden here, and the idle run finishes what that queued while
  // the rig is still alive.
  ~VoiceEnginesScreenTest() override {
    for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
      if (open != &window) open->hide();
    }
    runUntilIdle();
  }

  // Builds a new screen from the rig as it is now. A window holds one child, so a second call
  // needs window.remove() first.
  void show() {
    auto* screen = Gtk::make_managed<VoiceEnginesScreen>(VoiceEnginesLinks{rig.sources(), nullptr, nullptr});
    window.add(*screen);
    testing::settleAt(window, 640, 1000);
  }
  void settle() {
    runUntilIdle();
    testing::settleAt(window, 640, 1000);
  }
  void savePngs(const std::string& name) {
    for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
      applyTheme(buildTheme(kind));
      testing::settleAt(window, 640, 1000);
      testing::savePng(window, name + (kind == TavroThemeKind::dark ? "-dark" : "-paper"));
    }
    // The loop ends on the dark theme, so paper is put back for the rest of the test and for later
    // ones.
    applyTheme(buildTheme(TavroThemeKind::paper));
  }
  // Null when the key is not shown or is no button, so it can be polled and can also prove that an
  // action is absent.
  Gtk::Button* button(const std::string& key) { return dynamic_cast<Gtk::Button*>(shown(key)); }
  std::string text(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label ? label->get_text().raw() : "(not shown)";
  }
  // Presses a button once it shows.
  void press(const std::string& key) {
    ASSERT_TRUE(waitUntil([&] { return button(key) != nullptr; }, kLimit)) << key << " never showed";
    ASSERT_TRUE(button(key)->is_sensitive()) << key;
    button(key)->clicked();
  }
  bool showsButton(const std::string& key) {
    return waitUntil([&] { return button(key) != nullptr; }, kLimit);
  }
  std::string preferencesFile() {
    std::ifstream in(rig.folder.path() / "preferences.json");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // Declared before the window so that it is destroyed after it: the screen in the window works on
  // the rig's sources.
  SpeechRig rig;
  Gtk::Window window;
};

TEST_F(VoiceEnginesScreenTest, EachEngineOffersTheOneActionThatFitsIt) {
  rig.dictationModels();
  show();
  EXPECT_EQ(text("speech.engines.space"), "Nothing is downloaded on this computer.");
  EXPECT_EQ(shown("speech.engines.error"), nullptr);

  rig.installTalker(VoicePack::light);
  // An installer that finishes at once without doing anything, which is enough for the Ming row to
  // appear.
  rig.mingInstall(
      [](platform::CancellationToken, bloc::MingInstallCubit::Progress) -> platform::Task<void> { co_return; });
  // The pack was installed without going through the cubit, so the cubit must load again before a
  // screen can show it.
  platform::testing::waitUntilDone(rig.voices->load(), kLimit);
  window.remove();
  show();
  EXPECT_EQ(text("speech.engines.space"), "Downloads take 291 MB on this computer.");
  EXPECT_EQ(text("speech.engines.reading"), "READ ALOUD AND MAKING VOICES");
  EXPECT_EQ(text("speech.engines.dictation"), "DICTATION");
  // Each button's name to assistive tools says which engine it acts on by
  // the engine's own name, not by the tile's title ("Heavy", "Cloud"),
  // which several engines share.
  struct Row {
    const char* engine;
    const char* action;  // none: no action at all
    const char* label;
    const char* name;
  };
  // The first text is the action whose button must be there; the last two are its visible label
  // and its name for assistive tools. Rows with null offer no action, so the null texts are never
  // compared.
  const Row rows[] = {
      {"qwen", "download", "Download", "Download Qwen3-TTS 1.7B"},
      {"qwen-design", "download", "Download", "Download Qwen3-TTS VoiceDesign 1.7B"},
      {"qwen-light", "remove", "Remove", "Remove Qwen3-TTS 0.6B"},
      {"elevenlabs", "addKey", "Add key", "Add key ElevenLabs"},
      {"moonshine-small", "download", "Download", "Download Moonshine Small"},
      {"system", nullptr, nullptr, nullptr},
      {"ming", nullptr, nullptr, nullptr},
      {"zezuz", nullptr, nullptr, nullptr},
  };
  const char* actions[] = {"download", "cancel", "remove", "addKey", "removeKey"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.engine);
    ASSERT_NE(shown(std::string("engine.") + row.engine), nullptr);
    // All five actions are tried on each engine, so a second button beside the expected one fails
    // as well. For "qwen-light" that means "remove" is found and the other four are not.
    for (const char* action : actions) {
      Gtk::Button* found = button("speech.engine." + std::string(row.engine) + "." + action);
      if (row.action && std::string(action) == row.action) {
        ASSERT_NE(found, nullptr) << action;
        EXPECT_EQ(found->get_label(), row.label);
        EXPECT_STREQ(atk_object_get_name(found->get_accessible()->gobj()), row.name);
        EXPECT_TRUE(found->is_sensitive());
      } else {
        EXPECT_EQ(found, nullptr) << action;
      }
    }
  }
  // The Ming library is absent: its row cannot run and offers nothing.
  auto* ming = dynamic_cast<EngineTile*>(shown("engine.ming"));
  ASSERT_NE(ming, nullptr);
  EXPECT_FALSE(ming->enabled());
  // Nothing is chosen and no own engine can run here: the system voice reads.
  EXPECT_THAT(text("engine.system.subtitle"), HasSubstr("in use"));
  EXPECT_THAT(text("engine.qwen-light.subtitle"), ::testing::Not(HasSubstr("in use")));
  savePngs("voice-engines-screen");
}

TEST_F(VoiceEnginesScreenTest, APackDownloadShowsItsPercentHoldsTheOtherPacksBackAndCancelsQuietly) {
  rig.dictationModels();
  // This file is served in the held mode so that the download is still running while the checks
  // below look at it.
  rig.hub.serve(rig.files.models.at(VoicePack::natural).name, rig.files.models.at(VoicePack::natural).size,
                audio::testing::FakeModelHub::Mode::held);
  show();
  testing::activate(window);
  ASSERT_TRUE(showsButton("speech.engine.qwen.download"));
  // clicked() does not move the focus, so it is put on the button by hand; otherwise the focus
  // checks below would prove nothing.
  button("speech.engine.qwen.download")->grab_focus();
  press("speech.engine.qwen.download");
  // Waits for the bar and for more than half the progress, so the subtitle has a real percentage
  // to show.
  ASSERT_TRUE(
      waitUntil([&] { return shown("speech.engine.qwen.progress") && rig.voices->state().progress > 0.5; }, kLimit));
  settle();
  // A screen reader says whose download the bar measures.
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(shown("speech.engine.qwen.progress")->gobj())),
               "Downloading Qwen3-TTS 1.7B");
  // The keyboard stays on the engine whose action changed under it.
  ASSERT_NE(button("speech.engine.qwen.cancel"), nullptr);
  EXPECT_TRUE(button("speech.engine.qwen.cancel")->is_focus());
  // Matches the whole subtitle, which must end in something like "downloading 62%", in whole
  // percent.
  const std::regex downloading(".* \u00B7 downloading [0-9]+%$");
  EXPECT_TRUE(std::regex_match(text("engine.qwen.subtitle"), downloading)) << text("engine.qwen.subtitle");
  EXPECT_EQ(button("speech.engine.qwen.download"), nullptr);
  // The other packs keep their Download buttons but cannot be pressed while one pack is on its
  // way.
  for (const char* other : {"qwen-design", "qwen-light", "qwen-design-q4", "qwen-q4", "qwen-light-q4"}) {
    Gtk::Button* download = button("speech.engine." + std::string(other) + ".download");
    ASSERT_NE(download, nullptr) << other;
    EXPECT_FALSE(download->is_sensitive()) << other;
  }
  // Dictation models do not wait for packs.
  ASSERT_NE(button("speech.engine.moonshine-small.download"), nullptr);
  EXPECT_TRUE(button("speech.engine.moonshine-small.download")->is_sensitive());
  savePngs("voice-engines-downloading");

  // Cancelling is no failure: the bar goes, neither the screen nor the cubit reports an error, the
  // focus returns to Download and the other packs can be pressed again.
  press("speech.engine.qwen.cancel");
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.qwen.download") != nullptr; }, kLimit));
  settle();
  EXPECT_EQ(shown("speech.engine.qwen.progress"), nullptr);
  EXPECT_TRUE(button("speech.engine.qwen.download")->is_focus());
  EXPECT_EQ(shown("speech.engines.error"), nullptr);
  EXPECT_EQ(rig.voices->state().error, std::nullopt);
  EXPECT_TRUE(button("speech.engine.qwen-light.download")->is_sensitive());
}

// A pack's download that fails, here sent on to a server whose certificate
// is for another name, was once said at the top of the screen, away from
// the Download pressed, and left its empty folder: it is said at the row,
// whose button offers to try again, and no folder is left.
TEST_F(VoiceEnginesScreenTest, AFailedPackDownloadIsSaidAtItsRowAndLeavesNoFolder) {
  platform::testing::SelfSignedServer elsewhere("DNS:cdn.example.org");
  ASSERT_TRUE(elsewhere.isValid()) << "the test server could not load its certificate";
  rig.hub.sendOn(elsewhere.url(""));
  // Just the codec is sent on to the other server, so one failing file must be enough to fail the
  // whole pack.
  rig.hub.serve(rig.files.codec.name, rig.files.codec.size, audio::testing::FakeModelHub::Mode::elsewhere);
  show();
  press("speech.engine.qwen.download");
  ASSERT_TRUE(waitUntil([&] { return shown("speech.engine.qwen.error") != nullptr; }, kLimit));
  settle();
  EXPECT_EQ(text("speech.engine.qwen.error"),
            "The server could not prove it is 127.0.0.1: its certificate is for another name, or no authority Tavro "
            "trusts vouches for it. Nothing was sent to it.");
  // Neither the screen's general error nor the row of another pack may repeat the message.
  EXPECT_EQ(shown("speech.engines.error"), nullptr);
  EXPECT_EQ(shown("speech.engine.qwen-light.error"), nullptr);
  ASSERT_NE(button("speech.engine.qwen.download"), nullptr);
  // The button keeps its "download" key after a failure; the label alone tells that it is a second
  // try.
  EXPECT_EQ(button("speech.engine.qwen.download")->get_label(), "Try again");
  EXPECT_FALSE(std::filesystem::exists(rig.packs.dir()));
}

TEST_F(VoiceEnginesScreenTest, RemovingTheChosenReadingEngineResetsTheChoiceBeforeTheFilesGo) {
  // The pack is installed and chosen first and the cubit loaded after that, so the screen opens
  // with the engine shown as in use.
  rig.installTalker(VoicePack::natural);
  platform::testing::waitUntilDone(rig.readEngine->choose("qwen"), kLimit);
  platform::testing::waitUntilDone(rig.voices->load(), kLimit);
  show();
  EXPECT_THAT(text("engine.qwen.subtitle"), HasSubstr("in use"));

  // "Keep" keeps everything.
  press("speech.engine.qwen.remove");
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.removeDialog.cancel") != nullptr; }, kLimit));
  button("speech.engine.removeDialog.cancel")->clicked();
  runUntilIdle();
  // Both the choice and the files are checked, since removal would touch both.
  EXPECT_EQ(rig.readEngine->stored(), "qwen");
  EXPECT_TRUE(rig.packs.isInstalled(VoicePack::natural));

  press("speech.engine.qwen.remove");
  // If the wait runs out the pointer is null, and the assertion below stops the test before the
  // title is read.
  auto* dialog =
      dynamic_cast<Gtk::Window*>(waitUntil([&] { return shown("speech.engine.removeDialog") != nullptr; }, kLimit)
                                     ? shown("speech.engine.removeDialog")
                                     : nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_title(), "Remove Qwen3-TTS 1.7B?");
  press("speech.engine.removeConfirm");
  // The row offers Download again once the removal is done, so the stored choice and the files are
  // read after this wait.
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.qwen.download") != nullptr; }, kLimit));
  EXPECT_EQ(rig.readEngine->stored(), std::nullopt);
  // The choice must be gone from the file too, not just from the cubit's memory.
  EXPECT_EQ(preferencesFile().find("readAloudEngine"), std::string::npos);
  EXPECT_FALSE(rig.packs.isInstalled(VoicePack::natural));
  EXPECT_FALSE(std::filesystem::exists(rig.packs.codecPath()));  // no other talker pack needs it
}

TEST_F(VoiceEnginesScreenTest, AnElevenLabsKeyGoesToTheSecretStoreOnly) {
  show();
  // Cancelling the dialog stores nothing.
  press("speech.engine.elevenlabs.addKey");
  ASSERT_TRUE(waitUntil([&] { return shown("speech.key.field") != nullptr; }, kLimit));
  press("speech.key.cancel");
  runUntilIdle();
  // Empty here shows that opening the dialog and leaving it wrote no secret, not even an empty
  // one.
  EXPECT_EQ(rig.storedSecret("elevenlabs"), std::nullopt);

  press("speech.engine.elevenlabs.addKey");
  ASSERT_TRUE(waitUntil([&] { return shown("speech.key.field") != nullptr; }, kLimit));
  auto* field = dynamic_cast<Gtk::Entry*>(shown("speech.key.field"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->get_visibility());  // typed out of sight
  // The spaces on both sides imitate a careless paste; the stored key must come out without them.
  field->set_text("  sk-secret-0123  ");
  press("speech.key.save");
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.elevenlabs.removeKey") != nullptr; }, kLimit));
  EXPECT_EQ(rig.storedSecret("elevenlabs"), "sk-secret-0123");
  EXPECT_THAT(text("engine.elevenlabs.subtitle"), HasSubstr("your key is added"));
  EXPECT_EQ(preferencesFile().find("sk-secret"), std::string::npos);

  // No confirmation is pressed here, unlike when a pack is removed: the key goes at once and the
  // row offers to add one again.
  press("speech.engine.elevenlabs.removeKey");
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.elevenlabs.addKey") != nullptr; }, kLimit));
  EXPECT_EQ(rig.storedSecret("elevenlabs"), std::nullopt);
}

TEST_F(VoiceEnginesScreenTest, ADictationModelDownloadsFromTheModelServerAndAFailureOffersTryAgain) {
  rig.dictationModels();
  // Set before the press, so the first download meets a failing server and the second, after the
  // flag is cleared, a working one.
  rig.modelServerFails = true;
  show();
  press("speech.engine.moonshine-small.download");
  ASSERT_TRUE(waitUntil([&] { return shown("speech.engine.moonshine-small.error") != nullptr; }, kLimit));
  settle();
  EXPECT_EQ(text("speech.engine.moonshine-small.error"), bloc::VoiceModelsCubit::kConnectionMessage);
  ASSERT_NE(button("speech.engine.moonshine-small.download"), nullptr);
  EXPECT_EQ(button("speech.engine.moonshine-small.download")->get_label(), "Try again");
  // The accessible name changes with the label and still names the engine, so a screen reader can
  // tell which download would be retried.
  EXPECT_STREQ(atk_object_get_name(button("speech.engine.moonshine-small.download")->get_accessible()->gobj()),
               "Try again Moonshine Small");

  rig.modelServerFails = false;
  // The same key works for the retry, and a success must clear the error that the first try left
  // at the row.
  press("speech.engine.moonshine-small.download");
  ASSERT_TRUE(waitUntil([&] { return button("speech.engine.moonshine-small.remove") != nullptr; }, kLimit));
  EXPECT_TRUE(rig.dictationRepository.isInstalled(bloc::testing::smallDictationModel()));
  EXPECT_EQ(shown("speech.engine.moonshine-small.error"), nullptr);
  EXPECT_THAT(text("engine.moonshine-small.subtitle"), HasSubstr("in use"));  // the only model: automatic
}

}  // namespace
}  // namespace tavro::ui::speech
