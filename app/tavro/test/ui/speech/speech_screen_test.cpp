/*
 * Drives the speech settings page through a router in a GTK window and checks what it shows,
 * stores and opens. A test sets the fixture's fields first and then calls open(), which builds the
 * routes around those fields and pushes the page; the helpers find widgets by key and settle the
 * layout before they measure. Settings pass through one cubit over a preferences store in a
 * temporary folder, so a test can change the widget and read the cubit, or the other way round.
 * Several tests also save pictures of the page in the paper and dark themes.
 */
#include "../view_test_support.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../../bloc/speech_rig.hpp"
#include "../keyboard_walk.hpp"
#include "../queued_microphone.hpp"

#include <tavro/audio/voices/voice_subject.hpp>
#include <tavro/ui/speech/prerender_tile.hpp>
#include <tavro/ui/speech/speech_screen.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/state/cubit.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gdkmm/frameclock.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <fstream>
#include <tavro_testing/case_names.hpp>

namespace tavro::ui::speech {
namespace {

using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

// The pre-renderer's state as a test sets it.
class SetRenderer final : public platform::Cubit<bloc::PrerenderState> {
 public:
  SetRenderer() : Cubit(bloc::PrerenderState{}) {}
  // Makes the cubit's emit callable from a test, so a state can arrive while the page is already
  // open.
  void set(bloc::PrerenderState next) { emit(std::move(next)); }
};

// The size that each settle in this fixture uses. Keeping it the same means scroll positions and
// headings measured after one step can be compared with those of the next.
constexpr int kWidth = 640;
constexpr int kHeight = 560;

// The page under a router whose other pages are labels named by their
// location; the voice screen keeps the subject it was opened with.
class SpeechScreenTest : public ::testing::Test {
 protected:
  SpeechScreenTest() { testing::ensureGtk(); }
  // Other windows, such as a picker's sheet, are hidden first, then the router goes while the
  // window and the settings still exist. The idle run lets work queued by that finish before the
  // settings cubit is closed.
  ~SpeechScreenTest() override {
    for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
      if (open != &window) open->hide();
    }
    router.reset();
    runUntilIdle();
    waitUntilDone(settings.close());
    // savePngs() ends on the dark theme, and the theme outlives the fixture, so paper is put back
    // for the next test.
    applyTheme(buildTheme(TavroThemeKind::paper));
  }

  // The page's builder runs during this call and reads withMicrophone and rig as they are then;
  // changing either afterwards does not reach a page already built. The router starts at "/write",
  // so the speech page is pushed on top of something, as are the pages its rows open.
  void open(const std::string& location) {
    std::vector<platform::ui::Route> branches{{"/write", [](const platform::ui::RouteState&) -> Gtk::Widget* {
                                                 return Gtk::make_managed<Gtk::Label>("/write");
                                               }}};
    platform::ui::ShellRoute shell{branches,
                                   [](platform::ui::NavigationShell& navigation) { return &navigation.branches(); }};
    std::vector<platform::ui::Route> routes{
        {"/settings/speech",
         [this](const platform::ui::RouteState& state) {
           // Holds no value when the location has no "at" parameter; the page is then given no
           // section at all.
           const std::optional<std::string> at = state.queryParameter("at");
           SpeechScreenLinks links{.settings = settings,
                                   .router = *state.router,
                                   .input = withMicrophone ? &input : nullptr,
                                   .dictation = &dictation,
                                   .clock = clock};
           // The reason is read from the fixture each time the tile asks, not copied when the page
           // is built.
           links.prerender.emplace(PrerenderTileLinks{settings, renderer, [this] { return unavailable; }});
           // Without a rig the page gets no speech sources, so tests that look at the engine
           // pickers must create one before open().
           if (rig) links.speech.emplace(rig->sources());
           // The container owns the managed page. The fixture keeps a plain pointer for
           // headingTop() and scrolled(), to be used while the page is still in the tree.
           screen = Gtk::make_managed<SpeechScreen>(links, at ? speechSectionNamed(*at) : std::nullopt);
           return screen;
         }},
        {"/voice", [this](const platform::ui::RouteState& state) { return page(state, "voice.page"); }}};
    for (const char* path : {"/settings/commands", "/settings/speech/voices", "/settings/speech/engines"}) {
      routes.push_back({path, [this, path](const platform::ui::RouteState& state) { return page(state, path); }});
    }
    router = std::make_unique<platform::ui::Router>(shell, routes, "/write");
    window.add(router->widget());
    // The window has its size before the page comes, as in the program.
    testing::settleAt(window, kWidth, kHeight);
    // The push is not waited for; the settle after it gives the new page its layout before the
    // test goes on.
    platform::detach(router->push(location));
    testing::settleAt(window, kWidth, kHeight);
  }
  // The pointer form of any_cast gives null when the extra holds another type or nothing, so a
  // page opened without a voice subject adds nothing to subjects.
  Gtk::Widget* page(const platform::ui::RouteState& state, const std::string& key) {
    if (const auto* subject = std::any_cast<audio::VoiceSubject>(&state.extra)) subjects.push_back(*subject);
    auto* label = Gtk::make_managed<Gtk::Label>(state.location);
    platform::ui::setKey(*label, key);
    return label;
  }
  Gtk::Widget& find(const std::string& key) { return testing::keyedIn(window, key); }
  // Answers false for a missing or hidden key instead of failing, so it serves both EXPECT_TRUE
  // and EXPECT_FALSE. A widget that GTK has not laid out yet reports a height of 1, hence the
  // settle and the test for more than 1.
  bool shows(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    if (!widget || !widget->is_visible()) return false;
    testing::settleAt(window, kWidth, kHeight);
    return widget->get_mapped() && widget->get_allocated_height() > 1;
  }
  // The casts to a reference here and in the next helpers throw if the key belongs to another kind
  // of widget, which fails the test at once.
  std::string label(const std::string& key) { return dynamic_cast<Gtk::Label&>(find(key)).get_text(); }
  Gtk::Switch& switchOf(const std::string& key) { return dynamic_cast<Gtk::Switch&>(find(key)); }
  // Emits the button's signal directly, with no pointer involved. The idle run delivers what the
  // click queued, and the settle lays out a page it may have opened.
  void click(const std::string& key) {
    dynamic_cast<Gtk::Button&>(find(key)).clicked();
    runUntilIdle();
    testing::settleAt(window, kWidth, kHeight);
  }
  // Where the heading lies in the page's visible part; negative above it.
  int headingTop(SpeechSection section) {
    int x = 0, y = 0;
    screen->heading(section).translate_coordinates(screen->scroller(), 0, 0, x, y);
    return y;
  }
  // Pixels scrolled down from the top of the page; 0 means it has not moved.
  double scrolled() { return screen->scroller().get_vadjustment()->get_value(); }
  // Each key must have more than 20 inked pixels in both themes, which catches text that is
  // present but cannot be told from its background. The dark theme is still applied on return.
  void savePngs(const std::string& name, const std::vector<std::string>& inkedKeys) {
    for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
      applyTheme(buildTheme(kind));
      testing::settleAt(window, kWidth, kHeight);
      const auto png = testing::savePng(window, name + (kind == TavroThemeKind::dark ? "-dark" : "-paper"));
      for (const auto& key : inkedKeys) EXPECT_GT(testing::inkIn(png, window, find(key)), 20) << name << ": " << key;
    }
  }
  // For switching dictation while the page is open: the setting is stored, its listeners run, and
  // the changed page is laid out. Tests that want it on from the start call settings.setVoice()
  // before open().
  void voice(bool on) {
    waitUntilDone(settings.setVoice(on));
    runUntilIdle();
    testing::settleAt(window, kWidth, kHeight);
  }

  platform::testing::FakeClock clock;
  // The order of these members matters: the store opens in the folder, the repository refers to
  // the store and the cubit to the repository. They are built downwards and destroyed upwards, so
  // each outlives what leans on it.
  platform::testing::TempFolder prefsFolder;
  std::unique_ptr<services::PreferencesStore> prefs =
      waitUntilDone(services::PreferencesStore::open(prefsFolder.path()));
  services::SettingsRepository settingsRepository{*prefs, false};
  bloc::SettingsCubit settings{settingsRepository};
  bloc::testing::RecordingDictation dictation;
  testing::QueuedInput input;
  // Decides whether the page is handed the queued input or a null one.
  bool withMicrophone = true;
  SetRenderer renderer;
  // Why pre-rendering cannot run; empty means that it can.
  std::optional<std::string> unavailable;
  Gtk::Window window;
  std::unique_ptr<platform::ui::Router> router;
  // Null until open() has built the page.
  SpeechScreen* screen = nullptr;
  std::vector<audio::VoiceSubject> subjects;
  // The speech engines on this computer, for the pickers.
  std::unique_ptr<bloc::testing::SpeechRig> rig;
};

// The key in a window that shows; a closed sheet may linger hidden.
Gtk::Widget* shownAnywhere(const std::string& key) {
  // Searches all top-level windows, because a sheet need not lie inside the fixture's own window.
  // Null means no mapped widget has the key, which lets waitUntil() poll this.
  for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
    if (!open->get_mapped()) continue;
    if (Gtk::Widget* found = platform::ui::findKeyed(*open, key); found && found->get_mapped()) return found;
  }
  return nullptr;
}

// Leaves the voice setting at its default, which has to be off for this test. The dictation rows
// must be missing from the tree, not just hidden, so they are looked up directly instead of
// through shows().
TEST_F(SpeechScreenTest, WithDictationOffItsSectionSaysSoAndReadingAloudStays) {
  open("/settings/speech");
  EXPECT_TRUE(shows("speech.screen"));
  ASSERT_TRUE(shows("speech.dictation.off"));
  for (const char* key :
       {"speech.mic", "speech.commandWords", "speech.autoPunctuation", "speech.earcons", "speech.spokenConfirmation"}) {
    EXPECT_EQ(platform::ui::findKeyed(window, key), nullptr) << key;
  }
  EXPECT_EQ(label("speech.section.dictation"), "DICTATION");
  for (const char* key :
       {"speech.read.speed", "speech.prerender", "speech.tavroVoice", "speech.myVoices", "speech.engines"}) {
    EXPECT_TRUE(platform::ui::findKeyed(window, key)) << key;
  }
  savePngs("speech-settings-dictation-off", {"speech.dictation.off", "speech.read.speed.title"});
}

TEST_F(SpeechScreenTest, WithDictationOnItsSwitchesShowAndChangeTheSettings) {
  // Earcons start on so that the loop below turns them off. Setting them on again afterwards is
  // then a real change: on, off by the switch, on from the cubit.
  waitUntilDone(settings.setEarcons(true));
  open("/settings/speech");
  // Switched on after the page is open, so the section has to replace its "off" text in place.
  voice(true);
  EXPECT_FALSE(shows("speech.dictation.off"));
  ASSERT_TRUE(shows("speech.mic"));
  EXPECT_EQ(label("speech.commandWords.subtitle"), "Say \"edit\" before a command; rename any word");
  EXPECT_TRUE(switchOf("speech.autoPunctuation").get_active());
  EXPECT_TRUE(switchOf("speech.earcons").get_active());
  EXPECT_FALSE(switchOf("speech.spokenConfirmation").get_active());
  savePngs("speech-settings-dictation-on", {"speech.commandWords", "speech.mic.device.title"});

  struct Flip {
    const char* key;
    std::function<bool()> setting;
  };
  // Each switch is flipped from whatever its setting holds, so the loop does not depend on the
  // defaults. The setting is read back through the cubit, which proves the switch is wired to its
  // own setting.
  for (const Flip& flip : {Flip{"speech.autoPunctuation", [&] { return settings.state().automaticPunctuation; }},
                           Flip{"speech.earcons", [&] { return settings.state().earcons; }},
                           Flip{"speech.spokenConfirmation", [&] { return settings.state().spokenConfirmation; }}}) {
    const bool before = flip.setting();
    switchOf(flip.key).set_active(!before);
    runUntilIdle();
    EXPECT_EQ(flip.setting(), !before) << flip.key;
  }
  // A change made elsewhere shows without telling the settings again.
  waitUntilDone(settings.setEarcons(true));
  runUntilIdle();
  EXPECT_TRUE(switchOf("speech.earcons").get_active());

  click("speech.commandWords");
  EXPECT_TRUE(shows("/settings/commands"));
}

TEST_F(SpeechScreenTest, OpenedAtReadAloudTheHeadingScrollsIntoView) {
  waitUntilDone(settings.setVoice(true));
  open("/settings/speech?at=readAloud");
  // The heading comes to the top, or as near as the end of the page lets it.
  auto adjustment = screen->scroller().get_vadjustment();
  // The furthest a page can scroll is its height less the visible part: with 1500 and 560 that is
  // 940. Before layout both may be equal, making the end 0, and a page that has not moved would
  // count as arrived; the test for more than 0 rules that out.
  const auto arrived = [&] {
    const double end = adjustment->get_upper() - adjustment->get_page_size();
    return scrolled() > 0 && (headingTop(SpeechSection::readAloud) == 0 || std::abs(scrolled() - end) < 1);
  };
  EXPECT_TRUE(waitUntil(arrived, std::chrono::seconds(30)))
      << scrolled() << " top " << headingTop(SpeechSection::readAloud) << " upper " << adjustment->get_upper()
      << " page " << adjustment->get_page_size();
  const int top = headingTop(SpeechSection::readAloud);
  // Wherever the scroll ended, the whole heading must lie within the visible part, from its top
  // edge to its bottom edge.
  EXPECT_GE(top, 0);
  EXPECT_LE(top + screen->heading(SpeechSection::readAloud).get_allocated_height(), adjustment->get_page_size());
  savePngs("speech-settings-at-read-aloud", {"speech.section.readAloud", "speech.read.speed.title"});
}

// An unknown section, or none, opens at the top.
class SpeechScreenStartTest : public SpeechScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpeechScreenStartTest, OpensAtTheTop) {
  waitUntilDone(settings.setVoice(true));
  open(GetParam());
  // Longer than the glide, frames pass without the page moving.
  int frames = 0;
  // Returning true keeps the callback registered for the next frame. At 60 frames a second, 40
  // frames take about two thirds of a second.
  const guint counting = window.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++frames;
    return true;
  });
  ASSERT_TRUE(waitUntil([&] { return frames >= 40; }, std::chrono::seconds(30)));
  window.remove_tick_callback(counting);
  EXPECT_EQ(scrolled(), 0);
  EXPECT_GE(headingTop(SpeechSection::dictation), 0);
}

// The locations hold slashes and question marks, which GoogleTest does not allow in a test's name,
// so the names come from a helper.
INSTANTIATE_TEST_SUITE_P(Starts, SpeechScreenStartTest,
                         ::testing::Values("/settings/speech?at=elsewhere", "/settings/speech"),
                         [](const auto& info) { return test_rules::caseName(info.index, info.param); });

TEST_F(SpeechScreenTest, TheSpeedSliderMovesInTenthsAndTheTitleKeepsOneDecimal) {
  // One step below a whole number, so that the next step shows whether the title says "2.0" or
  // drops the decimal.
  waitUntilDone(settings.setPlaybackSpeed(1.9));
  open("/settings/speech");
  auto& slider = dynamic_cast<Gtk::Scale&>(find("speech.read.speed"));
  EXPECT_EQ(label("speech.read.speed.title"), "Speed 1.9\u00d7");
  // A key press goes to the focused widget of the window, so the window is made active and the
  // slider focused before the first press.
  testing::activate(window);
  slider.grab_focus();
  testing::pressKeyIn(window, GDK_KEY_Right);
  ASSERT_TRUE(waitUntil([&] { return settings.state().playbackSpeed > 1.9; }, std::chrono::seconds(10)));
  EXPECT_DOUBLE_EQ(settings.state().playbackSpeed, 2.0);
  EXPECT_EQ(label("speech.read.speed.title"), "Speed 2.0\u00d7");
  // A drag that stops between tenths stores the nearest tenth.
  slider.set_value(2.46);
  runUntilIdle();
  EXPECT_NEAR(settings.state().playbackSpeed, 2.5, 1e-9);
  EXPECT_EQ(label("speech.read.speed.title"), "Speed 2.5\u00d7");
  // Five steps lead from 2.5 to 3.0 and the other three push against the end of the range, which
  // must hold both the slider and the setting at 3.0.
  for (int i = 0; i < 8; ++i) testing::pressKeyIn(window, GDK_KEY_Right);
  ASSERT_TRUE(waitUntil([&] { return settings.state().playbackSpeed >= 3.0; }, std::chrono::seconds(10)));
  EXPECT_EQ(label("speech.read.speed.title"), "Speed 3.0\u00d7");
  EXPECT_DOUBLE_EQ(slider.get_value(), 3.0);
}

TEST_F(SpeechScreenTest, TheRowsOpenTheAppsVoiceMyVoicesAndTheEngines) {
  open("/settings/speech");
  click("speech.tavroVoice");
  ASSERT_TRUE(shows("voice.page"));
  ASSERT_EQ(subjects.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<audio::TavroVoice>(subjects[0]));
  // Each row is on the speech page, so the page just opened has to be popped before the next click
  // can find its row.
  router->pop();
  click("speech.myVoices");
  EXPECT_TRUE(shows("/settings/speech/voices"));
  router->pop();
  click("speech.engines");
  EXPECT_TRUE(shows("/settings/speech/engines"));
}

// The pre-rendering row: what the renderer does, or why it cannot.
struct PrerenderCase {
  const char* name;
  bool setting;
  std::optional<std::string> reason;
  bloc::PrerenderState state;
  std::string subtitle;
  bool switchOn;
  bool enabled;
};

// A renderer partway through a scene, with its other fields left at their defaults.
bloc::PrerenderState voicing(const char* scene, int done, int total) {
  bloc::PrerenderState state;
  state.scene = scene;
  state.done = done;
  state.total = total;
  return state;
}

// Keeps the scene and the counts of a running job, so the test shows that waiting takes the place
// of the progress text.
bloc::PrerenderState waitingState() {
  bloc::PrerenderState state = voicing("The Lantern", 3, 10);
  state.waiting = true;
  return state;
}

class PrerenderTileTest : public SpeechScreenTest, public ::testing::WithParamInterface<PrerenderCase> {};

TEST_P(PrerenderTileTest, SaysWhatTheRendererDoes) {
  const PrerenderCase& c = GetParam();
  withMicrophone = false;
  // The setting and the reason are in place before the page is built, while the renderer's state
  // comes after, so the tile must also follow a change.
  waitUntilDone(settings.setPrerenderAudio(c.setting));
  unavailable = c.reason;
  open("/settings/speech");
  renderer.set(c.state);
  runUntilIdle();
  EXPECT_EQ(label("speech.prerender.subtitle"), c.subtitle);
  EXPECT_EQ(switchOf("speech.prerender").get_active(), c.switchOn);
  EXPECT_EQ(switchOf("speech.prerender").get_sensitive(), c.enabled);
  // Pictures are taken for the unavailable cases alone; the case's name keeps their files apart.
  if (c.reason) savePngs(std::string("speech-settings-prerender-") + c.name, {"speech.prerender.subtitle"});
}

// Serves as both the reason given and the subtitle expected, so the tile must show a reason word
// for word.
constexpr const char* kNoEngine = "Download a voice engine first, in Settings \u25B8 Speech \u25B8 Voice engines.";

// The cases fix which fact wins. A reason beats everything, even a job at 3 of 10; a setting that
// is off beats the renderer's progress; waiting beats the count; and with no scene the plain "on"
// text is left.
INSTANTIATE_TEST_SUITE_P(
    States, PrerenderTileTest,
    ::testing::Values(
        PrerenderCase{"unavailableWhileOn", true, kNoEngine, voicing("The Lantern", 3, 10), kNoEngine, false, false},
        PrerenderCase{"unavailableWhileOff", false, kNoEngine, {}, kNoEngine, false, false},
        PrerenderCase{"off", false, std::nullopt, voicing("The Lantern", 3, 10), PrerenderTile::kOffText, false, true},
        PrerenderCase{"waiting", true, std::nullopt, waitingState(), PrerenderTile::kWaitingText, true, true},
        PrerenderCase{"voicing", true, std::nullopt, voicing("The Lantern", 3, 10),
                      "Voicing \u201cThe Lantern\u201d: 3 of 10.", true, true},
        PrerenderCase{"idle", true, std::nullopt, {}, PrerenderTile::kOnText, true, true}),
    [](const ::testing::TestParamInfo<PrerenderCase>& info) { return std::string(info.param.name); });

TEST_F(SpeechScreenTest, ThePrerenderSwitchStoresTheSetting) {
  withMicrophone = false;
  open("/settings/speech");
  // Relies on pre-rendering being on by default, so that switching it off is a change.
  ASSERT_TRUE(switchOf("speech.prerender").get_active());
  switchOf("speech.prerender").set_active(false);
  runUntilIdle();
  EXPECT_FALSE(settings.state().prerenderAudio);
  EXPECT_EQ(label("speech.prerender.subtitle"), PrerenderTile::kOffText);
}

// For text inside one widget, such as a picker. A missing key or a widget that is no label gives
// "(none)", so a failed comparison prints something readable instead of throwing.
std::string textIn(Gtk::Widget& root, const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(root, key));
  return label ? label->get_text().raw() : "(none)";
}

TEST_F(SpeechScreenTest, ChoosingAutomaticForReadingRemovesTheStoredEngine) {
  rig = std::make_unique<bloc::testing::SpeechRig>();
  // The engine is installed and chosen before the page opens, so the picker has to start from a
  // stored choice.
  rig->installTalker(audio::VoicePack::light);
  waitUntilDone(rig->readEngine->choose("qwen-light"));
  ASSERT_EQ(rig->readEngine->stored(), "qwen-light");
  open("/settings/speech?at=readAloud");
  auto& picker = dynamic_cast<EnginePicker&>(find("speech.read.engine"));
  EXPECT_EQ(picker.options().chosen, "qwen-light");
  EXPECT_EQ(textIn(picker, "engine.picker.first"), bloc::speechHere(rig->sources()).engine("qwen-light")->label);
  EXPECT_NE(label("speech.engines.summary"), "Nothing downloaded");
  picker.clicked();
  // The sheet opens some time after the click, so the test polls for its row and then looks it up
  // again to press it.
  ASSERT_TRUE(waitUntil([] { return shownAnywhere("engine.automatic") != nullptr; }, std::chrono::seconds(60)));
  dynamic_cast<Gtk::Button*>(shownAnywhere("engine.automatic"))->clicked();
  ASSERT_TRUE(waitUntil([&] { return !rig->readEngine->stored(); }, std::chrono::seconds(60)));
  // The stored choice and the picker's own options are waited for separately, since the picker may
  // learn of the change later than the store.
  ASSERT_TRUE(waitUntil([&] { return !picker.options().chosen; }, std::chrono::seconds(60)));
  // Finding the text at position 0 means the label starts with "Automatic: "; the engine named
  // after it is left open.
  EXPECT_EQ(textIn(picker, "engine.picker.first").rfind("Automatic: ", 0), 0u) << textIn(picker, "engine.picker.first");
  // Returning to automatic has to drop the entry from the file, not store an empty or special
  // value under it.
  std::ifstream stored(rig->folder.path() / "preferences.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}).find("readAloudEngine"), std::string::npos);
}

TEST_F(SpeechScreenTest, WithoutAnyDictationEngineThePageSaysWhereTheDownloadsAre) {
  // A fresh rig with nothing installed gives the page speech sources to ask, yet no engine to
  // offer. Voice is switched on because the dictation rows are missing without it.
  rig = std::make_unique<bloc::testing::SpeechRig>();
  waitUntilDone(settings.setVoice(true));
  withMicrophone = false;
  open("/settings/speech");
  ASSERT_TRUE(shows("speech.dictation.engine"));
  ASSERT_TRUE(shows("speech.dictation.none"));
  EXPECT_EQ(label("speech.dictation.none"), "Nothing here can take dictation yet. Voice engines has the downloads.");
  // With no engine to fall back on, the dictation picker asks for a choice instead of naming an
  // automatic one.
  EXPECT_EQ(textIn(find("speech.dictation.engine"), "engine.picker.first"), "Choose\u2026");
  EXPECT_EQ(label("speech.engines.summary"), "Nothing downloaded");
  savePngs("speech-settings-no-dictation-engine", {"speech.dictation.none", "speech.dictation.engine"});
}

}  // namespace
}  // namespace tavro::ui::speech
