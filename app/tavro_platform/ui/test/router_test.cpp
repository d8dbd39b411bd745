/*
 * Drives a router inside a real GTK window and checks what the window then holds. The page
 * builders go through page(), which counts builds and makes a label that counts itself while it
 * lives. The tests go, push, pop or switch tabs, run the loop where mapping or freeing has to
 * settle, and then find widgets by key. A build count tells whether a page was kept or made anew,
 * a living count whether it was freed.
 */
#include "tavro_platform/ui/router.hpp"

#include "gtk_test_init.hpp"
#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/ui/keyed.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <map>
#include <optional>

namespace tavro::platform::ui {
namespace {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;

// Travels as the extra object of a location. The /note page cannot be built without one, while
// /plan shows it in place of its query.
struct Note {
  std::string text;
};

// An object a page keeps, which counts its copies.
struct Kept {
  Kept(std::string text, int* copies) : text(std::move(text)), copies(copies) {}
  // std::any accepts only copyable types, so copying has to stay possible and is counted instead
  // of forbidden. The defaulted move leaves the counter as it is.
  Kept(const Kept& other) : text(other.text), copies(other.copies) { ++*copies; }
  Kept(Kept&&) noexcept = default;
  Kept& operator=(const Kept&) = delete;
  std::string text;
  int* copies;
};

// A page that counts the living pages of its key.
class CountedPage : public Gtk::Label {
 public:
  CountedPage(std::map<std::string, int>& living, const std::string& key, const std::string& text)
      : Gtk::Label(text), living_(living), key_(key) {
    keyed(this, key);
    ++living_[key_];
  }
  // Writes through a reference to the fixture's map, so each page must be gone before that map is.
  // The router is a local of each test and ends before the fixture does, taking its pages along.
  ~CountedPage() override { --living_[key_]; }

 private:
  std::map<std::string, int>& living_;
  std::string key_;
};

// A router with two tabs and a few pages; each page built counts its builds
// and the pages of its key still alive, and shows what it received.
class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureGtk(); }

  // The label is managed: the container it is put in owns it, and destroying that container is
  // what brings the living count down again.
  Gtk::Widget* page(const std::string& key, const std::string& text = "") {
    ++builds[key];
    return Gtk::make_managed<CountedPage>(living, key, text);
  }

  // The order of the tabs fixes the branch indices used below: /plan is 0 and /write is 1. The
  // window can hold only one child, so a test calls this once, and the router comes back already
  // shown.
  std::unique_ptr<Router> makeRouter(const std::string& first) {
    ShellRoute shell{{Route{"/plan",
                            [this](const RouteState& state) {
                              // An extra object wins over the query: "/plan?at=act1" shows "act1",
                              // a Note shows its own text, and with neither the label is empty.
                              return page("plan.page", state.extra.has_value()
                                                           ? state.requireExtra<Note>().text
                                                           : state.queryParameter("at").value_or(""));
                            }},
                      Route{"/write", [this](const RouteState&) { return page("write.page"); }}},
                     [this](NavigationShell& navigation) -> Gtk::Widget* {
                       ++builds["shell"];
                       auto* box = keyed(Gtk::make_managed<Gtk::Box>(), "shell");
                       box->pack_start(navigation.branches());
                       return box;
                     }};
    std::vector<Route> routes{
        Route{"/settings",
              [this](const RouteState& state) {
                builtBy = state.router;
                return page("settings.page");
              }},
        Route{"/settings/speech",
              [this](const RouteState& state) {
                return page("speech.page", state.queryParameter("at").value_or("(no section)"));
              }},
        Route{"/note", [this](const RouteState& state) { return page("note.page", state.requireExtra<Note>().text); }},
        Route{"/kept",
              [this](RouteState& state) {
                // Kept has no assignment, so the optional is filled by emplace. This builder takes
                // its state as non-const because takeExtra moves the object out of it, where
                // requireExtra only lends it.
                kept.emplace(state.takeExtra<Kept>());
                return page("kept.page", kept->text);
              }},
    };
    auto router = std::make_unique<Router>(std::move(shell), std::move(routes), first);
    window.add(router->widget());
    window.show_all();
    return router;
  }

  // Gives "(hidden)" for a page that is missing as well as for one that is not on screen.
  // is_visible() tells only of the widget's own flag, which may still be set under a hidden
  // parent, so the mapped state decides. The cast is unchecked: pass only keys of labels, not
  // "shell".
  std::string visibleText(const std::string& key) {
    auto* widget = findKeyed(window, key);
    if (!widget || !widget->is_visible() || !widget->get_mapped()) return "(hidden)";
    return static_cast<Gtk::Label*>(widget)->get_text();
  }

  Gtk::Window window;
  std::map<std::string, int> builds;
  std::map<std::string, int> living;
  Router* builtBy = nullptr;
  std::optional<Kept> kept;
};

TEST(LocationTest, ParsesPathAndDecodedQuery) {
  struct Case {
    const char* text;
    const char* path;
    std::map<std::string, std::string> query;
  };
  // A missing leading slash is added, a trailing one dropped, and the part after '#' ignored. Both
  // "%20" and '+' decode to a blank. In "flag&&doc=2&doc=3" the name without '=' gets an empty
  // value, the empty piece between the ampersands is skipped, and the last doc wins, giving "3".
  const Case cases[] = {
      {"/write", "/write", {}},
      {"/write/", "/write", {}},
      {"settings", "/settings", {}},
      {"/settings/speech?at=readAloud", "/settings/speech", {{"at", "readAloud"}}},
      {"/history?doc=abc&x=1", "/history", {{"doc", "abc"}, {"x", "1"}}},
      {"/history?doc=a%20b+c", "/history", {{"doc", "a b c"}}},
      {"/history?doc=", "/history", {{"doc", ""}}},
      {"/history?flag&&doc=2&doc=3", "/history", {{"flag", ""}, {"doc", "3"}}},
      {"/find#top", "/find", {}},
  };
  for (const auto& c : cases) {
    Location location = Location::parse(c.text);
    EXPECT_EQ(location.path, c.path) << c.text;
    EXPECT_EQ(location.query, c.query) << c.text;
  }
}

TEST_F(RouterTest, TabPageStaysAliveAcrossTabSwitches) {
  auto router = makeRouter("/write");
  auto* writePage = findKeyed(window, "write.page");
  ASSERT_NE(writePage, nullptr);
  // The builder of /write makes an empty label, so this text can survive the switch only if the
  // very same widget is shown again.
  static_cast<Gtk::Label*>(writePage)->set_text("typed so far");

  router->go("/plan");
  runUntilIdle();
  EXPECT_EQ(router->shell().currentIndex(), 0);
  EXPECT_EQ(visibleText("write.page"), "(hidden)");
  router->go("/write");
  runUntilIdle();

  EXPECT_EQ(findKeyed(window, "write.page"), writePage);
  EXPECT_EQ(visibleText("write.page"), "typed so far");
  EXPECT_EQ(builds["write.page"], 1);
  EXPECT_EQ(builds["plan.page"], 1);
  EXPECT_EQ(builds["shell"], 1);
  EXPECT_EQ(router->location(), "/write");
}

TEST_F(RouterTest, BranchIsBuiltOnFirstVisitAndReportsChanges) {
  auto router = makeRouter("/write");
  EXPECT_EQ(builds["plan.page"], 0);
  std::vector<int> changes;
  router->shell().signalBranchChanged().connect([&](int index) { changes.push_back(index); });
  // The router starts on branch 1. The first call moves to 0 and reports it, the second finds 0
  // already showing and reports nothing, and the third reports 1, hence {0, 1}.
  router->shell().goBranch(0);
  router->shell().goBranch(0);
  router->shell().goBranch(1);
  EXPECT_EQ(changes, (std::vector<int>{0, 1}));
  EXPECT_EQ(builds["plan.page"], 1);
  EXPECT_THROW(router->shell().goBranch(2), std::out_of_range);
}

// A tab built ahead stays hidden, the tab showing stays, and its first
// visit shows that very page; only a tab of the shell, and only once.
TEST_F(RouterTest, ATabBuiltAheadShowsThatPageOnItsFirstVisit) {
  auto router = makeRouter("/write");
  std::vector<int> changes;
  router->shell().signalBranchChanged().connect([&](int index) { changes.push_back(index); });

  EXPECT_TRUE(router->buildAhead("/plan"));
  runUntilIdle();
  auto* planPage = findKeyed(window, "plan.page");
  ASSERT_NE(planPage, nullptr);
  EXPECT_FALSE(planPage->get_mapped());
  EXPECT_EQ(visibleText("write.page"), "");
  EXPECT_EQ(router->location(), "/write");
  EXPECT_EQ(router->shell().currentIndex(), 1);
  EXPECT_TRUE(changes.empty());

  // Asking again for a tab that is already built answers true without building: its count is still
  // 1 at the end. A route outside the shell and an unknown path both answer false, and the
  // settings page is not built on the way.
  EXPECT_TRUE(router->buildAhead("/plan"));
  EXPECT_FALSE(router->buildAhead("/settings"));
  EXPECT_FALSE(router->buildAhead("/nowhere"));
  router->go("/plan");
  runUntilIdle();
  EXPECT_EQ(findKeyed(window, "plan.page"), planPage);
  EXPECT_TRUE(planPage->get_mapped());
  EXPECT_EQ(builds["plan.page"], 1);
  EXPECT_EQ(builds["settings.page"], 0);
  EXPECT_EQ(changes, (std::vector<int>{0}));
}

// Before the shell is up (a full-screen page shows) nothing is built ahead.
TEST_F(RouterTest, NothingIsBuiltAheadBeforeTheShellIsUp) {
  auto router = makeRouter("/settings");
  EXPECT_FALSE(router->buildAhead("/plan"));
  EXPECT_EQ(builds["shell"], 0);
  EXPECT_EQ(builds["plan.page"], 0);
  // Going to a tab brings the shell up, and from then on the other tab can be built ahead.
  router->go("/plan");
  EXPECT_EQ(builds["plan.page"], 1);
  EXPECT_TRUE(router->buildAhead("/write"));
  EXPECT_EQ(builds["write.page"], 1);
}

TEST_F(RouterTest, QueryParametersReachThePage) {
  auto router = makeRouter("/write");
  struct Case {
    const char* location;
    const char* shown;
  };
  const Case cases[] = {
      {"/settings/speech?at=readAloud", "readAloud"},
      {"/settings/speech?at=other", "other"},
      {"/settings/speech", "(no section)"},
  };
  for (const auto& c : cases) {
    router->go(c.location);
    runUntilIdle();
    EXPECT_EQ(visibleText("speech.page"), c.shown) << c.location;
    EXPECT_EQ(router->location(), c.location);
  }
}

TEST_F(RouterTest, ATabGoneToWithOtherParametersShowsThem) {
  auto router = makeRouter("/plan?at=act1");
  EXPECT_EQ(visibleText("plan.page"), "act1");
  struct Case {
    const char* location;
    std::any extra;
    const char* shown;
    int builds;  // of the plan page so far
  };
  // The plan page was built once by makeRouter, so the counts start from 1. Another query builds
  // it anew (2), the same one does not (2), and dropping the query does (3). The last case has the
  // same text as the one before and differs only in its extra object, which is enough for another
  // build (4).
  const Case cases[] = {
      {"/plan?at=act2", {}, "act2", 2},
      {"/plan?at=act2", {}, "act2", 2},  // the same location keeps the page
      {"/plan", {}, "", 3},
      {"/plan", Note{"from an object"}, "from an object", 4},
  };
  for (const auto& c : cases) {
    router->go(c.location, c.extra);
    runUntilIdle();
    EXPECT_EQ(visibleText("plan.page"), c.shown) << c.location;
    EXPECT_EQ(builds["plan.page"], c.builds) << c.location;
    EXPECT_EQ(router->location(), c.location);
  }

  // Switching tabs is not a new location: the page stays as it was.
  router->shell().goBranch(1);
  router->shell().goBranch(0);
  runUntilIdle();
  EXPECT_EQ(visibleText("plan.page"), "from an object");
  EXPECT_EQ(builds["plan.page"], 4);
  EXPECT_EQ(builds["shell"], 1);
}

TEST_F(RouterTest, UnknownPathShowsTheErrorPage) {
  auto router = makeRouter("/nowhere");
  runUntilIdle();
  auto* error = findKeyed(window, "router.error");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->get_mapped());

  router->go("/write");
  runUntilIdle();
  EXPECT_EQ(findKeyed(window, "router.error"), nullptr);  // the old base page is gone

  // An unknown path can be pushed as well: its error page lies on the stack like any other, and
  // the caller's task stays open until it is popped.
  auto pushed = router->push("/settings/missing");
  runUntilIdle();
  ASSERT_NE(findKeyed(window, "router.error"), nullptr);
  EXPECT_TRUE(findKeyed(window, "router.error")->get_mapped());
  router->pop();
  EXPECT_FALSE(runUntilDone(pushed).has_value());
}

TEST_F(RouterTest, PushedPageReturnsItsResultAndBackReturnsToTheTab) {
  auto router = makeRouter("/plan");
  auto closed = router->push("/settings");
  runUntilIdle();
  EXPECT_EQ(router->location(), "/settings");
  EXPECT_EQ(builtBy, router.get());
  // The settings page has no text of its own, so an empty string means that it is on screen;
  // otherwise this would be "(hidden)".
  EXPECT_EQ(visibleText("settings.page"), "");
  EXPECT_EQ(visibleText("plan.page"), "(hidden)");
  EXPECT_TRUE(router->canPop());
  EXPECT_FALSE(closed.isDone());

  router->pop(std::string("chosen"));
  std::any result = runUntilDone(closed);
  ASSERT_EQ(result.type(), typeid(std::string));
  EXPECT_EQ(std::any_cast<std::string>(result), "chosen");
  EXPECT_EQ(router->location(), "/plan");
  EXPECT_EQ(findKeyed(window, "settings.page"), nullptr);
  EXPECT_EQ(visibleText("plan.page"), "");
  EXPECT_FALSE(router->canPop());
  // Only the tab is left, and pop() does not close that: canPop() has to be true before it is
  // called.
  EXPECT_THROW(router->pop(), std::logic_error);
}

// A page that keeps the object it was pushed with takes it whole, uncopied:
// a review's change set may hold megabytes of text.
TEST_F(RouterTest, APageTakesTheObjectItKeepsWithoutACopy) {
  auto router = makeRouter("/plan");
  int copies = 0;
  auto closed = router->push("/kept", Kept("every replaced paragraph", &copies));
  runUntilIdle();
  EXPECT_EQ(visibleText("kept.page"), "every replaced paragraph");
  // Covers the whole way from the argument through the route state to takeExtra. One copy of the
  // std::any anywhere along it would make this 1.
  EXPECT_EQ(copies, 0);
}

// A page with unsaved changes stays until its guard lets it go; the
// guard asks once per try and goes with its page.
TEST_F(RouterTest, LeaveGuardKeepsADirtyPageOpenUntilItAgrees) {
  auto router = makeRouter("/plan");
  auto closed = router->push("/settings");
  runUntilIdle();
  Gtk::Widget* settings = findKeyed(window, "settings.page");
  ASSERT_NE(settings, nullptr);
  int asked = 0;
  bool agree = false;
  // The guard belongs to this widget, not to the route. It reads agree anew at each try, and since
  // it captures by reference, both variables have to outlive the page.
  router->setLeaveGuard(*settings, [&]() -> Task<bool> {
    ++asked;
    co_return agree;
  });

  EXPECT_FALSE(runUntilDone(router->maybePop()));
  EXPECT_EQ(router->location(), "/settings");
  EXPECT_FALSE(closed.isDone());

  agree = true;
  EXPECT_TRUE(runUntilDone(router->maybePop(std::string("left"))));
  EXPECT_EQ(std::any_cast<std::string>(runUntilDone(closed)), "left");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(router->location(), "/plan");
  // With no pushed page, maybePop answers false where pop would throw, and the guard is not asked:
  // asked is still 2 further down.
  EXPECT_FALSE(runUntilDone(router->maybePop())) << "nothing pushed is left to close";

  // A new page of the same route has no guard of the old one.
  auto again = router->push("/settings");
  EXPECT_TRUE(runUntilDone(router->maybePop()));
  EXPECT_EQ(asked, 2);
  runUntilDone(again);
}

// While the guard asks, its page closes and another page of the same route
// takes its place (and may take its freed memory): the answer closes nothing.
TEST_F(RouterTest, AGuardAnsweringAfterItsPageClosedLeavesTheNextPageOpen) {
  auto router = makeRouter("/plan");
  auto first = router->push("/settings");
  runUntilIdle();
  // Lets the test hold the guard's answer back, so that the page can be closed and replaced
  // between the question and the reply.
  Completer<bool> answer;
  router->setLeaveGuard(*findKeyed(window, "settings.page"), [&]() { return answer.task(); });
  auto leaving = router->maybePop();
  // Runs the loop so that the guard has been asked and is waiting before its page goes. The plain
  // pop() that follows closes the page without waiting for that answer.
  runUntilIdle();
  router->pop();
  runUntilDone(first);
  // The closed page is freed by the loop, so this has to come before the next push if the new page
  // is to have a chance at the same address.
  runUntilIdle();
  auto second = router->push("/settings");
  runUntilIdle();

  answer.complete(true);
  EXPECT_FALSE(runUntilDone(leaving));
  EXPECT_EQ(router->location(), "/settings");
  EXPECT_EQ(living["settings.page"], 1);
  EXPECT_FALSE(second.isDone());
  router->pop();
  runUntilDone(second);
}

TEST_F(RouterTest, GoClosesPushedPagesWithoutAResult) {
  auto router = makeRouter("/plan");
  auto first = router->push("/settings");
  auto second = router->push("/settings/speech?at=dictation");
  router->go("/write");
  // go() ends the tasks of the pages it closes, so whoever awaits a pushed page gets an empty
  // std::any instead of waiting without end.
  EXPECT_FALSE(runUntilDone(first).has_value());
  EXPECT_FALSE(runUntilDone(second).has_value());
  EXPECT_EQ(router->location(), "/write");
  EXPECT_FALSE(router->canPop());
}

TEST_F(RouterTest, ExtraObjectIsRequiredWhereTheRouteNeedsIt) {
  auto router = makeRouter("/write");
  auto opened = router->push("/note", Note{"remember"});
  runUntilIdle();
  EXPECT_EQ(visibleText("note.page"), "remember");
  router->pop();
  runUntilDone(opened);

  // requireExtra throws in the builder, both for an absent object and for one of another type, and
  // the exception comes out of go() to its caller.
  EXPECT_THROW(router->go("/note"), std::logic_error);
  EXPECT_THROW(router->go("/note", std::string("not a note")), std::logic_error);
  EXPECT_EQ(router->location(), "/write");  // a failed build leaves the page that showed
}

TEST_F(RouterTest, ReplacedPageIsRebuiltButTheShellIsKept) {
  auto router = makeRouter("/settings");
  EXPECT_EQ(builds["shell"], 0);
  router->go("/write");
  router->go("/settings");
  router->go("/write");
  // The settings page is built by makeRouter and again by the second go, hence 2. The shell comes
  // up with the first visit to /write and is kept while /settings shows, so it and its tab page
  // stay at 1.
  EXPECT_EQ(builds["settings.page"], 2);
  EXPECT_EQ(builds["shell"], 1);
  EXPECT_EQ(builds["write.page"], 1);
}

// Every page that leaves the router's stacks is freed; the pages that show or
// wait under a pushed page live on.
TEST_F(RouterTest, ClosedPagesAreFreedAndShownPagesLive) {
  auto router = makeRouter("/settings");
  struct Step {
    const char* what;
    std::function<void()> act;
    // Counts expected once act has run and the loop is idle. A key that is not named here is not
    // checked in that step.
    std::map<std::string, int> living;
  };
  // Holds the tasks of pushed pages across the steps. The speech page's task ends with the pop and
  // the settings page's with a later go, so both are awaited only after the loop.
  std::vector<Task<std::any>> closing;
  const Step steps[] = {
      {"go to a tab replaces the base page",
       [&] { router->go("/plan?at=act1"); },
       {{"settings.page", 0}, {"plan.page", 1}}},
      {"push two pages",
       [&] {
         closing.push_back(router->push("/settings"));
         closing.push_back(router->push("/settings/speech"));
       },
       {{"settings.page", 1}, {"speech.page", 1}, {"plan.page", 1}}},
      {"pop the top one", [&] { router->pop(); }, {{"settings.page", 1}, {"speech.page", 0}, {"plan.page", 1}}},
      {"the tab's page built anew", [&] { router->go("/plan?at=act2"); }, {{"settings.page", 0}, {"plan.page", 1}}},
      {"another tab keeps the first", [&] { router->go("/write"); }, {{"plan.page", 1}, {"write.page", 1}}},
      {"a page replaces the shell",
       [&] { router->go("/note", Note{"n"}); },
       {{"plan.page", 1}, {"write.page", 1}, {"note.page", 1}}},
      {"the shell comes back", [&] { router->go("/write"); }, {{"plan.page", 1}, {"write.page", 1}, {"note.page", 0}}},
  };
  for (const Step& step : steps) {
    step.act();
    runUntilIdle();
    for (const auto& [key, count] : step.living) EXPECT_EQ(living[key], count) << step.what << ": " << key;
  }
  for (auto& task : closing) runUntilDone(task);

  // A page closed and not yet freed goes with the router.
  closing.push_back(router->push("/settings"));
  // The loop does not run between this pop and the reset, so the page is closed but may still
  // await its freeing. The router has to take it along, or its count would stay at 1.
  router->pop();
  router.reset();
  for (const auto& [key, count] : living) EXPECT_EQ(count, 0) << "after the router: " << key;
}

// A page closed by its own control is freed only after the control's
// handler is done with it.
TEST_F(RouterTest, APageClosingItselfLivesUntilItsHandlerReturns) {
  auto router = makeRouter("/plan");
  auto closed = router->push("/settings");
  runUntilIdle();
  auto* page = static_cast<Gtk::Label*>(findKeyed(window, "settings.page"));
  ASSERT_NE(page, nullptr);
  // Tells a handler that did not run (-1) from one that found its page already freed (0).
  int livingInHandler = -1;
  page->signal_activate_link().connect(
      [&](const Glib::ustring&) {
        router->pop();
        // Uses the widget after its page has been popped. Were the page freed inside pop(), this
        // would touch dead memory.
        page->set_text("still here");
        livingInHandler = living["settings.page"];
        // Returning true ends the emission, so GTK's default handler does not try to open "back"
        // as a link. The false passed below connects this handler ahead of that default one.
        return true;
      },
      false);
  gboolean handled = false;
  g_signal_emit_by_name(page->gobj(), "activate-link", "back", &handled);
  EXPECT_EQ(livingInHandler, 1);
  runUntilDone(closed);
  runUntilIdle();
  EXPECT_EQ(living["settings.page"], 0);
  EXPECT_EQ(visibleText("plan.page"), "");
}

// However wide a page asks to be (a tab's, a pushed one's), the window keeps
// the width it was given: the page is laid out at its own width and cut.
TEST_F(RouterTest, NoPageWidensItsWindow) {
  // A label does not wrap unless told to, so its minimum width is that of all 4,000 letters, far
  // beyond the window's 800 pixels.
  const std::string unbroken(4'000, 'W');
  constexpr int kWindowWidth = 800;
  // GTK does not lay a window out narrower than its minimum, so a page whose demand got through to
  // this number would push the window wider.
  const auto windowMinimum = [&] {
    int minimum = 0;
    int natural = 0;
    window.get_preferred_width(minimum, natural);
    return minimum;
  };
  // The default size matters when the window is first shown, which makeRouter does, so it has to
  // be set before that call.
  window.set_default_size(kWindowWidth, 600);
  auto router = makeRouter("/plan?at=" + unbroken);
  runUntilIdle();
  EXPECT_LE(windowMinimum(), kWindowWidth) << "the tab's page";
  auto closed = router->push("/note", Note{unbroken});
  runUntilIdle();
  EXPECT_LE(windowMinimum(), kWindowWidth) << "the pushed page";
  EXPECT_EQ(visibleText("note.page"), unbroken);
  Gtk::Widget* note = findKeyed(window, "note.page");
  // Laid out now, not at the frame the loop may not have reached yet.
  window.check_resize();
  int pageMinimum = 0;
  int pageNatural = 0;
  note->get_preferred_width(pageMinimum, pageNatural);
  // Proves that the test bites: if the page asked for no more than 800 pixels, the other checks
  // would hold without any cutting.
  EXPECT_GT(pageMinimum, kWindowWidth) << "a page that asks for more than the window has";
  EXPECT_LE(note->get_allocated_width(), kWindowWidth) << "laid out no wider than its window, and cut";
  router->pop();
  runUntilDone(closed);
  EXPECT_LE(windowMinimum(), kWindowWidth) << "back on the tab";
}

}  // namespace
}  // namespace tavro::platform::ui
