#include "../view_test_support.hpp"

#include "../../bloc/fake_file_service.hpp"
#include "../../bloc/speech_rig.hpp"
#include "../../bloc/voice_design_doubles.hpp"
#include "../../bloc/voice_screen_fixture.hpp"

#include <tavro/ui/speech/better_voices_line.hpp>
#include <tavro/ui/speech/my_voices_screen.hpp>
#include <tavro/ui/speech/voice_screen.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_voices/wav_file.hpp>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::ui::speech {
namespace {

using audio::EngineRole;
using audio::EngineState;
using bloc::testing::engineRow;
using bloc::testing::HeldDesigner;
using bloc::testing::kLimit;
using bloc::testing::quietSpeech;
using bloc::testing::ScriptedStudio;
using bloc::testing::SpeechRig;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using testing::GtkStarted;
using testing::shown;
using voices::VoiceEngineKindId;

std::string textOf(const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(shown(key));
  return label ? label->get_text().raw() : "(not shown)";
}

Gtk::Button* buttonOf(const std::string& key) { return dynamic_cast<Gtk::Button*>(shown(key)); }

// The voice screen and "My voices" over real voice libraries and speaker
// voices in a generated project; the engines are the test's.
class VoiceScreenViewTest : public ::testing::Test, private GtkStarted {
 protected:
  VoiceScreenViewTest() {
    rig.projects.create("Voices", format::ProjectType::novel);
    anna = tavro::testing::awaitTask(plan.createCodexEntry("character", "Anna"));
    audio::BuiltinVoices::setHere([] { return true; });
    takes = std::make_unique<bloc::VoiceTakesCubit>(
        bloc::VoiceTakesParts{.engineGraph = [this]() -> std::shared_ptr<voices::VoiceEngine> { return graph; },
                              .hold = [] {},
                              .release = [] {},
                              .ready = [](int) {},
                              .preferences = rig.prefs.get(),
                              .clock = &rig.clock,
                              .random = [](std::size_t bound) -> std::size_t { return 7 % bound; }});
    // One engine here makes voices.
    studio.design = audio::VoicePack::design;
    studio.engines = {engineRow("qwen-design", VoiceEngineKindId::qwen, {EngineRole::makesVoices},
                                EngineState::installed, audio::VoicePack::design)};
  }
  ~VoiceScreenViewTest() override {
    for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
      if (open != &window) open->hide();
    }
    window.remove();
    // The screen closes its holder in the background.
    runUntilIdle();
    platform::testing::waitUntilDone(takes->close(), kLimit);
    audio::BuiltinVoices::setHere(nullptr);
  }

  VoiceScreen& open(audio::VoiceSubject subject) {
    window.remove();
    VoiceScreenViewLinks links{bloc::VoiceScreenLinks{[] {}, [] {}, rig.projects.session.get(), &speakers,
                                                      &rig.libraries, &studio, [this] { return rig.voices->load(); }},
                               *takes};
    links.aiOn = [this] { return aiOn; };
    links.voiceForCharacter = [this](std::string name, std::string notes) -> platform::Task<ai::VoiceDescription> {
      asked.push_back(name + "|" + notes);
      if (heldAnswer) {
        platform::Task<ai::VoiceDescription> answering = heldAnswer->task();
        co_return co_await answering;
      }
      co_return ai::VoiceDescription{0, "A dry voice for " + name, "Hello."};
    };
    links.creditsSpent = [this](long long credits) { creditsSpent += credits; };
    links.plan = &plan;
    links.files = &files;
    auto* screen = Gtk::make_managed<VoiceScreen>(std::move(links), std::move(subject));
    window.add(*screen);
    settle();
    EXPECT_TRUE(waitUntil([&] { return shown("voice.tabs") != nullptr; }, kLimit)) << "never loaded";
    settle();
    return *screen;
  }
  void settle() {
    runUntilIdle();
    testing::settleAt(window, 560, 900);
  }
  void press(const std::string& key) {
    ASSERT_TRUE(waitUntil([&] { return buttonOf(key) != nullptr; }, kLimit)) << key << " never showed";
    ASSERT_TRUE(buttonOf(key)->is_sensitive()) << key;
    buttonOf(key)->clicked();
    settle();
  }
  void openTab(const char* name) { press(std::string("voice.tabs.") + name); }
  void type(const std::string& key, const std::string& text) {
    auto* field = dynamic_cast<Gtk::TextView*>(shown(key));
    ASSERT_NE(field, nullptr) << key;
    field->get_buffer()->set_text(text);
    settle();
  }
  // Answers the prompt that shows with the text, or cancels it.
  std::string answerPrompt(std::optional<std::string> text) {
    EXPECT_TRUE(waitUntil([] { return shown("prompt.field") != nullptr; }, kLimit));
    auto* field = dynamic_cast<Gtk::Entry*>(shown("prompt.field"));
    const std::string offered = field ? field->get_text().raw() : "(no prompt)";
    if (text && field) field->set_text(*text);
    runUntilIdle();
    if (auto* button = buttonOf(text ? "prompt.ok" : "prompt.cancel")) button->clicked();
    settle();
    return offered;
  }
  void finishTake() {
    const std::size_t asked = designer->calls.size();
    rig.clock.advance(std::chrono::seconds(2));
    designer->calls.back().reply.complete(quietSpeech(1.0));
    ASSERT_TRUE(waitUntil([&] { return takes->state().making == 0 || designer->calls.size() > asked; }, kLimit));
    settle();
  }
  std::vector<std::string> takeRows() {
    std::vector<std::string> rows;
    for (int number = 1; number <= 9; ++number) {
      if (shown("voice.take." + std::to_string(number)))
        rows.push_back(textOf("voice.take." + std::to_string(number) + ".title"));
    }
    return rows;
  }
  void savePngs(const std::string& name) {
    settle();
    testing::savePng(window, name);
  }

  SpeechRig rig;
  data::PlanRepository plan{*rig.projects.session};
  audio::VoiceAssignment appVoice;
  audio::SpeakerVoices speakers{rig.libraries, *rig.projects.session, plan, [this] { return appVoice; },
                                [this](audio::VoiceAssignment assignment) { appVoice = std::move(assignment); }};
  ScriptedStudio studio;
  std::shared_ptr<HeldDesigner> designer = std::make_shared<HeldDesigner>();
  std::shared_ptr<voices::VoiceEngine> graph = designer;
  std::unique_ptr<bloc::VoiceTakesCubit> takes;
  bool aiOn = true;
  bloc::testing::FakeFileService files;
  std::vector<std::string> asked;
  // When set, the answers wait for it.
  std::optional<platform::Completer<ai::VoiceDescription>> heldAnswer;
  long long creditsSpent = 0;
  std::string anna;
  Gtk::Window window;
};

TEST_F(VoiceScreenViewTest, ANewShelfVoiceOpensWithNothingOnStageAndEachTabShows) {
  studio.engines.push_back(
      engineRow("tinyvoca", VoiceEngineKindId::tinyvoca, {EngineRole::reads}, EngineState::builtIn));
  studio.builtin = std::make_shared<bloc::testing::NotingVoiceEngine>();
  open(audio::ShelfVoice{});
  EXPECT_EQ(textOf("voice.title"), "New voice");
  EXPECT_EQ(textOf("voice.staged"), "No voice yet: choose one below");
  EXPECT_FALSE(buttonOf("voice.hear")->is_sensitive());
  EXPECT_FALSE(buttonOf("voice.saveToShelf")->is_sensitive());
  EXPECT_EQ(shown("voice.none"), nullptr);
  EXPECT_NE(shown("voice.shelf.empty"), nullptr);
  EXPECT_NE(shown("voice.builtin.m2"), nullptr);
  EXPECT_NE(shown("voice.builtin.f2"), nullptr);
  EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton*>(shown("voice.tabs.shelf"))->get_active());
  savePngs("voice-new-shelf");

  // A built-in voice on stage is read by the built-in engine only, and is
  // not kept on the shelf.
  press("voice.builtin.m2");
  EXPECT_EQ(textOf("voice.staged"), "Vuzirivovu male");
  EXPECT_EQ(textOf("voice.builtin.m2.onStage"), "On stage");
  EXPECT_FALSE(buttonOf("voice.saveToShelf")->is_sensitive());
  EXPECT_EQ(textOf("voice.readBy.note"),
            "The built-in voices are always read by Vuzirivovu, the same on every device.");
  EXPECT_FALSE(buttonOf("voice.readBy")->is_sensitive());
  auto* line = dynamic_cast<Gtk::Entry*>(shown("voice.line"));
  ASSERT_NE(line, nullptr);
  line->set_text("Hello from the stage.");
  press("voice.hear");
  ASSERT_TRUE(waitUntil([&] { return !studio.builtin->calls.empty(); }, kLimit));
  EXPECT_THAT(studio.builtin->calls.front().text, ::testing::EndsWith("Hello from the stage."));
  savePngs("voice-new-shelf-builtin");

  openTab("describe");
  EXPECT_NE(shown("voice.tab.describe"), nullptr);
  EXPECT_NE(shown("voice.madeWith"), nullptr);
  EXPECT_TRUE(buttonOf("voice.make")->is_sensitive());
  EXPECT_EQ(shown("voice.describe.ai"), nullptr) << "only a character's notes can describe a voice";
  savePngs("voice-new-shelf-describe");

  openTab("recording");
  EXPECT_NE(shown("voice.recording.prompt"), nullptr);
  EXPECT_EQ(shown("voice.recording.words"), nullptr) << "no words without a clip";
  savePngs("voice-new-shelf-recording");
}

// Hear shows its wait while the line is made, then turns into Stop while
// the line plays; both held until the test lets them go.
TEST_F(VoiceScreenViewTest, HearWaitsWhileTheLineIsMadeAndBecomesStopWhileItPlays) {
  studio.engines.push_back(
      engineRow("tinyvoca", VoiceEngineKindId::tinyvoca, {EngineRole::reads}, EngineState::builtIn));
  studio.builtin = std::make_shared<bloc::testing::NotingVoiceEngine>();
  platform::Completer<void> making;
  platform::Completer<void> playing;
  studio.builtin->hold = making;
  studio.out.hold = playing;
  open(audio::ShelfVoice{});
  press("voice.builtin.m2");
  const std::string idleLabel = buttonOf("voice.hear")->get_label().raw();
  press("voice.hear");
  ASSERT_TRUE(waitUntil([&] { return !studio.builtin->calls.empty(); }, kLimit));
  settle();
  EXPECT_THAT(textOf("voice.hear.wait"), ::testing::StartsWith("Reading the line"));
  EXPECT_FALSE(buttonOf("voice.hear")->is_sensitive());
  savePngs("voice-hear-making");

  making.complete();
  ASSERT_TRUE(waitUntil([&] { return !studio.out.played.empty(); }, kLimit));
  settle();
  EXPECT_EQ(shown("voice.hear.wait"), nullptr);
  EXPECT_EQ(buttonOf("voice.hear")->get_label(), "Stop");
  EXPECT_TRUE(buttonOf("voice.hear")->is_sensitive());
  savePngs("voice-hear-playing");

  playing.complete();
  ASSERT_TRUE(waitUntil(
      [&] {
        settle();
        return buttonOf("voice.hear")->get_label() == idleLabel;
      },
      kLimit));
  EXPECT_TRUE(buttonOf("voice.hear")->is_sensitive());
}

TEST_F(VoiceScreenViewTest, TheNarratorAndACharacterOfferNoVoiceOfTheirOwn) {
  struct Case {
    audio::VoiceSubject subject;
    const char* title;
    const char* noVoice;
    bool notesButton;
    const char* png;
  };
  const Case cases[] = {
      {audio::NarratorVoice{}, "Narrator\u2019s voice", "No voice of their own", false, "voice-narrator"},
      {audio::CharacterVoice{anna}, "Anna\u2019s voice", "No voice of their own", true, "voice-character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    open(c.subject);
    EXPECT_EQ(textOf("voice.title"), c.title);
    ASSERT_NE(shown("voice.none"), nullptr);
    EXPECT_EQ(textOf("voice.none.title"), c.noVoice);
    EXPECT_EQ(textOf("voice.none.onStage"), "On stage");
    savePngs(c.png);
    openTab("describe");
    EXPECT_EQ(shown("voice.describe.ai") != nullptr, c.notesButton);
    savePngs(std::string(c.png) + "-describe");
    openTab("recording");
    savePngs(std::string(c.png) + "-recording");
  }
}

TEST_F(VoiceScreenViewTest, ACharactersNotesFillTheDescriptionAndAiOffHidesTheButton) {
  open(audio::CharacterVoice{anna});
  openTab("describe");
  auto* ask = buttonOf("voice.describe.ai");
  ASSERT_NE(ask, nullptr);
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(ask->gobj()))),
               "Describe the voice from Anna\u2019s notes");
  ask->clicked();
  ASSERT_TRUE(waitUntil([&] { return takes->state().description == "A dry voice for Anna"; }, kLimit));
  settle();
  auto* field = dynamic_cast<Gtk::TextView*>(shown("voice.describe.text"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get_buffer()->get_text().raw(), "A dry voice for Anna");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, 5), "Anna|");

  aiOn = false;
  open(audio::CharacterVoice{anna});
  openTab("describe");
  EXPECT_EQ(shown("voice.describe.ai"), nullptr);
}

// The screen can go (the author goes back) while the answer is on its way:
// the answer touches nothing of it, and what it cost is still counted.
TEST_F(VoiceScreenViewTest, AnAnswerFromTheNotesThatEndsAfterTheScreenWentCountsItsCreditsAlone) {
  heldAnswer.emplace();
  VoiceScreen& screen = open(audio::CharacterVoice{anna});
  openTab("describe");
  press("voice.describe.ai");
  ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }, kLimit));
  // As the router closes a page: taken out of the window, then deleted.
  window.remove();
  delete &screen;
  runUntilIdle();
  ASSERT_EQ(shown("voice.tabs"), nullptr);
  heldAnswer->complete(ai::VoiceDescription{3, "A dry voice for Anna", "Hello."});
  runUntilIdle();
  EXPECT_EQ(creditsSpent, 3);
  EXPECT_EQ(takes->state().description, "");
}

TEST_F(VoiceScreenViewTest, MakeThreeGivesTakeRowsAndStopDuringTheSecondLeavesTwo) {
  struct Case {
    audio::VoiceSubject subject;  // each case a screen of its own
    int stopDuring;               // 0: no stop
    std::vector<std::string> rows;
  };
  const Case cases[] = {{audio::ShelfVoice{}, 0, {"Take 1", "Take 2", "Take 3"}},
                        {audio::NarratorVoice{}, 2, {"Take 1", "Take 2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopDuring);
    open(c.subject);
    openTab("describe");
    type("voice.describe.text", "A gravelly man");
    ASSERT_EQ(takes->state().description, "A gravelly man");
    press("voice.make");
    for (int take = 1; take <= 3 && takes->state().making > 0; ++take) {
      ASSERT_TRUE(waitUntil([&] { return designer->calls.size() == static_cast<std::size_t>(take); }, kLimit));
      settle();
      EXPECT_EQ(textOf("voice.making").substr(0, 16), "Making take " + std::to_string(take) + " of");
      if (take == c.stopDuring) {
        press("voice.stop");
        EXPECT_EQ(textOf("voice.making"), "Stopping after this take\u2026");
        EXPECT_FALSE(buttonOf("voice.stop")->is_sensitive());
      }
      finishTake();
    }
    ASSERT_TRUE(waitUntil([&] { return takes->state().making == 0; }, kLimit));
    settle();
    EXPECT_EQ(takeRows(), c.rows);
    EXPECT_EQ(designer->calls.front().description, "A gravelly man");
    EXPECT_TRUE(buttonOf("voice.make")->is_sensitive());
    EXPECT_EQ(shown("voice.making"), nullptr);
    savePngs(c.stopDuring ? "voice-takes-stopped" : "voice-takes");
    designer->calls.clear();
    // Leaving the screen gives the takes up for the next one.
    window.remove();
    runUntilIdle();
  }
}

TEST_F(VoiceScreenViewTest, WithoutAnEngineGraphMakeThreeSaysNothingCanMakeVoices) {
  graph = nullptr;
  open(audio::ShelfVoice{});
  openTab("describe");
  press("voice.make");
  ASSERT_TRUE(waitUntil([] { return shown("voice.takes.error") != nullptr; }, kLimit));
  EXPECT_EQ(textOf("voice.takes.error"),
            "The takes couldn\u2019t be made. (Nothing on this computer can make voices yet.)");
  EXPECT_TRUE(takeRows().empty());
}

TEST_F(VoiceScreenViewTest, AStagedTakeSavedGoesToMyVoicesWhereItIsRenamedAndDeleted) {
  open(audio::ShelfVoice{});
  openTab("describe");
  type("voice.describe.text", "A gravelly man");
  press("voice.make");
  for (int take = 0; take < 3; ++take) {
    ASSERT_TRUE(
        waitUntil([&] { return !designer->calls.empty() && !designer->calls.back().reply.isSettled(); }, kLimit));
    finishTake();
  }
  press("voice.take.2");
  EXPECT_EQ(textOf("voice.take.2.onStage"), "On stage");
  press("voice.use");
  // The prompt offers the take's name, free among the shelf's names.
  const std::string offered = answerPrompt(std::string("Gravel"));
  EXPECT_EQ(offered, "A gravelly");
  ASSERT_TRUE(waitUntil([&] { return !rig.voices->state().shelf.empty(); }, kLimit));
  const audio::SavedVoice saved = rig.voices->state().shelf.front();
  EXPECT_EQ(saved.name, "Gravel");

  window.remove();
  runUntilIdle();
  window.add(*Gtk::make_managed<MyVoicesScreen>(MyVoicesLinks{*rig.voices, nullptr}));
  settle();
  const std::string row = "myVoices." + saved.id;
  ASSERT_TRUE(waitUntil([&] { return shown(row) != nullptr; }, kLimit));
  EXPECT_EQ(textOf(row + ".title"), "Gravel");
  EXPECT_EQ(shown("myVoices.empty"), nullptr);
  savePngs("my-voices");

  auto choose = [&](const std::string& entry) {
    press(row + ".menu");
    ASSERT_TRUE(waitUntil([&] { return testing::findInAnyWindow(entry) != nullptr; }, kLimit));
    auto& item = *static_cast<Gtk::MenuItem*>(testing::findInAnyWindow(entry));
    auto& menu = *static_cast<Gtk::Menu*>(item.get_parent());
    menu.select_item(item);
    menu.activate_item(item);
    settle();
  };
  choose(row + ".rename");
  ASSERT_TRUE(waitUntil([] { return shown("prompt.field") != nullptr; }, kLimit));
  // A blank name cannot be given.
  dynamic_cast<Gtk::Entry*>(shown("prompt.field"))->set_text("   ");
  runUntilIdle();
  EXPECT_FALSE(buttonOf("prompt.ok")->is_sensitive());
  savePngs("my-voices-rename");
  EXPECT_EQ(answerPrompt(std::string("Gravelly")), "   ");
  ASSERT_TRUE(waitUntil([&] { return textOf(row + ".title") == "Gravelly"; }, kLimit));

  choose(row + ".delete");
  ASSERT_TRUE(waitUntil([] { return shown("myVoices.delete.dialog") != nullptr; }, kLimit));
  settle();
  testing::savePng(*dynamic_cast<Gtk::Window*>(shown("myVoices.delete.dialog")->get_toplevel()), "my-voices-delete");
  press("myVoices.delete.confirm");
  ASSERT_TRUE(waitUntil([] { return shown("myVoices.empty") != nullptr; }, kLimit));
  EXPECT_TRUE(rig.voices->state().shelf.empty());
  savePngs("my-voices-empty");
}

TEST_F(VoiceScreenViewTest, APickedRecordingNeedsItsWordsBeforeItGoesOnStage) {
  studio.graph = std::make_shared<bloc::testing::NotingVoiceEngine>();
  open(audio::CharacterVoice{anna});
  openTab("recording");
  // A file of another kind is refused and the tab stays as it was.
  files.pickedFile = services::PickedFile{"anna.mp3", {1, 2, 3}};
  press("voice.recording.pick");
  EXPECT_NE(shown("voice.recording.prompt"), nullptr);
  EXPECT_EQ(buttonOf("voice.recording.pick")->get_label(), "Choose a file");

  files.pickedFile = services::PickedFile{"anna.wav", voices::encodeWav16(quietSpeech(45.0).samples(), 24'000)};
  press("voice.recording.pick");
  ASSERT_TRUE(waitUntil([] { return shown("voice.recording.clip") != nullptr; }, kLimit));
  settle();
  EXPECT_EQ(textOf("voice.recording.length"), "20.0 s (the first 20 s)");
  EXPECT_EQ(buttonOf("voice.recording.pick")->get_label(), "Choose another file");
  EXPECT_FALSE(buttonOf("voice.recording.use")->is_sensitive());
  EXPECT_FALSE(buttonOf("voice.recording.confirm")->is_sensitive());
  EXPECT_EQ(textOf("voice.recording.next"), "Write what is said in the recording to go on.");
  savePngs("voice-recording-clip");

  type("voice.recording.words", "Hello, this is Anna speaking.");
  EXPECT_TRUE(buttonOf("voice.recording.confirm")->is_sensitive());
  press("voice.recording.confirm");
  ASSERT_TRUE(waitUntil([] { return textOf("voice.recording.next").rfind("It is at the top", 0) == 0; }, kLimit));
  EXPECT_EQ(textOf("voice.recording.next"),
            "It is at the top of this screen now: Hear reads the line in this voice, and " +
                textOf("voice.recording.use.label") + " keeps it.");
  EXPECT_EQ(textOf("voice.staged"), "anna");
  press("voice.hear");
  ASSERT_TRUE(waitUntil([&] { return !studio.graph->calls.empty(); }, kLimit));
  savePngs("voice-recording-staged");
}

// A character's name of thousands of letters and a recording's file name
// of 250 show cut on the screen's title, its Hear and Use buttons and what
// is on stage: the screen asks for no more than its window, and the names
// a screen reader says for the buttons are cut as the shown ones are.
TEST_F(VoiceScreenViewTest, LongNamesKeepTheScreenWithinItsWindow) {
  studio.graph = std::make_shared<bloc::testing::NotingVoiceEngine>();
  std::string name;
  while (name.size() < 39'000) name += "Tobias ";
  const std::string who = tavro::testing::awaitTask(plan.createCodexEntry("character", name));
  VoiceScreen& screen = open(audio::CharacterVoice{who});
  openTab("recording");
  files.pickedFile =
      services::PickedFile{std::string(250, 'r') + ".wav", voices::encodeWav16(quietSpeech(3.0).samples(), 24'000)};
  press("voice.recording.pick");
  ASSERT_TRUE(waitUntil([] { return shown("voice.recording.clip") != nullptr; }, kLimit));
  type("voice.recording.words", "Hello, this is Tobias speaking.");
  press("voice.recording.confirm");
  ASSERT_TRUE(waitUntil([] { return textOf("voice.staged").starts_with("rrr"); }, kLimit));
  int minimum = 0;
  int natural = 0;
  screen.get_preferred_width(minimum, natural);
  EXPECT_LE(minimum, 560) << "the screen asks for " << minimum << " pixels";
  for (const auto& [key, start] : {std::pair{"voice.title", "Tobias"}, std::pair{"voice.staged", "rrr"}}) {
    EXPECT_TRUE(textOf(key).starts_with(start)) << key;
    EXPECT_LT(textOf(key).size(), 300u) << key;
  }
  for (const auto& [key, start] : {std::pair{"voice.hear", "Hear Tobias"}, std::pair{"voice.use", "Use for Tobias"}}) {
    const std::string spoken = buttonOf(key)->get_accessible()->get_name();
    EXPECT_TRUE(spoken.starts_with(start)) << key << ": " << spoken.substr(0, 40);
    EXPECT_LT(spoken.size(), 300u) << key;
  }
}

TEST_F(VoiceScreenViewTest, ClipLengthsCutAtTwentySeconds) {
  struct Case {
    std::size_t samples;
    const char* text;
  };
  const Case cases[] = {{479'040, "20.0 s"},  // 19.96 s
                        {480'000, "20.0 s (the first 20 s)"},
                        {1'080'000, "45.0 s (the first 20 s)"},
                        {72'000, "3.0 s"}};
  for (const Case& c : cases) EXPECT_EQ(clipLength(c.samples, 24'000), c.text) << c.samples;
}

// The read-aloud bar's hint over the real engine picture.
class BetterVoicesLineTest : public ::testing::Test, private GtkStarted {
 protected:
  ~BetterVoicesLineTest() override {
    window.remove();
    runUntilIdle();
  }
  void show() {
    window.remove();
    window.add(*Gtk::make_managed<BetterVoicesLine>(rig.sources()));
    testing::settleAt(window, 640, 80);
  }
  bool showsKey(const std::string& key) {
    return waitUntil([&] { return shown(key) != nullptr; }, kLimit);
  }

  SpeechRig rig;
  Gtk::Window window;
};

TEST_F(BetterVoicesLineTest, TheOfferTurnsIntoProgressAndComesBackWhenCancelled) {
  const audio::VoicePackFile& light = rig.files.models.at(audio::VoicePack::light);
  rig.hub.serve(light.name, light.size, audio::testing::FakeModelHub::Mode::held);
  show();
  ASSERT_TRUE(showsKey("readAloud.better.get"));
  EXPECT_EQ(textOf("readAloud.better.offer"), "Better voices for this computer:");
  EXPECT_EQ(buttonOf("readAloud.better.get")->get_label().substr(0, 5), "Get (");
  testing::savePng(window, "better-voices-offer");

  buttonOf("readAloud.better.get")->clicked();
  ASSERT_TRUE(showsKey("readAloud.better.progress"));
  EXPECT_EQ(textOf("readAloud.better.progress").substr(0, 22), "Getting better voices:");
  EXPECT_EQ(shown("readAloud.better.get"), nullptr);
  testing::savePng(window, "better-voices-progress");

  buttonOf("readAloud.better.cancel")->clicked();
  ASSERT_TRUE(showsKey("readAloud.better.get"));
  EXPECT_EQ(textOf("readAloud.better.offer"), "Better voices for this computer:") << "a cancel is no failure";
}

TEST_F(BetterVoicesLineTest, AReadingEngineChosenByTheAuthorShowsNoOffer) {
  platform::testing::waitUntilDone(rig.readEngine->choose("system"), kLimit);
  show();
  runUntilIdle();
  EXPECT_EQ(shown("readAloud.better.offer"), nullptr);
  EXPECT_EQ(shown("readAloud.better.get"), nullptr);
}

}  // namespace
}  // namespace tavro::ui::speech
