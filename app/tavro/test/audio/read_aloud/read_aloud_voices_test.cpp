/*
 * Checks which voice reads and when the app's own voice is given up for the session. The fixture
 * joins real preferences, studio and libraries to a recording system voice, and gathers notices
 * and log entries as strings. Late starts are reported by calling fellBehind, whose effect depends
 * on earlier calls and on the speed factor stored before the voices are built. Settings are read
 * through a callback, so a test may change them midway.
 */
#include <tavro/audio/read_aloud/read_aloud_voices.hpp>

#include "../../generated_project.hpp"
#include "../audio_test_support.hpp"
#include "../speech_doubles.hpp"

#include <tavro/data/project_session.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

namespace tavro::audio {
namespace {

using testing::await;
using Spoken = std::pair<std::string, std::optional<double>>;

// The reading voices over a studio without any engine, so every reading
// ends at the system voice.
class ReadAloudVoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = await(services::PreferencesStore::open(folder.path().string()));
    // Has to be stored before the VoiceSpeed objects are built over these preferences. Left unset,
    // the factor is logged as null.
    if (liveFactor) await(prefs->setDouble(VoiceSpeed::liveKey, *liveFactor));
    liveSpeed = std::make_unique<VoiceSpeed>(*prefs);
    zezuzSpeed = std::make_unique<VoiceSpeed>(*prefs, VoiceSpeed::zezuzKey);
    basic = std::make_unique<BasicVoice>(*prefs);
    StudioParts parts;
    // The parts take plain pointers to members of the fixture, which keeps ownership of them.
    parts.basicVoice = basic.get();
    parts.audioOut = &out;
    parts.voicePacks = &packs;
    parts.liveSpeed = liveSpeed.get();
    parts.zezuzSpeed = zezuzSpeed.get();
    studio = std::make_unique<VoiceStudio>(std::move(parts), clock);
    libraries = std::make_unique<VoiceLibraries>(folder.path(), *projects.session, clock);
    ReadAloudNotices notices;
    // This notice is kept without a prefix, while the other two get "session: " or "once: ", so
    // one list shows both the kind and the order of what was shown.
    notices.voiceFellBack = [this](const std::string& text) { shown.push_back(text); };
    notices.tooSlowForSession = [this](const std::string& text, const std::string& readingNow) {
      shown.push_back("session: " + text + " [" + readingNow + "]");
    };
    notices.slowOnce = [this](const std::string& text) { shown.push_back("once: " + text); };
    notices.log = [this](const std::string& event, const nlohmann::ordered_json& fields) {
      logged.push_back(event + " " + fields.dump());
    };
    // The settings go in as a function and not as a copy, so changes made after this line still
    // count.
    voices = std::make_unique<ReadAloudVoices>(
        *studio, *libraries, system, gate, [this] { return settings; }, clock, std::move(notices));
  }

  std::optional<double> liveFactor;
  ReadAloudVoices::Settings settings;
  platform::testing::FakeClock clock;
  platform::testing::TempFolder folder;
  tavro::testing::GeneratedLibrary projects;
  std::unique_ptr<services::PreferencesStore> prefs;
  std::unique_ptr<VoiceSpeed> liveSpeed;
  std::unique_ptr<VoiceSpeed> zezuzSpeed;
  std::unique_ptr<BasicVoice> basic;
  testing::RecordingOut out;
  VoicePacksRepository packs{folder.path(), nullptr, nullptr, VoicePackFiles::published("http://127.0.0.1:1", "x")};
  std::unique_ptr<VoiceStudio> studio;
  std::unique_ptr<VoiceLibraries> libraries;
  testing::RecordingVoice system;
  services::SpeechGate gate{clock};
  // Declared after the studio, libraries, system voice and gate it is built over, and so destroyed
  // before them.
  std::unique_ptr<ReadAloudVoices> voices;
  std::vector<std::string> shown;
  std::vector<std::string> logged;
};

TEST_F(ReadAloudVoicesTest, WithoutAnEngineTheAppVoiceReadsThroughTheSystemVoiceBehindTheGate) {
  std::vector<bool> closedWhileSpeaking;
  // Samples the gate from inside the system voice, the one moment at which it has to be closed.
  system.whileSpeaking = [&] { closedWhileSpeaking.push_back(gate.closed()); };
  EXPECT_FALSE(gate.closed());
  await(voices->appVoice().speak("Saved the chapter.", 1.5));
  EXPECT_EQ(system.spoken, (std::vector<Spoken>{{"Saved the chapter.", 1.5}}));
  // One entry means one utterance, and true means the gate was closed during it.
  EXPECT_EQ(closedWhileSpeaking, std::vector<bool>{true});
  // Compares addresses: asking twice must give the same object, not an equal one.
  EXPECT_EQ(&voices->appVoice(), &voices->appVoice());
  EXPECT_EQ(voices->tavroEngine(), nullptr);
  // Having no engine at all is no falling back, so the user is told nothing.
  EXPECT_TRUE(shown.empty());
}

TEST_F(ReadAloudVoicesTest, EachCharacterKeepsOneVoiceAndTheNarratorHasItsOwn) {
  auto& first = voices->voiceFor("c1", nullptr);
  EXPECT_EQ(&voices->voiceFor("c1", nullptr), &first);
  EXPECT_NE(&voices->voiceFor("c2", nullptr), &first);
  EXPECT_NE(&voices->narrator(), &first);
  await(voices->narrator().speak("Once upon a time.", std::nullopt));
  EXPECT_EQ(system.spoken.back().first, "Once upon a time.");
}

TEST_F(ReadAloudVoicesTest, WithoutAFactorTheThirdLateStartHandsOverForTheSession) {
  voices->fellBehind();
  voices->fellBehind();
  // Two late starts are still forgiven. Each shows the mild notice, and the flag turns only at the
  // third.
  EXPECT_FALSE(liveSpeed->fellBehind);
  voices->fellBehind();
  EXPECT_TRUE(liveSpeed->fellBehind);
  voices->fellBehind();  // already behind: nothing more
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "once: The voice took too long to start, so the system voice read that part.",
                       "once: The voice took too long to start, so the system voice read that part.",
                       "session: This device makes the voice more slowly than it reads, so the system voice is "
                       "reading. [system]"}));
  // All three counted starts are logged, while the fourth call adds neither a notice nor a log
  // entry.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[2], R"(voice too slow {"factor":null,"waits":3,"forTheSession":true})");
  EXPECT_FALSE(studio->readsAloud());
}

class ReadAloudVoicesSlowTest : public ReadAloudVoicesTest {
 protected:
  // Set in the constructor because GoogleTest runs SetUp after it, and SetUp is where the factor
  // is stored.
  ReadAloudVoicesSlowTest() { liveFactor = 1.3; }
};

TEST_F(ReadAloudVoicesSlowTest, AKnownSlowFactorHandsOverAtTheFirstLateStart) {
  voices->fellBehind();
  EXPECT_TRUE(liveSpeed->fellBehind);
  // With the factor known there is no need to count, so the handover is logged with "waits" at 0.
  EXPECT_EQ(voices->slowStarts(), 0);
  ASSERT_EQ(shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(shown[0].rfind("session: ", 0), 0u);
  EXPECT_EQ(logged[0], R"(voice too slow {"factor":1.3,"waits":0,"forTheSession":true})");
}

TEST_F(ReadAloudVoicesTest, TheFirstWaitGrowsWhileTheReaderIsCold) {
  EXPECT_EQ(voices->firstWait("Two words."), std::chrono::seconds(5));
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "word ";
  // Twenty words take 12 s, which fits 0.6 s a word; two words would come to 1.2 s and get the
  // least wait of 5 s.
  EXPECT_EQ(voices->firstWait(twenty), std::chrono::seconds(12));
  // The background renderer shares the engine while a pass runs.
  settings.prerendering = true;
  // The same two words go from 5 s to 20 s on the same object, which shows that the settings are
  // asked for at each call.
  EXPECT_EQ(voices->firstWait("Two words."), std::chrono::seconds(20));
}

}  // namespace
}  // namespace tavro::audio
