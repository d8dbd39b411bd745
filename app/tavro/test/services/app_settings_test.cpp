/*
 * Checks how settings travel between an AppSettings value and the JSON preferences file, and what
 * out-of-range or misspelt stored values load as. The fixture gives a test its own temporary
 * folder and a store opened on it. Values go in through the store, through a SettingsRepository
 * save or as hand-written JSON; they come back through load(), which reads the store, or through
 * file(), which parses what is on disk. Writes are awaited before either side is looked at. The
 * token test at the end stands apart and needs no store.
 */
#include "services_test_support.hpp"

#include <tavro/services/app_settings.hpp>

#include <nlohmann/json.hpp>

namespace tavro::services {
namespace {

using testing::await;
using testing::TempFolder;

// The order of the members matters: folder is made before store_, whose initialiser needs its
// path, and outlives it on the way down. GoogleTest builds a new fixture for each test, so no
// stored value passes from one test to the next.
class AppSettingsTest : public ::testing::Test {
 protected:
  PreferencesStore& store() { return *store_; }
  // A new repository is built for each call, so only the store carries state between calls.
  // voiceDefault is what voiceOn loads as when its key is missing.
  AppSettings load(bool voiceDefault = false) { return SettingsRepository(store(), voiceDefault).load(); }
  // Reads the disk rather than the store's own view, so a test sees what was really written. The
  // parse throws if there is no valid JSON, so call it after a save.
  nlohmann::json file() { return nlohmann::json::parse(testing::readFile(folder / PreferencesStore::fileName)); }

  TempFolder folder;
  std::unique_ptr<PreferencesStore> store_ = await(PreferencesStore::open(folder.path().string()));
};

TEST_F(AppSettingsTest, AnEmptyStoreLoadsEveryDefault) {
  // Only voiceOn is set by hand, as its default comes from the caller. The comparison therefore
  // also holds the struct's own initial values to what an empty store loads as.
  AppSettings expected;
  expected.voiceOn = true;
  EXPECT_EQ(load(true), expected);
  const AppSettings s = load(false);
  EXPECT_FALSE(s.voiceOn);
  EXPECT_EQ(s.aiMode, AiMode::off);
  EXPECT_EQ(s.theme, ui::TavroThemeKind::paper);
  EXPECT_EQ(s.fontScale, 1.0);
  EXPECT_TRUE(s.automaticPunctuation && s.planTabVisible && s.typewriterCursor && s.speakerColours &&
              s.smartPunctuation && s.aiHumanising && s.aiMarks && s.prerenderAudio);
  EXPECT_FALSE(s.earcons || s.spokenConfirmation || s.onboardingDone || s.cheatSheetCardSeen);
  // These are optionals, so each counts as true once it holds a value, even an empty string or a
  // zero. The whole expression is false only if none is set.
  EXPECT_FALSE(s.grammarConfigJson || s.mindMapView || s.lastWritingDay || s.autoBackupFolder || s.aiModelId ||
               s.aiFuzzerModelId || s.micDevice || s.appVoiceId || s.appVoiceEngine);
  EXPECT_EQ(s.preferredInputMode, data::InputMode::typed);
  EXPECT_EQ(s.writingDays, 0);
  EXPECT_EQ(s.aiReasoning, ai::ReasoningEffort::low);
  EXPECT_EQ(s.aiReplyLength, AiReplyLength::maximum);
  EXPECT_EQ(s.playbackSpeed, 1.0);
  EXPECT_EQ(s.micGain, 1.0);
  EXPECT_EQ(s.aiWarnUsd, 0.25);
  EXPECT_EQ(s.aiCapUsd, 1.0);
  // Opening and loading must not create the file; defaults stay unwritten until something is
  // saved.
  EXPECT_FALSE(std::filesystem::exists(folder / PreferencesStore::fileName));
}

// Stored values and what they load as: speed and the cap are bounded to
// their sliders, text size and gain only where nothing could be drawn or
// heard, and names are matched exactly.
TEST_F(AppSettingsTest, StoredValuesLoadWithTheirBoundsAndExactNames) {
  // One row: the value put under key, a check on the settings then loaded, and the words printed
  // if that check fails.
  struct Case {
    const char* key;
    PreferencesStore::Value stored;
    std::function<bool(const AppSettings&)> loaded;
    const char* what;
  };
  // The C++ type of a value picks the variant's alternative and so the setter below: 5.0 goes
  // through setDouble and std::int64_t{0} through setInt. The integer 0 for fontScale is still
  // read as a number and raised to 0.8, while the string "big" is not clamped but gives the
  // default 1.0.
  const std::vector<Case> cases = {
      {"playbackSpeed", 5.0, [](const AppSettings& s) { return s.playbackSpeed == 3.0; }, "speed above 3"},
      {"playbackSpeed", 0.5, [](const AppSettings& s) { return s.playbackSpeed == 1.0; }, "speed below 1"},
      {"aiCapUsd", 0.0, [](const AppSettings& s) { return s.aiCapUsd == 0.05; }, "cap below 0.05"},
      {"aiCapUsd", 9.0, [](const AppSettings& s) { return s.aiCapUsd == 5.0; }, "cap above 5"},
      {"aiWarnUsd", 7.0, [](const AppSettings& s) { return s.aiWarnUsd == 7.0; }, "warning unbounded on load"},
      // Past the slider's end a paragraph the editor opens can lay on one line.
      {"fontScale", 3.0, [](const AppSettings& s) { return s.fontScale == 2.0; }, "font scale past the slider"},
      {"fontScale", 2.0, [](const AppSettings& s) { return s.fontScale == 2.0; }, "font scale at the slider's end"},
      {"fontScale", 1000.0, [](const AppSettings& s) { return s.fontScale == 2.0; }, "a font no window holds"},
      {"fontScale", std::int64_t{0}, [](const AppSettings& s) { return s.fontScale == 0.8; }, "a font of no size"},
      {"micGain", 9.0, [](const AppSettings& s) { return s.micGain == 9.0; }, "gain past the slider"},
      {"micGain", 1e308, [](const AppSettings& s) { return s.micGain == 9.0; }, "a gain of 1e308"},
      {"micGain", -1.0, [](const AppSettings& s) { return s.micGain == 0.5; }, "a gain below nothing"},
      {"writingDays", std::int64_t{-1}, [](const AppSettings& s) { return s.writingDays == 0; }, "days below none"},
      {"writingDays", std::int64_t{41}, [](const AppSettings& s) { return s.writingDays == 41; }, "days"},
      {"aiMode", std::string("FULL"), [](const AppSettings& s) { return s.aiMode == AiMode::off; }, "mode in capitals"},
      {"aiMode", std::string("full"), [](const AppSettings& s) { return s.aiMode == AiMode::full; }, "mode"},
      {"mindMapView", std::string("List"), [](const AppSettings& s) { return !s.mindMapView; }, "view capital L"},
      {"mindMapView", std::string("bubbles"),
       [](const AppSettings& s) { return s.mindMapView == MindMapView::bubbles; }, "view"},
      {"preferredInputMode", std::string("Dictated"),
       [](const AppSettings& s) { return s.preferredInputMode == data::InputMode::typed; }, "input capital D"},
      {"aiReplyLength", std::string("veryLong"),
       [](const AppSettings& s) { return s.aiReplyLength == AiReplyLength::veryLong; }, "reply length"},
      {"aiReasoning", std::string("huge"),
       [](const AppSettings& s) { return s.aiReasoning == ai::ReasoningEffort::low; }, "unknown effort"},
      {"appVoice", std::string("v1"), [](const AppSettings& s) { return s.appVoiceId == "v1"; }, "app voice key"},
      {"prerenderOn", false, [](const AppSettings& s) { return !s.prerenderAudio; }, "prerender key"},
      {"grammarConfig", std::string("{}"), [](const AppSettings& s) { return s.grammarConfigJson == "{}"; },
       "grammar key"},
      {"fontScale", std::string("big"), [](const AppSettings& s) { return s.fontScale == 1.0; },
       "a value of the wrong type counts as missing"},
  };
  // All rows share one store, so each removes its key at the end and the next row starts from
  // defaults again.
  for (const Case& c : cases) {
    // The branches must be if constexpr: the lambda is compiled once for each alternative, and a
    // plain if would also have to compile setDouble with a string. A further alternative in Value
    // would need its own line here, or the lambda would end without returning a task.
    platform::Task<void> writing = std::visit(
        [&](const auto& v) -> platform::Task<void> {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) return store().setBool(c.key, v);
          if constexpr (std::is_same_v<V, double>) return store().setDouble(c.key, v);
          if constexpr (std::is_same_v<V, std::string>) return store().setString(c.key, v);
          if constexpr (std::is_same_v<V, std::int64_t>) return store().setInt(c.key, v);
        },
        c.stored);
    await(std::move(writing));
    EXPECT_TRUE(c.loaded(load())) << c.what;
    await(store().remove(c.key));
  }
}

// A file edited by hand: what it holds out of reach is written back as it
// loaded, in reach.
TEST_F(AppSettingsTest, AHandEditedFileIsWrittenBackAsItLoaded) {
  testing::writeFile(folder / PreferencesStore::fileName,
                     R"({"fontScale": 1000, "micGain": 1e308, "writingDays": -1, "playbackSpeed": 2.5})");
  // The fixture opened its store before this file was written, so it is opened again. The
  // assignment destroys the earlier store, which is why the repository takes its reference only
  // afterwards.
  store_ = await(PreferencesStore::open(folder.path().string()));
  SettingsRepository repository(store(), false);
  // The bounds are applied by load, and save then writes the bounded values: 1000 becomes 2.0,
  // 1e308 becomes 9.0 and -1 becomes 0, while 2.5 lies between 1 and 3 and stays.
  await(repository.save(repository.load()));
  const nlohmann::json stored = file();
  EXPECT_EQ(stored["fontScale"], 2.0);
  EXPECT_EQ(stored["micGain"], 9.0);
  EXPECT_EQ(stored["writingDays"], 0);
  EXPECT_EQ(stored["playbackSpeed"], 2.5);
}

TEST_F(AppSettingsTest, SaveWritesEveryKeyAndRemovesTheEmptyOptionalOnes) {
  SettingsRepository repository(store(), false);
  AppSettings s;
  s.aiModelId = "relay:one";
  s.mindMapView = MindMapView::list;
  s.appVoiceId = "voice";
  s.aiReplyLength = AiReplyLength::shortReply;
  await(repository.save(s));
  nlohmann::json stored = file();
  // 13 switches and 11 other settings that always have a value make 24 keys; the three optionals
  // set above bring it to 27. A new stored setting changes this number.
  EXPECT_EQ(stored.size(), 27u) << stored.dump();
  EXPECT_EQ(stored["aiModelId"], "relay:one");
  EXPECT_EQ(stored["mindMapView"], "list");
  // Stored names are not always the C++ ones: appVoiceId is kept as appVoice, shortReply as short
  // and prerenderAudio as prerenderOn. Renaming a field must leave its key alone, or existing
  // files lose the value.
  EXPECT_EQ(stored["appVoice"], "voice");
  EXPECT_EQ(stored["aiReplyLength"], "short");
  EXPECT_EQ(stored["prerenderOn"], true);
  EXPECT_EQ(stored["aiReasoning"], "low");
  EXPECT_EQ(repository.load(), s);

  // The keys are already in the file from the first save, so emptying the optionals has to remove
  // them. A save that merely skipped empty ones would leave the old values to come back at the
  // next load.
  s.aiModelId.reset();
  s.mindMapView.reset();
  await(repository.save(s));
  stored = file();
  EXPECT_FALSE(stored.contains("aiModelId"));
  EXPECT_FALSE(stored.contains("mindMapView"));
  EXPECT_EQ(repository.load(), s);
}

// Each switch alone turned from its default is stored under its own key
// and read back into its own field.
TEST_F(AppSettingsTest, EachSwitchIsStoredUnderItsOwnKey) {
  // Pointers to members let one loop flip and compare any switch by its key. A new switch belongs
  // in this list too.
  const std::vector<std::pair<const char*, bool AppSettings::*>> switches = {
      {"voiceOn", &AppSettings::voiceOn},
      {"automaticPunctuation", &AppSettings::automaticPunctuation},
      {"planTabVisible", &AppSettings::planTabVisible},
      {"earcons", &AppSettings::earcons},
      {"spokenConfirmation", &AppSettings::spokenConfirmation},
      {"typewriterCursor", &AppSettings::typewriterCursor},
      {"onboardingDone", &AppSettings::onboardingDone},
      {"cheatSheetCardSeen", &AppSettings::cheatSheetCardSeen},
      {"speakerColours", &AppSettings::speakerColours},
      {"smartPunctuation", &AppSettings::smartPunctuation},
      {"aiHumanising", &AppSettings::aiHumanising},
      {"aiMarks", &AppSettings::aiMarks},
      {"prerenderOn", &AppSettings::prerenderAudio},
  };
  SettingsRepository repository(store(), false);
  for (const auto& [key, field] : switches) {
    SCOPED_TRACE(key);
    // Starts from defaults in each round, so exactly one switch differs from its default when
    // saved.
    AppSettings s;
    s.*field = !(s.*field);
    await(repository.save(s));
    const nlohmann::json stored = file();
    // Looks at the whole list and not just the flipped switch, so a value written under a
    // neighbour's key shows up. at() throws if a key is missing.
    for (const auto& [otherKey, otherField] : switches) {
      EXPECT_EQ(stored.at(otherKey), s.*otherField) << otherKey;
    }
    EXPECT_EQ(repository.load(), s);
  }
}

// The model's output limit caps the result: a short reply on a model with 1024 gives 1024, while
// veryLong gives 16000 where 128000 would be allowed. For maximum, a reasoning model at high
// effort gets 128000 - 16384 = 111616. Nothing is taken off when the effort is none or not given,
// or when the model does not reason.
TEST(AiReplyLengthTest, TokensForTheModelAndItsThinking) {
  const auto model = [](std::int64_t output, bool reasoning) {
    ai::ModelInfo info;
    info.output = output;
    info.reasoning = reasoning;
    return info;
  };
  const ai::ModelInfo small = model(1024, false), big = model(128000, false), thinking = model(128000, true);
  EXPECT_EQ(tokensFor(AiReplyLength::shortReply, small, ai::ReasoningEffort::low), 1024);
  EXPECT_EQ(tokensFor(AiReplyLength::veryLong, big, ai::ReasoningEffort::low), 16000);
  EXPECT_EQ(tokensFor(AiReplyLength::maximum, thinking, ai::ReasoningEffort::high), 111616);
  EXPECT_EQ(tokensFor(AiReplyLength::maximum, thinking, ai::ReasoningEffort::none), 128000);
  EXPECT_EQ(tokensFor(AiReplyLength::maximum, thinking, std::nullopt), 128000);
  EXPECT_EQ(tokensFor(AiReplyLength::maximum, big, ai::ReasoningEffort::high), 128000);
  // Names are matched by exact case, and an unknown one falls back to maximum, the same default an
  // empty store loads.
  EXPECT_EQ(aiReplyLengthFromName("Short"), AiReplyLength::maximum);
}

}  // namespace
}  // namespace tavro::services
