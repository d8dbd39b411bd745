// A character's voice at the top of the write screen: in the running
// application over its own voice screen holder, and on a second screen over
// the voice screen's holder with the engine and the sound output played by
// the test; and the read-aloud bar's better-voices line.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../../bloc/speech_rig.hpp"
#include "../../bloc/voice_screen_fixture.hpp"

#include <tavro/audio/voices/speaker_voices.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/bloc/voices/voice_screen_cubit.hpp>
#include <tavro/data/plan_repository.hpp>

#include <gtkmm/button.h>

namespace tavro::app {
namespace {

using bloc::testing::HeldAudioOut;
using bloc::testing::NotingVoiceEngine;

class WriteCharacterVoice : public WriteTab {
 protected:
  // The second screen goes before the application it follows.
  void TearDown() override {
    // Ends the held sound first, then takes the screen out of its window before destroying it; the
    // idle run lets work still queued finish. setHere is static and would otherwise carry one
    // test's answer into the next, so it is put back.
    heldOut.finish();
    if (screen) window.remove();
    screen.reset();
    platform::testing::runUntilIdle();
    audio::BuiltinVoices::setHere(nullptr);
    WriteTab::TearDown();
  }

  // A new novel with the characters Mara and Ben and the place Harbour.
  void openWithCast(TavroAppState& state) {
    openNewProject(state);
    sceneId = *state.editor().state().docId;
    mara = services::testing::await(state.planNotes().createCodexEntry("character", "Mara"));
    ben = services::testing::await(state.planNotes().createCodexEntry("character", "Ben"));
    harbour = services::testing::await(state.planNotes().createCodexEntry("place", "Harbour"));
    // The wait covers all three entries, since the state may follow the calls that made them. A
    // failed ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return state.planNotes().state().codex.size() == 3; }, kLimit));
  }

  // A second write screen, given the voices and the voice screen's holder
  // over the running project.
  void screenHere(TavroAppState& state) {
    data::ProjectSession& session = *state.services().session;
    plan = std::make_unique<data::PlanRepository>(session);
    libraries = std::make_unique<audio::VoiceLibraries>(folder.path(), session, platform::systemClock());
    // Built last, over the plan and libraries above; the three are members because holders made
    // later point to them. The application-wide voice is read from and written to appVoice through
    // the two callbacks, where a test can see it.
    speakers = std::make_unique<audio::SpeakerVoices>(
        *libraries, session, *plan, [this] { return appVoice; },
        [this](audio::VoiceAssignment assignment) { appVoice = std::move(assignment); });
    bloc::LaterHolders later;
    later.voices = &voices;
    later.prerenderer = &prerenderer;
    later.readAloud = &reading;
    ui::write::WriteScreenLinks links = linksWith(state, later);
    // A test that wants speech sources must set rig before calling this; set later, it would not
    // reach the links.
    if (rig) links.speech.emplace(rig->sources());
    // The screen asks voiceScreen for a holder for the character it shows. hold, release and
    // onChanged do nothing here, as no background rendering is followed; openVoice records the
    // subject in place of opening a screen.
    links.characterVoice = ui::write::CharacterVoicePorts{
        .voiceScreen =
            [this, &session](audio::VoiceSubject subject) {
              return std::make_unique<bloc::VoiceScreenCubit>(
                  bloc::VoiceScreenLinks{.hold = [] {},
                                         .release = [] {},
                                         .project = &session,
                                         .voices = speakers.get(),
                                         .libraries = libraries.get(),
                                         .studio = &studio,
                                         .onChanged = []() -> platform::Task<void> { co_return; }},
                  std::move(subject));
            },
        .openVoice = [this](audio::VoiceSubject subject) { opened.push_back(std::move(subject)); }};
    screen = std::make_unique<ui::write::WriteScreen>(std::move(links));
    window.add(*screen);
    ui::testing::settleAt(window, 900, 600);
  }

  // Both conditions matter: the id alone can already be the new one while the document is still
  // loading. The idle run after it lets the row above the text follow.
  void open(TavroAppState& state, const std::string& docId) {
    state.editor().add(bloc::EditorOpenRequested(docId));
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          const auto& editor = state.editor().state();
          return editor.docId == docId && editor.status != bloc::EditorStatus::loading;
        },
        kLimit));
    platform::testing::runUntilIdle();
  }

  // Saves a changed copy of the project's metadata, since the update is handed the present one as
  // const. With nullopt the project has no narrator.
  void narratedBy(TavroAppState& state, std::optional<std::string> narrator) {
    services::testing::await(state.services().session->updateMeta(
        [narrator](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratedBy = narrator;
          return changed;
        },
        "Narrated by"));
    platform::testing::runUntilIdle();
  }

  // These helpers search window alone. The application's own write screen is up at the same time
  // and can have widgets with the same keys, which a search through its window would find instead.
  bool here(const std::string& key) { return showsIn(window, key); }
  std::string textHere(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(window, key));
    return label ? std::string(label->get_text()) : "(no label " + key + ")";
  }
  // The tooltip tells the button's state: "Hear Mara" when silent, "Stop" while her voice plays.
  // The tests wait on it to know that playing has begun or ended.
  std::string hearTip() {
    auto* button = platform::ui::findKeyed(window, "character.voice.hear");
    return button ? std::string(button->get_tooltip_text()) : "(no hear button)";
  }
  void clickHere(const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(window, key));
    ASSERT_NE(button, nullptr) << key;
    button->clicked();
    platform::testing::runUntilIdle();
  }

  platform::testing::TempFolder folder;
  std::unique_ptr<data::PlanRepository> plan;
  std::unique_ptr<audio::VoiceLibraries> libraries;
  audio::VoiceAssignment appVoice;
  std::unique_ptr<audio::SpeakerVoices> speakers;
  bloc::testing::ScriptedStudio studio;
  HeldAudioOut heldOut;
  bloc::testing::RecordingVoices voices;
  bloc::testing::RecordingPrerenderer prerenderer;
  bloc::testing::RecordingReadAloud reading;
  std::unique_ptr<bloc::testing::SpeechRig> rig;  // the voices on a computer, where a test wants them
  std::vector<audio::VoiceSubject> opened;
  std::string sceneId, mara, ben, harbour;
  std::unique_ptr<ui::write::WriteScreen> screen;
  Gtk::Window window;
};

TEST_F(WriteCharacterVoice, TheRunningApplicationShowsACharactersVoiceAndOpensTheVoiceScreenForThem) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openWithCast(state);
  open(state, "codex:" + mara);
  waitFor("character.voice." + mara);
  EXPECT_EQ(labelText("character.voice.name"), "Voice: Same as the narrator");
  click("character.voice.open");
  waitFor("voice.screen");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return labelText("voice.title") == "Mara\u2019s voice"; }, kLimit))
      << labelText("voice.title");
}

TEST_F(WriteCharacterVoice, TheRowNamesTheVoiceAndWhetherTheCharacterNarrates) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openWithCast(state);
  screenHere(state);
  // The entry stores just the id v7; the name Warm comes from the voices holder below. Both are
  // needed for the row to read "Voice: Warm".
  services::testing::await(plan->updateCodexEntry(ben, [](const format::CodexEntry& entry) {
    format::CodexEntry changed = entry;
    changed.voice = "v7";
    return changed;
  }));
  voices.names["v7"] = "Warm";

  struct Case {
    const char* name;
    std::string docId;
    std::optional<std::string> narrator;
    bool builtins;
    std::optional<std::string> voice;  // none: no row
    bool narratorLine;
  };
  // Mara has no voice of her own. As narrator she gets the built-in one, or "No voice yet" where
  // there is none; when Ben narrates, she reads as the narrator does. Places, scenes and unknown
  // ids have no row.
  const std::vector<Case> cases{
      {"a place", "codex:" + harbour, std::nullopt, true, std::nullopt, false},
      {"a scene", sceneId, std::nullopt, true, std::nullopt, false},
      {"no such character", "codex:nobody", std::nullopt, true, std::nullopt, false},
      {"the narrator, built-in voices here", "codex:" + mara, mara, true, "Voice: Vuzirivovu male", true},
      {"the narrator without built-in voices", "codex:" + mara, mara, false, "Voice: No voice yet", true},
      {"another character", "codex:" + mara, ben, true, "Voice: Same as the narrator", false},
      {"a character with a named voice", "codex:" + ben, std::nullopt, true, "Voice: Warm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the scene first: cases in a row show Mara, and without leaving her entry the next
    // would open a document already open, which could keep the row made for the old narrator and
    // voices.
    open(state, sceneId);
    narratedBy(state, c.narrator);
    prerenderer.builtinVoices = c.builtins;
    open(state, c.docId);
    if (!c.voice) {
      EXPECT_FALSE(here("character.voice"));
      continue;
    }
    ASSERT_TRUE(platform::testing::waitUntil([&] { return here("character.voice"); }, kLimit));
    // "codex:" is six characters, so substr(6) leaves the entry's id, which ends the row's key.
    EXPECT_TRUE(here("character.voice." + c.docId.substr(6)));
    EXPECT_EQ(textHere("character.voice.name"), *c.voice);
    EXPECT_EQ(here("character.voice.narrator"), c.narratorLine);
    EXPECT_FALSE(here("character.voice.error"));
  }
}

TEST_F(WriteCharacterVoice, HearPlaysStopsAndReadsAChangedVoiceAgainAndTheRowOpensTheVoiceScreen) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openWithCast(state);
  narratedBy(state, mara);
  audio::BuiltinVoices::setHere([] { return true; });
  auto engine = std::make_shared<NotingVoiceEngine>();
  studio.builtin = engine;
  // The held output keeps a sound playing until it is stopped or finished, which gives the test
  // time to see "Stop" and press it.
  studio.output = &heldOut;
  screenHere(state);
  open(state, "codex:" + mara);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return here("character.voice"); }, kLimit));
  EXPECT_EQ(hearTip(), "Hear Mara");

  // Not loaded yet: the first press loads the voice, then hears it.
  clickHere("character.voice.hear");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return hearTip() == "Stop"; }, kLimit));
  ASSERT_EQ(engine->calls.size(), 1u);
  // Mara has no voice of her own but narrates, so what the engine is given is the narrator's
  // built-in voice.
  EXPECT_EQ(engine->calls[0].reference, "tinyvoca:m2");
  clickHere("character.voice.hear");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return hearTip() == "Hear Mara"; }, kLimit));
  EXPECT_EQ(heldOut.stops, 1 + 1) << "hearing stops what plays before it starts, and Stop stops it";

  // Her voice changed elsewhere: the row reads it again and hears the new one.
  voices.names[audio::BuiltinVoices::female] = "Vuzirivovu female";
  services::testing::await(plan->updateCodexEntry(mara, [](const format::CodexEntry& entry) {
    format::CodexEntry changed = entry;
    changed.voice = audio::BuiltinVoices::female;
    return changed;
  }));
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return textHere("character.voice.name") == "Voice: Vuzirivovu female"; }, kLimit));
  clickHere("character.voice.hear");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return engine->calls.size() == 2; }, kLimit));
  EXPECT_EQ(engine->calls[1].reference, "tinyvoca:f2");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return hearTip() == "Stop"; }, kLimit));

  // Leaving the entry while it plays stops the sound.
  const int stops = heldOut.stops;
  open(state, sceneId);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return heldOut.stops > stops; }, kLimit));
  EXPECT_FALSE(here("character.voice"));

  // Nothing that can read it: the error in place of the narrator's line.
  studio.builtin = nullptr;
  open(state, "codex:" + mara);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return here("character.voice"); }, kLimit));
  EXPECT_TRUE(here("character.voice.narrator"));
  clickHere("character.voice.hear");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return here("character.voice.error"); }, kLimit));
  EXPECT_EQ(textHere("character.voice.error"), bloc::VoiceScreenCubit::kNothingReads);
  EXPECT_FALSE(here("character.voice.narrator"));

  clickHere("character.voice.open");
  EXPECT_EQ(opened, (std::vector<audio::VoiceSubject>{audio::CharacterVoice{mara}}));
}

TEST_F(WriteCharacterVoice, KeysReachTheRowAndBothLooksArePictured) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openWithCast(state);
  rig = std::make_unique<bloc::testing::SpeechRig>();
  // Name and size come from the rig's own model table, so what the hub serves matches the file the
  // rig lists.
  const audio::VoicePackFile& light = rig->files.models.at(audio::VoicePack::light);
  rig->hub.serve(light.name, light.size, audio::testing::FakeModelHub::Mode::held);
  screenHere(state);
  open(state, "codex:" + ben);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return here("character.voice"); }, kLimit));
  // An emitted state stands in for a real reading: the bar and its better-voices line come up
  // without a sentence being spoken.
  bloc::ReadAloudState playing;
  playing.playing = true;
  playing.index = 2;
  playing.total = 12;
  playing.rate = 1.5;
  reading.emit(playing);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return here("readAloud.better.get"); }, kLimit))
      << "the better-voices line in the read-aloud bar";
  // The bar came in with the reading; the keyboard follows the laid-out order.
  ui::testing::settleAt(window, 900, 600);

  // The walk starts at the hear button. It gives back a set, so walked lists the keys in sorted
  // order, not in the order the focus took.
  const std::set<std::string> reached =
      ui::testing::keysReachedByKeyboard(window, *platform::ui::findKeyed(window, "character.voice.hear"));
  std::string walked;
  for (const auto& key : reached) walked += key + " ";
  EXPECT_TRUE(reached.count("character.voice.open")) << "the row's way to the voice screen; reached " << walked;
  EXPECT_TRUE(reached.count("readAloud.better.get")) << "the better-voices offer; reached " << walked;
  EXPECT_TRUE(reached.count("readAloud.stop")) << walked;

  // Both themes are drawn by the same screen, switched while it shows; the idle run lets the new
  // colours reach the widgets before the picture is saved.
  for (const auto& [theme, look] :
       {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
    services::testing::await(state.settings().setTheme(theme));
    platform::testing::runUntilIdle();
    const auto path = ui::testing::savePng(window, std::string("write-character-voice-") + look);
    // Looks for drawn content inside the row and the bar separately, so one left blank fails even
    // when the rest of the window is full.
    EXPECT_GT(ui::testing::inkIn(path, window, *platform::ui::findKeyed(window, "character.voice")), 50) << path;
    EXPECT_GT(ui::testing::inkIn(path, window, *platform::ui::findKeyed(window, "readAloud.bar")), 50) << path;
  }
}

}  // namespace
}  // namespace tavro::app
