/*
 * Puts scripted states in front of the audiobook screen, the contents bar and their small helpers,
 * and checks what they show and what they ask for. A test hands a state to a holder's show(); the
 * widgets that follow it are then found by key, read or clicked, and the calls the holder recorded
 * are compared. ViewsTest owns the window and settings that both widget fixtures build on, and
 * settle() has to lay the window out before sizes or pictures mean anything. Each fixture takes
 * its widgets out of the window before the holders they were given are destroyed.
 */
#include "../view_test_support.hpp"

#include "../../bloc/fake_file_service.hpp"
#include "../../bloc/recording_holders.hpp"
#include "../pointer_input.hpp"

#include <tavro/ui/contents/audio_rendering_bar.hpp>
#include <tavro/ui/sheets/audiobook_progress.hpp>
#include <tavro/ui/sheets/audiobook_screen.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

namespace tavro::ui {
namespace {

using namespace std::chrono_literals;
using audio::AudiobookFormat;
using audio::AudiobookLayout;
using bloc::testing::ScriptedRendering;
using platform::testing::runUntilIdle;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

// The audiobook's run as the test sets it.
class ScriptedAudiobook final : public bloc::AudiobookHolder {
 public:
  // One recorded call of start(). The defaulted equality lets a test compare the whole list of
  // calls at once, so an extra call fails as surely as a wrong one.
  struct Start {
    std::string folder;
    AudiobookFormat format;
    AudiobookLayout layout;
    bool operator==(const Start&) const = default;
  };

  const bloc::AudiobookState& state() const override { return state_; }
  platform::Stream<bloc::AudiobookState> states() const override { return states_.stream(); }
  // FLAC is possible whatever `reason` holds; other formats get `reason` itself. So one value
  // serves both sides: with a reason set, MP3 is refused, and a change to FLAC alone clears the
  // way.
  std::optional<std::string> whyNot(AudiobookFormat format) const override {
    return format == AudiobookFormat::flac ? std::nullopt : reason;
  }
  // Records the call and finishes without touching the state. No run appears on the screen until
  // the test passes one to show().
  platform::Task<void> start(std::string folder, AudiobookFormat format, AudiobookLayout layout) override {
    starts.push_back({std::move(folder), format, layout});
    co_return;
  }
  void stop() override { ++stops; }
  void dismiss() override { ++dismissals; }

  // The state is stored before it is sent, so a listener that reads state() finds the value it was
  // just told. The loop then runs until idle, so the widgets have caught up on return. Setting
  // `reason` sends nothing by itself, which is why tests set it first and call show() after.
  void show(bloc::AudiobookState state) {
    state_ = std::move(state);
    states_.add(state_);
    runUntilIdle();
  }

  std::optional<std::string> reason;  // for every format but FLAC
  std::vector<Start> starts;
  int stops = 0;
  int dismissals = 0;

 private:
  bloc::AudiobookState state_;
  platform::StreamController<bloc::AudiobookState> states_;
};

class ViewsTest : public ::testing::Test {
 protected:
  ViewsTest() { testing::ensureGtk(); }
  // The cubit is closed while the repository and store beneath it still exist, as members go only
  // after this body. The theme reaches beyond this window, so paper is put back for the next test.
  ~ViewsTest() override {
    waitUntilDone(settings.close());
    applyTheme(buildTheme(TavroThemeKind::paper));
  }

  Gtk::Widget& find(const std::string& key) { return testing::keyedIn(window, key); }
  // A widget's own visible flag stays true inside a hidden parent, so it must be mapped as well. A
  // height of 1 is what GTK gives a widget not yet laid out, hence the last test and the need to
  // call settle() first. A key that isn't there counts as not shown.
  bool shows(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    return widget && widget->is_visible() && widget->get_mapped() && widget->get_allocated_height() > 1;
  }
  // The cast is to a reference, so a key on something other than a label throws std::bad_cast and
  // fails the test instead of reading through a null pointer.
  std::string text(const std::string& key) { return dynamic_cast<Gtk::Label&>(find(key)).get_text(); }
  void settle() { testing::settleAt(window, width, height); }
  // Both themes; each picture has ink where the key's widget lies.
  void savePngs(const std::string& name, const std::string& inked) {
    for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
      applyTheme(buildTheme(kind));
      // Laid out again under the new theme, so the key's widget is measured where it lies in this
      // picture.
      settle();
      const auto picture = testing::savePng(window, name + (kind == TavroThemeKind::dark ? "-dark" : "-paper"));
      EXPECT_GT(testing::inkIn(picture, window, find(inked)), 30) << name << " " << inked;
    }
    // The checks that follow in the same test run under paper again.
    applyTheme(buildTheme(TavroThemeKind::paper));
  }

  platform::testing::FakeClock clock;
  // The order of these members matters: the store opens inside the folder, the repository refers
  // to the store and the cubit to the repository. They are destroyed in reverse, so each goes
  // before what it uses, and the window goes before them all.
  platform::testing::TempFolder prefsFolder;
  std::unique_ptr<services::PreferencesStore> prefs =
      waitUntilDone(services::PreferencesStore::open(prefsFolder.path()));
  services::SettingsRepository settingsRepository{*prefs, true};
  bloc::SettingsCubit settings{settingsRepository};
  Gtk::Window window;
  // The size settle() lays the window out at. A derived fixture that wants another sets both
  // before its first settle().
  int width = 560;
  int height = 720;
};

// ---------------------------------------------------------------- the screen

class AudiobookScreenTest : public ViewsTest {
 protected:
  // Starts the router at "/audiobook" with the real screen there. The shell and the engines page
  // are bare widgets, since only the way to them and back matters.
  AudiobookScreenTest() {
    platform::ui::ShellRoute shellRoute{
        {{"/write", [](const platform::ui::RouteState&) -> Gtk::Widget* { return Gtk::make_managed<Gtk::Label>(); }}},
        [](platform::ui::NavigationShell&) -> Gtk::Widget* { return Gtk::make_managed<Gtk::Box>(); }};
    std::vector<platform::ui::Route> routes{
        {"/audiobook",
         [this](const platform::ui::RouteState& state) {
           return Gtk::make_managed<sheets::AudiobookScreen>(
               sheets::AudiobookScreenLinks{audiobook, settings, files, *state.router, clock});
         }},
        {"/settings/speech/engines", [](const platform::ui::RouteState&) {
           return platform::ui::keyed(Gtk::make_managed<Gtk::Label>(), "engines.page");
         }}};
    router = std::make_unique<platform::ui::Router>(shellRoute, routes, "/audiobook");
    window.add(router->widget());
    settle();
  }
  // The router's widget leaves the window first, then the router goes, then the loop runs what
  // they left queued. All of it happens while `audiobook` and `files`, which the screen refers to,
  // are still alive.
  ~AudiobookScreenTest() override {
    window.remove();
    router.reset();
    runUntilIdle();
  }

  ScriptedAudiobook audiobook;
  bloc::testing::FakeFileService files;
  std::unique_ptr<platform::ui::Router> router;
};

// A run in progress. `startedAt` keeps its default, so the detail line has the count and no
// estimate; a test that wants an estimate sets it afterwards.
bloc::AudiobookState running(std::string step, int done, int total, bool stopping = false) {
  bloc::AudiobookState state;
  state.running = true;
  state.stopping = stopping;
  state.step = std::move(step);
  state.done = done;
  state.total = total;
  return state;
}

// One screen goes through all the cases in turn, so each also proves that nothing of the case
// before it is left showing.
TEST_F(AudiobookScreenTest, ShowsEachStateOfTheRunByItsKeys) {
  bloc::AudiobookState finished;
  finished.result = audio::AudiobookResult{"/home/ann/Books/The Lantern (audiobook)", {"a", "b", "c"}, 125s};
  bloc::AudiobookState stopped;
  stopped.error = "Stopped. The chapters already finished are kept.";
  // `reason` is what whyNot() answers for formats other than FLAC, and `texts` maps a key to the
  // exact text it shows. `inked` must be one of the keys in `shown`, because ink is looked for
  // where that widget lies.
  const struct {
    const char* name;
    bloc::AudiobookState state;
    std::optional<std::string> reason;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::map<std::string, std::string> texts;
    bool startEnabled;
    const char* inked;
  } cases[] = {
      {"idle",
       {},
       std::nullopt,
       {"audiobook.start", "audiobook.format.mp3", "audiobook.layout.single"},
       {"audiobook.progress", "audiobook.outcome", "audiobook.why"},
       {},
       true,
       "audiobook.start"},
      {"running",
       running("Chapter 2", 12, 40),
       std::nullopt,
       {"audiobook.progress", "audiobook.detail", "audiobook.stop"},
       {"audiobook.outcome", "audiobook.why"},
       {{"audiobook.detail", "12 of 40 lines"}},
       false,
       "audiobook.stop"},
      {"making audio",
       running("Making the audio: 1 line to go", 0, 0),
       std::nullopt,
       {"audiobook.progress"},
       {"audiobook.detail", "audiobook.outcome"},
       {},
       false,
       "audiobook.progress"},
      {"outcome",
       finished,
       std::nullopt,
       {"audiobook.outcome"},
       {"audiobook.progress", "audiobook.error"},
       {},
       true,
       "audiobook.outcome"},
      {"stopped",
       stopped,
       std::nullopt,
       {"audiobook.outcome", "audiobook.error"},
       {"audiobook.progress"},
       {{"audiobook.error", "Stopped. The chapters already finished are kept."}},
       true,
       "audiobook.error"},
      {"why not",
       {},
       "This version has no MP3 encoder; FLAC works.",
       {"audiobook.why"},
       {"audiobook.progress"},
       {{"audiobook.why", "This version has no MP3 encoder; FLAC works."}},
       false,
       "audiobook.why"},
  };
  for (const auto& c : cases) {
    // The reason goes in before the state is sent: the screen hears of the state and not of the
    // reason, so the other order would leave it showing the previous case's reason.
    audiobook.reason = c.reason;
    audiobook.show(c.state);
    settle();
    for (const auto& key : c.shown) EXPECT_TRUE(shows(key)) << c.name << ": " << key;
    for (const auto& key : c.hidden) EXPECT_FALSE(shows(key)) << c.name << ": " << key;
    for (const auto& [key, expected] : c.texts) EXPECT_EQ(text(key), expected) << c.name;
    EXPECT_EQ(find("audiobook.start").get_sensitive(), c.startEnabled) << c.name;
    savePngs(std::string("audiobook-") + c.name, c.inked);
  }
}

// 3725 s is 1 h, 2 min and 5 s: the odd seconds are dropped and the minutes take two digits,
// giving "1 h 02 min". A single file is counted as "1 file".
TEST_F(AudiobookScreenTest, TheOutcomeAndTheEstimateReadAsSentences) {
  bloc::AudiobookState finished;
  finished.result = audio::AudiobookResult{"/books/x (audiobook)", {"only"}, 3725s};
  audiobook.show(finished);
  settle();
  EXPECT_TRUE(shows("audiobook.outcome"));
  std::vector<Gtk::Label*> labels;
  testing::collect(find("audiobook.outcome"), labels);
  std::vector<std::string> texts;
  for (auto* label : labels) {
    // Hidden labels are left out, so the positions checked below count only what can be read on
    // the screen.
    if (label->is_visible()) texts.push_back(label->get_text());
  }
  EXPECT_EQ(texts[0], "Done: 1 file, 1 h 02 min long");
  EXPECT_EQ(texts[1], "/books/x (audiobook)");

  // Six lines in 60 s: 34 more take about 5 min 40 s; the estimate moves each second.
  auto state = running("Chapter 1", 6, 40);
  // Taken from the same fake clock the screen was given, so the time passed is just what advance()
  // adds.
  state.startedAt = clock.now();
  audiobook.show(state);
  clock.advance(60s);
  runUntilIdle();
  EXPECT_EQ(text("audiobook.detail"), "6 of 40 lines \u00B7 about 5 min 40 s to go");
  // No new state is sent, so only the clock can change the text. Six lines in 66 s make 11 s a
  // line, and 34 lines at 11 s are 374 s, or 6 min 14 s.
  clock.advance(6s);
  runUntilIdle();
  EXPECT_EQ(text("audiobook.detail"), "6 of 40 lines \u00B7 about 6 min 14 s to go");
}

TEST_F(AudiobookScreenTest, StopAndClearGoToTheHolderAndStopWaitsWhileStopping) {
  audiobook.show(running("Chapter 1", 3, 9));
  dynamic_cast<Gtk::Button&>(find("audiobook.stop")).clicked();
  EXPECT_EQ(audiobook.stops, 1);
  // Still a running state, now with `stopping` set: the button stays but can't be pressed a second
  // time.
  audiobook.show(running("Stopping\u2026", 3, 9, true));
  EXPECT_FALSE(find("audiobook.stop").get_sensitive());

  bloc::AudiobookState stopped;
  stopped.error = "Stopped. The chapters already finished are kept.";
  // The run is over and left a message, which is when there is something to clear. The holder only
  // counts the dismissal, so the screen isn't expected to change after it.
  audiobook.show(stopped);
  dynamic_cast<Gtk::Button&>(find("audiobook.clear")).clicked();
  EXPECT_EQ(audiobook.dismissals, 1);
}

// Without a voice engine the reason comes with the way to the voice
// engines; any other reason has no such button.
TEST_F(AudiobookScreenTest, WithoutAVoiceEngineAButtonLeadsToTheVoiceEnginesAndBackToAScreenThatCanStart) {
  // A reason that another format would get round, so a button to the engines would be no help.
  audiobook.reason = "This version has no MP3 encoder; FLAC works.";
  audiobook.show({});
  settle();
  EXPECT_TRUE(shows("audiobook.why"));
  EXPECT_FALSE(shows("audiobook.engines"));

  // The same constant the holder gives; the screen tells this case from the others by it.
  audiobook.reason = bloc::kAudiobookNoEngine;
  audiobook.show({});
  settle();
  EXPECT_EQ(text("audiobook.why"), bloc::kAudiobookNoEngine);
  ASSERT_TRUE(shows("audiobook.engines"));
  ui::testing::clickWithPointer("audiobook.engines");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return router->location() == "/settings/speech/engines"; },
                                           std::chrono::seconds(10)));

  // An engine downloaded there: back on the screen, the book can be made.
  audiobook.reason.reset();
  // The reason was cleared without a show(), so no state tells the screen about it. It has to ask
  // whyNot() again when it comes back, or the old reason and the disabled button would stay.
  router->pop();
  settle();
  EXPECT_FALSE(shows("audiobook.why"));
  EXPECT_FALSE(shows("audiobook.engines"));
  EXPECT_TRUE(find("audiobook.start").get_sensitive());
}

// The screen opens on a format that `reason` applies to, so the start is refused until FLAC is
// picked.
TEST_F(AudiobookScreenTest, TheChosenFolderStartsTheRunWithTheChoices) {
  audiobook.reason = "This version has no MP3 encoder; FLAC works.";
  audiobook.show({});
  EXPECT_FALSE(find("audiobook.start").get_sensitive());
  dynamic_cast<Gtk::RadioButton&>(find("audiobook.format.flac")).set_active(true);
  dynamic_cast<Gtk::RadioButton&>(find("audiobook.layout.single")).set_active(true);
  runUntilIdle();
  EXPECT_FALSE(shows("audiobook.why"));
  ASSERT_TRUE(find("audiobook.start").get_sensitive());

  // `files.folder` isn't set yet, which stands for a folder chooser closed without a choice. The
  // start must then be dropped without reaching the holder.
  dynamic_cast<Gtk::Button&>(find("audiobook.start")).clicked();
  runUntilIdle();
  EXPECT_TRUE(audiobook.starts.empty()) << "no folder chosen";

  files.folder = "/home/ann/Books";
  dynamic_cast<Gtk::Button&>(find("audiobook.start")).clicked();
  runUntilIdle();
  // The list holds exactly one start, made of the folder and both choices as they stood at the
  // second click.
  EXPECT_EQ(
      audiobook.starts,
      (std::vector<ScriptedAudiobook::Start>{{"/home/ann/Books", AudiobookFormat::flac, AudiobookLayout::single}}));

  // No choice is taken during a run.
  audiobook.show(running("Chapter 1", 1, 9));
  EXPECT_FALSE(find("audiobook.format.mp3").get_sensitive());
}

// The bar turns the holder's states into an optional rendering: a value during a run, nothing
// otherwise. The listener hears two events for two states, so listening by itself brings no first
// event for the idle state.
TEST(AudiobookBar, FollowsTheRunOnlyWhileItIsInProgress) {
  ScriptedAudiobook audiobook;
  sheets::AudiobookBarProgress bar(audiobook);
  std::vector<std::optional<AudiobookRendering>> heard;
  auto listening = bar.renderings().listen([&](const auto& rendering) { heard.push_back(rendering); });
  EXPECT_EQ(bar.rendering(), std::nullopt);
  audiobook.show(running("Chapter 2", 4, 10));
  EXPECT_EQ(bar.rendering(), (AudiobookRendering{"Chapter 2", 4, 10}));
  audiobook.show({});
  EXPECT_EQ(heard,
            (std::vector<std::optional<AudiobookRendering>>{AudiobookRendering{"Chapter 2", 4, 10}, std::nullopt}));
  // Passed straight on to the holder, even though the last state shown has no run in it.
  bar.stop();
  EXPECT_EQ(audiobook.stops, 1);
}

// ---------------------------------------------------------------- the rendering bar

bloc::PrerenderState withScenes(std::map<std::string, bloc::SceneAudio> scenes) {
  bloc::PrerenderState state;
  state.scenes = std::move(scenes);
  return state;
}

// The cases fix which fact wins when several hold. Paused comes before the rest, and waiting comes
// before voicing. A scene is ready when its two numbers are equal, as {4, 4} is and {1, 2} isn't.
// A scene of {0, 0} has nothing to voice and leaves both counts, so {4, 4} with {0, 0} reads "1 of
// 1".
TEST(RenderingStatus, TellsWhatTheRendererDoes) {
  // Paused while a scene is still named means the current bit is being finished, so the text says
  // "pausing"; without a scene it says "paused".
  auto pausedIn = withScenes({});
  pausedIn.paused = true;
  pausedIn.scene = "Arrival";
  auto paused = withScenes({});
  paused.paused = true;
  auto voicing = withScenes({});
  voicing.scene = "Arrival";
  voicing.done = 3;
  voicing.total = 8;
  // Keeps the scene and the 3 of 8 from `voicing`, so the case proves that waiting hides them.
  auto waiting = voicing;
  waiting.waiting = true;
  const struct {
    bloc::PrerenderState state;
    std::string text;
  } cases[] = {
      {paused, "Audio rendering: paused."},
      {pausedIn, "Audio rendering: pausing after this bit of \u201CArrival\u201D\u2026"},
      {withScenes({{"a", {4, 4}}, {"b", {1, 2}}}), "Audio rendering: 1 of 2 scenes ready."},
      {withScenes({{"a", {4, 4}}, {"b", {0, 0}}}), "Audio rendering: 1 of 1 scenes ready."},
      {withScenes({{"b", {0, 0}}}), "Audio rendering: starts once you stop writing."},
      {voicing, "Audio rendering: voicing \u201CArrival\u201D, 3 of 8."},
      {waiting, "Audio rendering: waiting while you listen."},
  };
  for (const auto& c : cases) EXPECT_EQ(contents::renderingStatus(c.state), c.text);
}

class RenderingBarTest : public ViewsTest {
 protected:
  // The setting is turned on before the bar is built, because the bar takes no room while it is
  // off. The label above takes the spare height, which leaves the bar only the height it asks for.
  RenderingBarTest() {
    width = 480;
    height = 120;
    waitUntilDone(settings.setPrerenderAudio(true));
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->pack_start(*Gtk::make_managed<Gtk::Label>("Contents"), Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*Gtk::make_managed<contents::AudioRenderingBar>(rendering, settings), Gtk::PACK_SHRINK);
    window.add(*column);
    settle();
  }
  // Takes the bar away while `rendering`, which it was given, still exists; that member is
  // destroyed right after this body.
  ~RenderingBarTest() override { window.remove(); }

  // Opens the bar's menu, picks the entry for rendering again and returns the widget with the
  // given key from the dialog that follows. Menu and dialog have windows of their own, so the
  // search covers them all. The result is null if either fails to appear within 5 s, and callers
  // must check for that.
  Gtk::Widget* openedByMenu(const std::string& key) {
    dynamic_cast<Gtk::Button&>(find("contents.audio.menu")).clicked();
    waitUntil([&] { return testing::findInAnyWindow("contents.audio.again") != nullptr; }, 5s);
    auto* again = dynamic_cast<Gtk::MenuItem*>(testing::findInAnyWindow("contents.audio.again"));
    if (!again) return nullptr;
    auto* menu = static_cast<Gtk::Menu*>(again->get_parent());
    menu->select_item(*again);
    menu->activate_item(*again);
    waitUntil([&] { return testing::findInAnyWindow(key) != nullptr; }, 5s);
    return testing::findInAnyWindow(key);
  }

  ScriptedRendering rendering;
};

TEST_F(RenderingBarTest, TakesNoRoomWhileOffOrUnavailable) {
  rendering.show(withScenes({{"a", {4, 4}}, {"b", {1, 2}}}));
  settle();
  EXPECT_TRUE(shows("contents.audio"));
  EXPECT_EQ(text("contents.audio.status"), "Audio rendering: 1 of 2 scenes ready.");
  savePngs("rendering-bar", "contents.audio.status");

  // The scenes shown before are unchanged, so the setting alone has to hide the bar.
  waitUntilDone(settings.setPrerenderAudio(false));
  runUntilIdle();
  settle();
  EXPECT_FALSE(find("contents.audio").is_visible());

  waitUntilDone(settings.setPrerenderAudio(true));
  // The setting is on again, but now the renderer has a reason why it can't work, and that hides
  // the bar too.
  rendering.reason = "Choose the narrator\u2019s voice first.";
  rendering.show(withScenes({}));
  settle();
  EXPECT_FALSE(find("contents.audio").is_visible());
}

TEST_F(RenderingBarTest, ShowsTheProblemAndSteersTheRenderer) {
  auto state = withScenes({{"a", {1, 2}}});
  state.problem = "The engine stopped.";
  rendering.startable = true;
  rendering.show(state);
  settle();
  EXPECT_TRUE(shows("contents.audio.problem"));
  EXPECT_EQ(text("contents.audio.problem"), "Some lines couldn\u2019t be made: The engine stopped.");
  ASSERT_TRUE(shows("contents.audio.startNow"));
  savePngs("rendering-bar-problem", "contents.audio.problem");
  dynamic_cast<Gtk::Button&>(find("contents.audio.startNow")).clicked();
  dynamic_cast<Gtk::Button&>(find("contents.audio.toggle")).clicked();
  // Still offers to pause after the click: the button follows the state it was shown, and no
  // paused state has been shown yet.
  EXPECT_EQ(find("contents.audio.toggle").get_tooltip_text(), "Pause voicing");

  rendering.startable = false;
  state.paused = true;
  rendering.show(state);
  settle();
  EXPECT_FALSE(shows("contents.audio.startNow"));
  EXPECT_EQ(find("contents.audio.toggle").get_tooltip_text(), "Resume voicing");
  dynamic_cast<Gtk::Button&>(find("contents.audio.toggle")).clicked();
  // One list for both halves of the test: the same toggle asked for a pause while running and for
  // a resume while paused, in that order.
  EXPECT_EQ(rendering.calls, (std::vector<std::string>{"startNow", "pause", "resume"}));
}

TEST_F(RenderingBarTest, RenderingAgainDeletesOnlyWhenConfirmed) {
  rendering.show(withScenes({{"a", {2, 2}}}));
  settle();
  Gtk::Widget* cancel = openedByMenu("contents.audio.again.confirm.cancel");
  ASSERT_NE(cancel, nullptr);
  dynamic_cast<Gtk::Button*>(cancel)->clicked();
  // The dialog must be gone before the menu is used again, or the next search would find this one
  // by its key.
  waitUntil([] { return testing::findInAnyWindow("contents.audio.again.confirm") == nullptr; }, 5s);
  EXPECT_TRUE(rendering.calls.empty());

  // Closed without an answer, as by a tap outside it.
  Gtk::Widget* asked = openedByMenu("contents.audio.again.confirm");
  ASSERT_NE(asked, nullptr);
  auto* dialog = dynamic_cast<Gtk::Dialog*>(asked->get_toplevel());
  ASSERT_NE(dialog, nullptr);
  // The response GTK gives when a dialog is closed rather than answered. It must count as a no.
  dialog->response(Gtk::RESPONSE_DELETE_EVENT);
  waitUntil([] { return testing::findInAnyWindow("contents.audio.again.confirm") == nullptr; }, 5s);
  // Lets anything the closed dialog set going finish first, so that a late call would be caught by
  // the check below.
  runUntilIdle();
  EXPECT_TRUE(rendering.calls.empty());

  Gtk::Widget* yes = openedByMenu("contents.audio.again.yes");
  ASSERT_NE(yes, nullptr);
  dynamic_cast<Gtk::Button*>(yes)->clicked();
  waitUntil([&] { return !rendering.calls.empty(); }, 5s);
  // The only call in the whole test, so neither of the two refusals deleted anything.
  EXPECT_EQ(rendering.calls, std::vector<std::string>{"clearAll"});
}

}  // namespace
}  // namespace tavro::ui
