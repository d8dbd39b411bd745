// The paragraph menu's entries for audio made ahead, on the running write
// screen with a recording prerenderer: what the sentence at the click
// offers as far as its audio is made, what each entry does, and the
// performances dialog it opens over the takes' own state holder.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../../bloc/scripted_takes.hpp"

#include <tavro/bloc/performances/performances_cubit.hpp>
#include <tavro/ui/tavro_theme.hpp>

namespace tavro::app {
namespace {

using namespace std::chrono_literals;

// Members are destroyed in reverse order: the window first, then the screen, then the holders, the
// takes and the prerenderer the screen points to. A new member that the screen uses belongs above
// it.
class WriteAudioEntries : public WriteTab {
 protected:
  ~WriteAudioEntries() override {
    // Takes still being made end as an engine that was cancelled does.
    takes->held = false;
    // An empty reply stands for a cancelled engine; the loop run after it lets whatever waits on a
    // reply finish while the takes and their clock still exist.
    for (const auto& call : takes->performs) call->reply.complete(std::nullopt);
    platform::testing::runUntilIdle();
  }

  // A write screen given the prerenderer and, unless told otherwise, the
  // takes' holders; its text once it shows.
  Gtk::TextView& screenHere(TavroAppState& state, bool auditions = true) {
    bloc::LaterHolders later;
    later.prerenderer = &prerenderer;
    if (auditions) {
      // Runs when a dialog needs its holder. The test keeps a second owner in holders, so it can
      // count the holders made and still read a holder's state after the dialog has closed it.
      later.performances = [this](const bloc::SegmentAt& segment) {
        auto made = std::make_shared<bloc::PerformancesCubit>(takes, segment);
        holders.push_back(made);
        return made;
      };
    }
    // A test may call this twice. The old screen leaves the window before the assignment below
    // destroys it, and with it the text view returned earlier, so that reference must not be used
    // again.
    if (screen) window.remove();
    screen = screenWith(state, later);
    window.add(*screen);
    ui::testing::settleAt(window, 900, 700);
    // The document view is null until the document shows, so the wait has to come before the text
    // view is taken from it.
    EXPECT_TRUE(platform::testing::waitUntil([&] { return screen->documentView() != nullptr; }, kLimit));
    return screen->documentView()->textView();
  }

  // Every open menu, closed: one left open holds the pointer and keyboard.
  static void closeMenus() {
    // A GTK menu sits in a toplevel window of its own, as its child, so the search goes over
    // toplevels and skips those whose child is no mapped menu.
    for (Gtk::Window* top : Gtk::Window::list_toplevels()) {
      if (auto* menu = dynamic_cast<Gtk::Menu*>(top->get_child()); menu && menu->get_mapped()) menu->popdown();
    }
    platform::testing::runUntilIdle();
  }

  bloc::SegmentAt segmentWith(int takeCount) const {
    return bloc::SegmentAt{nodeId, 0, 8, std::nullopt, "v1", "5e6d4c3b2a1908f7e6d5", takeCount, u"We stay."};
  }

  bloc::testing::RecordingPrerenderer prerenderer;
  platform::testing::FakeClock clock;
  std::shared_ptr<bloc::testing::ScriptedTakes> takes = std::make_shared<bloc::testing::ScriptedTakes>(clock);
  std::vector<std::shared_ptr<bloc::PerformancesCubit>> holders;
  std::string nodeId;
  std::unique_ptr<ui::write::WriteScreen> screen;
  Gtk::Window window;
};

TEST_F(WriteAudioEntries, TheSentenceAtTheClickOffersItsAudioAsFarAsItIsMade) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  Gtk::TextView& text = screenHere(state);
  type(*screen->documentView(), "We stay. The ferry is late.");
  const std::string docId = *state.editor().state().docId;
  nodeId = state.editor().state().ops->document().nodeAt(0).id;

  const std::string none = "";
  struct Case {
    const char* name;
    bool prerenderOn;
    std::optional<int> takes;  // none: no segment there
    bool queued;
    std::string play;
    std::string audition;
    std::string make;
    bool makeEnabled;
  };
  // With two takes the sentence can be played and auditioned; with none it can be made, unless its
  // document is already queued, when the entry is greyed and says so. The last case has two takes
  // as well, yet shows nothing, because the setting outweighs them.
  const Case cases[] = {
      {"two takes", true, 2, false, "Play this audio", "Audition performances…", none, false},
      {"none yet, its document queued", true, 0, true, none, none, "Making this audio…", false},
      {"none yet, not queued", true, 0, false, none, none, "Make this audio now", true},
      {"no segment there", true, std::nullopt, false, none, none, none, false},
      {"audio not made ahead", false, 2, false, none, none, none, false},
  };
  // menuLabel gives "(no write.ctx.audio.play)" for a missing entry, so turning an empty
  // expectation into the same words lets one comparison check both a label and an absence.
  const auto labelOr = [](const std::string& key, const std::string& label) {
    return label.empty() ? "(no " + key + ")" : label;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services::testing::await(state.settings().setPrerenderAudio(c.prerenderOn));
    prerenderer.segment = c.takes ? std::optional(segmentWith(*c.takes)) : std::nullopt;
    // The queue is told by document, not by sentence: the document's id in this set is enough to
    // turn "Make this audio now" into "Making this audio…".
    prerenderer.making = c.queued ? std::set<std::string>{docId} : std::set<std::string>{};
    rightClickAt(text, 3);
    EXPECT_EQ(menuLabel("write.ctx.audio.play"), labelOr("write.ctx.audio.play", c.play));
    EXPECT_EQ(menuLabel("write.ctx.audio.audition"), labelOr("write.ctx.audio.audition", c.audition));
    EXPECT_EQ(menuLabel("write.ctx.audio.make"), labelOr("write.ctx.audio.make", c.make));
    if (!c.make.empty()) {
      EXPECT_EQ(menuItemEnabled("write.ctx.audio.make"), c.makeEnabled);
    }
    closeMenus();
  }

  // Made now: the document goes to the front of the queue from this paragraph.
  prerenderer.segment = segmentWith(0);
  // The last case left two takes and the setting off. No takes, an empty queue and the setting on
  // are needed together for an enabled make entry.
  prerenderer.making.clear();
  services::testing::await(state.settings().setPrerenderAudio(true));
  rightClickAt(text, 12);
  chooseItem("write.ctx.audio.make");
  EXPECT_EQ(prerenderer.calls, (std::vector<std::string>{"renderNow " + docId + " " + nodeId}));

  prerenderer.segment = segmentWith(2);
  rightClickAt(text, 3);
  chooseItem("write.ctx.audio.play");
  EXPECT_EQ(prerenderer.calls.back(), "play 5e6d4c3b2a1908f7e6d5");
  EXPECT_TRUE(holders.empty()) << "playing needs no takes' holder";

  // Without the takes' holders the sentence still plays, but offers no audition.
  Gtk::TextView& plain = screenHere(state, false);
  rightClickAt(plain, 3);
  EXPECT_EQ(menuLabel("write.ctx.audio.play"), "Play this audio");
  EXPECT_EQ(menuLabel("write.ctx.audio.audition"), "(no write.ctx.audio.audition)");
  closeMenus();
}

TEST_F(WriteAudioEntries, AuditionShowsTheTakesBeingMadeAndKeepsTheOneChosen) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  Gtk::TextView& text = screenHere(state);
  type(*screen->documentView(), "We stay. The ferry is late.");
  nodeId = state.editor().state().ops->document().nodeAt(0).id;
  prerenderer.segment = segmentWith(1);
  takes->stored.push_back(bloc::testing::takeOf(7s));
  // Set before the dialog opens, so the takes it asks for stay unanswered and the dialog can be
  // looked at while they are being made.
  takes->held = true;

  rightClickAt(text, 3);
  chooseItem("write.ctx.audio.audition");
  waitFor("performances.dialog");
  ASSERT_EQ(holders.size(), 1u);
  // Rows count from 0: one stored take and two being made give rows 0, 1 and 2.
  EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("performances.2"); }, kLimit));
  // The stored take is in use; two more are being made, one at a time.
  EXPECT_TRUE(shows("performances.0.inUse"));
  EXPECT_FALSE(shows("performances.1.use"));
  EXPECT_FALSE(findInAnyWindow("performances.more")->get_sensitive()) << "not while takes are being made";
  EXPECT_EQ(labelText("performances.duration"), "0:07");
  // Two rows are waiting, but one request has gone out; the second goes once the first is
  // answered, which the check for two performs below relies on.
  EXPECT_EQ(takes->performs.size(), 1u);
  Gtk::Widget& dialog = *findInAnyWindow("performances.dialog");
  const auto saved = ui::testing::savePng(dialog, "write-performances-making");
  EXPECT_TRUE(ui::testing::showsLook(saved, dialog, dialog, ui::colors(dialog)));

  takes->answer(*takes->performs[0]);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("performances.1.use"); }, kLimit));
  click("performances.1.use");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("performances.1.inUse"); }, kLimit));
  EXPECT_EQ(takes->chosen, 1) << "the store keeps the choice";

  // Closing stops the take being made; its late answer changes nothing.
  ASSERT_EQ(takes->performs.size(), 2u);
  click("performances.done");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return holders[0]->isClosed(); }, kLimit));
  EXPECT_TRUE(takes->performs[1]->cancel.isCancelled());
  // A copy, so that a change made by the late answer would show in the comparison.
  const bloc::PerformancesState closed = holders[0]->state();
  takes->answer(*takes->performs[1]);
  platform::testing::runUntilIdle();
  EXPECT_EQ(holders[0]->state(), closed);
  EXPECT_EQ(takes->count("hold"), 1u);
  EXPECT_EQ(takes->count("release"), 1u) << "background rendering goes on";
}

TEST_F(WriteAudioEntries, ATakeThatFailsIsExplainedInTheDialog) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  Gtk::TextView& text = screenHere(state);
  type(*screen->documentView(), "We stay.");
  nodeId = state.editor().state().ops->document().nodeAt(0).id;
  // Three stored takes already fill the rows the dialog opens with, so both scripted answers are
  // left for the press of performances.more.
  prerenderer.segment = segmentWith(3);
  for (int i = 0; i < 3; ++i) takes->stored.push_back(bloc::testing::takeOf(2s));
  // Answered in order: a one-second take becomes row 3, the exception ends what would have been
  // row 4.
  takes->answers = {1s, std::make_exception_ptr(voices::VoiceEngineException(
                            "The basic voice could not start: its model file is missing"))};

  rightClickAt(text, 3);
  chooseItem("write.ctx.audio.audition");
  waitFor("performances.dialog");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("performances.2.use"); }, kLimit));
  EXPECT_FALSE(shows("performances.error"));
  click("performances.more");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("performances.error"); }, kLimit));
  EXPECT_EQ(labelText("performances.error"),
            "Couldn’t make it: The basic voice could not start: its model file is missing.");
  // The take made before the failure stays; the failed one leaves no row.
  EXPECT_TRUE(shows("performances.3.use"));
  EXPECT_EQ(findInAnyWindow("performances.4"), nullptr);
  EXPECT_TRUE(findInAnyWindow("performances.more")->get_sensitive());
  click("performances.done");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return holders[0]->isClosed(); }, kLimit));
}

}  // namespace
}  // namespace tavro::app
