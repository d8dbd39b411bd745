#include "../../app/app_start_fixture.hpp"

#include "../../audio/fake_voice_design_service.hpp"

#include <tavro/audio/engines/voice_packs.hpp>
#include <tavro/audio/speech_services.hpp>
#include <tavro/audio/voices/voice_library.hpp>
#include <tavro/bloc/voices/voice_takes_cubit.hpp>
#include <tavro/data/plan_repository.hpp>

#include <fake_server.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/textview.h>

#include <condition_variable>
#include <mutex>

namespace tavro::app {
namespace {

constexpr const char* kKey = "xi-app-key-31";

std::string shownLabelText(const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
  return label ? label->get_text().raw() : "(not shown)";
}

// The titles of the take rows that show.
std::vector<std::string> takeRows() {
  std::vector<std::string> rows;
  for (int number = 1; number <= 9; ++number) {
    const std::string key = "voice.take." + std::to_string(number);
    if (shows(key)) rows.push_back(shownLabelText(key + ".title"));
  }
  return rows;
}

// The application making voices with the real studio: a design pack in
// place (files of exactly the published sizes, sparse), the author's
// ElevenLabs key in the secret store and ElevenLabs chosen to make them,
// the service being a server on 127.0.0.1 that can hold one answer until
// the test lets it go.
class VoiceScreenApp : public AppStart {
 protected:
  // The built program with the talker's libraries in its library folder,
  // so its design pack counts; the talker itself is never opened here.
  std::string programFolder() override {
    const fs::path built = TAVRO_TEST_PROGRAM_DIR;
    const fs::path lib = program_.path() / "lib";
    fs::create_directories(lib);
    fs::create_directory_symlink(built / "data", program_.path() / "data");
    for (const auto& entry : fs::directory_iterator(built / "lib"))
      fs::create_symlink(entry.path(), lib / entry.path().filename());
    for (const char* library : {"libqwen.so", "libggml.so"}) std::ofstream(lib / library).close();
    return program_.path().string();
  }

  void SetUp() override {
    AppStart::SetUp();
    keepSecretsInMemory();
    services::testing::MemorySecretStore::store("tavro.apikey.elevenlabs", kKey, nullptr, nullptr);
    const audio::VoicePackFiles files = audio::VoicePackFiles::published(audio::kModelHub, audio::kTalkerAccount);
    const audio::VoicePacksRepository packs(support(), nullptr, nullptr, files);
    for (const audio::VoicePackFile& file : {files.models.at(audio::VoicePack::design), files.codec}) {
      fs::create_directories(packs.pathOf(file).parent_path());
      std::ofstream(packs.pathOf(file)).close();
      fs::resize_file(packs.pathOf(file), static_cast<std::uintmax_t>(file.size));
    }
    writePreferencesWithRelay({{"voiceMadeWith", "elevenlabs"}});
    elevenLabsService_ = service_.url();
    service_.post(audio::testing::kVoiceDesignPath,
                  [this](const httplib::Request& request, httplib::Response& response) {
                    std::unique_lock lock(heldLock_);
                    formats_.push_back(request.get_param_value("output_format"));
                    if (static_cast<int>(formats_.size()) == holdAnswer_) {
                      held_ = true;
                      heldChanged_.notify_all();
                      heldChanged_.wait(lock, [this] { return !held_; });
                    }
                    response.set_content(audio::testing::voiceDesignReply(), "application/json");
                  });
  }
  void TearDown() override {
    letGo();
    AppStart::TearDown();
  }

  bool holding() {
    std::lock_guard guard(heldLock_);
    return held_;
  }
  void letGo() {
    std::lock_guard guard(heldLock_);
    held_ = false;
    holdAnswer_ = 0;
    heldChanged_.notify_all();
  }

  void describe(const std::string& text) {
    click("voice.tabs.describe");
    waitFor("voice.describe.text");
    dynamic_cast<Gtk::TextView*>(findInAnyWindow("voice.describe.text"))->get_buffer()->set_text(text);
    platform::testing::runUntilIdle();
  }

  bool madeAll() { return !shows("voice.making") && !takeRows().empty(); }

  // Opens the menu of the button and activates the entry.
  void choose(const std::string& button, const std::string& entry) {
    click(button);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return findInAnyWindow(entry) != nullptr; }, kLimit)) << entry;
    auto& item = *dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(entry));
    auto& menu = *dynamic_cast<Gtk::Menu*>(item.get_parent());
    menu.select_item(item);
    menu.activate_item(item);
    platform::testing::runUntilIdle();
  }

  platform::testing::TempFolder program_;
  ai::testing::FakeServer service_;
  std::mutex heldLock_;
  std::condition_variable heldChanged_;
  std::vector<std::string> formats_;
  int holdAnswer_ = 0;  // the request whose answer waits, counted from 1
  bool held_ = false;
};

TEST_F(VoiceScreenApp, MakeThreeThroughElevenLabsGivesThreeTakesAStopLeavesTwoAndASavedOneJoinsTheShelfUntilDeleted) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  ASSERT_TRUE(state.services().platform.speech->studio->engine()) << "the design pack made no engine graph";
  platform::detach(state.router().push("/settings/speech"));
  click("speech.myVoices");
  click("myVoices.new");
  waitFor("voice.tabs");
  describe("A warm low voice with a slow, careful way of speaking.");
  click("voice.make");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return madeAll(); }, kLimit)) << shownKeys();
  EXPECT_EQ(takeRows(), (std::vector<std::string>{"Take 1", "Take 2", "Take 3"}));
  ASSERT_EQ(service_.requests().size(), 1u) << "one answer brings all three previews";
  const ai::testing::RecordedRequest request = service_.lastRequest();
  EXPECT_EQ(request.header("xi-api-key"), kKey);
  EXPECT_EQ(nlohmann::json::parse(request.body)["voice_description"],
            "A warm low voice with a slow, careful way of speaking.");

  // A second run from no description: each take asks for a voice of its
  // own, and the author stops while the second of them is being made.
  describe("");
  holdAnswer_ = 3;
  click("voice.make");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return holding(); }, kLimit)) << service_.requestCount();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return shownLabelText("voice.making").rfind("Making take 2 of 3", 0) == 0; }, kLimit))
      << shownLabelText("voice.making");
  click("voice.stop");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return shownLabelText("voice.making") == "Stopping after this take\u2026"; }, kLimit));
  letGo();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return madeAll(); }, kLimit)) << shownKeys();
  EXPECT_EQ(takeRows(), (std::vector<std::string>{"Take 1", "Take 2", "Take 3", "Take 4", "Take 5"}));
  EXPECT_EQ(service_.requests().size(), 3u);
  {
    std::lock_guard guard(heldLock_);
    EXPECT_EQ(formats_, (std::vector<std::string>(3, "pcm_24000")));
  }

  // Take 2 staged and saved under a name of its own is a voice of the
  // shelf: in the library's index with its clip, and in My voices.
  click("voice.take.2");
  click("voice.use");
  waitFor("prompt.field");
  auto* name = dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "A warm");
  name->set_text("Warm reader");
  click("prompt.ok");
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return shownLabelText("voice.inUse") == "Saved in My voices"; }, kLimit));
  EXPECT_EQ(shownLabelText("voice.title"), "Warm reader");
  const audio::VoiceLibrary shelf = audio::VoiceLibrary::under(support(), platform::systemClock());
  const nlohmann::json index =
      nlohmann::json::parse(services::testing::readFile((shelf.folder() / "voices.json").string()));
  ASSERT_EQ(index["voices"].size(), 1u) << index.dump();
  EXPECT_EQ(index["voices"][0]["name"], "Warm reader");
  EXPECT_EQ(index["voices"][0]["description"], "A warm low voice with a slow, careful way of speaking.");
  const std::string id = index["voices"][0]["id"];
  EXPECT_TRUE(fs::is_regular_file(shelf.clipFile(id)));
  state.router().pop();
  const std::string row = "myVoices." + id;
  waitFor(row);
  EXPECT_EQ(shownLabelText(row + ".title"), "Warm reader");

  // Renamed and deleted from My voices, in the index too.
  choose(row + ".menu", row + ".rename");
  waitFor("prompt.field");
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("prompt.field"))->set_text("Warm narrator");
  click("prompt.ok");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shownLabelText(row + ".title") == "Warm narrator"; }, kLimit));
  EXPECT_EQ(nlohmann::json::parse(
                services::testing::readFile((shelf.folder() / "voices.json").string()))["voices"][0]["name"],
            "Warm narrator");
  choose(row + ".menu", row + ".delete");
  click("myVoices.delete.confirm");
  waitFor("myVoices.empty");
  EXPECT_TRUE(
      nlohmann::json::parse(services::testing::readFile((shelf.folder() / "voices.json").string()))["voices"].empty());
  EXPECT_FALSE(fs::exists(shelf.clipFile(id)));
}

// Leaving the screen lets its takes go: New voice opened again starts
// without the earlier voice's description and takes.
TEST_F(VoiceScreenApp, ANewVoiceOpenedAgainStartsWithoutTheTakesOfTheOneLeft) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  platform::detach(state.router().push("/settings/speech/voices"));
  click("myVoices.new");
  waitFor("voice.tabs");
  describe("A bright quick voice.");
  click("voice.make");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return madeAll(); }, kLimit)) << shownKeys();
  ASSERT_TRUE(state.voiceTakes().state().takesKey.has_value());

  state.router().pop();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("voice.screen"); }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(state.voiceTakes().state().takesKey.has_value()) << "the screen left did not let its takes go";
  EXPECT_TRUE(state.voiceTakes().state().takes.empty());

  click("myVoices.new");
  waitFor("voice.tabs");
  click("voice.tabs.describe");
  waitFor("voice.describe.text");
  EXPECT_TRUE(takeRows().empty());
  EXPECT_EQ(dynamic_cast<Gtk::TextView*>(findInAnyWindow("voice.describe.text"))->get_buffer()->get_text().raw(), "");
}

// The AI workflows make voices with the studio and libraries the voice
// screen uses: with the design pack in place Placeholder voices can run for
// a character without a voice; a voice the project keeps counts as the
// character's own; with the pack gone they say what they need.
TEST_F(VoiceScreenApp, PlaceholderVoicesRunWithTheDesignPackAndSayWhatTheyNeedWithoutIt) {
  writePreferencesWithRelay({{"voiceMadeWith", "elevenlabs"}, {"aiMode", "editing"}});
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  const std::string nell = services::testing::await(state.planNotes().createCodexEntry("character", "Nell"));
  const auto whyNot = [&] { return services::testing::await(state.workflows().whyNot(ai::AiWorkflow::voices)); };
  EXPECT_EQ(whyNot(), std::nullopt);

  audio::VoiceLibrary project =
      audio::VoiceLibrary::under(state.services().session->current()->summary.path, platform::systemClock());
  const audio::SavedVoice kept = services::testing::await(
      project.save("Nell", "a low voice", "Hello.", 7, voices::VoiceAudio(std::vector<float>(2400, 0.1f), 24000),
                   std::nullopt));
  data::PlanRepository plan(*state.services().session);
  services::testing::await(plan.updateCodexEntry(nell, [&](const format::CodexEntry& old) {
    format::CodexEntry changed = old;
    changed.voice = kept.id;
    return changed;
  }));
  EXPECT_EQ(whyNot(), "Every character has a voice of their own.");

  const audio::VoicePackFiles files = audio::VoicePackFiles::published(audio::kModelHub, audio::kTalkerAccount);
  fs::remove(audio::VoicePacksRepository(support(), nullptr, nullptr, files)
                 .pathOf(files.models.at(audio::VoicePack::design)));
  EXPECT_EQ(whyNot(), "Needs the voice designer: download it in Settings \u25b8 Speech \u25b8 Voice engines.");
}

}  // namespace
}  // namespace tavro::app
