/*
 * Puts the home shell around a real router in a real GTK window and checks what a user would see:
 * the rail or the bottom bar, the selected tab, the width of the content, the backup dot and where
 * the keyboard goes. SetUp makes the four branches and the router, which calls back to build the
 * shell; the tests then steer through the router, the shell or key presses and read the result
 * from the widgets. Widths and mapped state come from layout, so the window is settled, or the
 * loop run idle, between a change and a check.
 */
#include "tavro/ui/home_shell.hpp"

#include "../bloc/shell_test_library.hpp"
#include "view_test_support.hpp"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <tavro_platform/ui/keyboard_place.hpp>

namespace tavro::ui {
namespace {

using bloc::testing::await;
using platform::ui::findKeyed;

// The real router with one label per tab, framed by the home shell.
class HomeShellTest : public ::testing::Test {
 protected:
  // The branches go in as manage, plan, contents, write, and that order must agree with
  // HomeShell::Branch, because the tests compare the router's currentIndex() with those values.
  void SetUp() override {
    std::vector<platform::ui::Route> branches;
    for (const char* path : {"/manage", "/plan", "/contents"}) {
      branches.push_back(platform::ui::Route{path, [path](const platform::ui::RouteState&) -> Gtk::Widget* {
                                               return Gtk::make_managed<Gtk::Label>(path);
                                             }});
    }
    // Write's page is a field that takes the keyboard each time it shows,
    // when asked to, as Write's text does.
    branches.push_back(platform::ui::Route{"/write", [this](const platform::ui::RouteState&) -> Gtk::Widget* {
                                             auto* field = platform::ui::keyed(Gtk::make_managed<Gtk::Entry>(),
                                                                               "page.write.field");
                                             // One closure serves both the map signal and the
                                             // keyboard place. It reads writeTakesKeyboard when it
                                             // runs, so a test can turn that on after SetUp.
                                             const auto take = [this, field] {
                                               if (writeTakesKeyboard) field->grab_focus();
                                             };
                                             field->signal_map().connect(take);
                                             platform::ui::setKeyboardPlace(*field, take);
                                             return field;
                                           }});
    // The router calls this to get the frame around its branches. The managed widget belongs to
    // its container, so homeShell is a borrowed pointer for the tests.
    platform::ui::ShellRoute shellRoute{branches, [this](platform::ui::NavigationShell& navigation) {
                                          homeShell = Gtk::make_managed<HomeShell>(navigation, shell, nullptr);
                                          return homeShell;
                                        }};
    router = std::make_unique<platform::ui::Router>(shellRoute, std::vector<platform::ui::Route>{}, "/write");
    window.add(router->widget());
  }
  void TearDown() override { await(shell.close()); }

  // Being in the widget tree is not enough: a hidden widget can still be found by its key, so it
  // must be mapped too. A key that is not found gives false as well.
  bool shows(const std::string& key) {
    auto* widget = findKeyed(window, key);
    return widget && widget->get_mapped();
  }
  void settle(int width = 900) { testing::settleAt(window, width, 700); }

  // Members are made in the order they are declared, so GTK is started here before the window
  // below; the comma expression gives the call a value to store.
  bool gtkReady = (testing::ensureGtk(), true);
  bloc::testing::TestLibrary library;
  bloc::AppShellCubit shell{library.repository, library.session};
  Gtk::Window window;
  std::unique_ptr<platform::ui::Router> router;
  HomeShell* homeShell = nullptr;
  bool writeTakesKeyboard = false;
};

TEST_F(HomeShellTest, RailWhenWideBottomBarWhenNarrow) {
  struct Case {
    int width;
    bool rail;
  };
  // 839 and 840 pin the boundary: the rail starts at 840. The same window goes back and forth
  // between the two forms, so the switch is tested in both directions.
  for (const Case& c : {Case{900, true}, Case{600, false}, Case{840, true}, Case{839, false}, Case{1200, true}}) {
    settle(c.width);
    EXPECT_EQ(homeShell->usesRail(), c.rail) << c.width;
    EXPECT_EQ(shows("shell.rail"), c.rail) << c.width;
    EXPECT_EQ(shows("shell.bottomBar"), !c.rail) << c.width;
    for (const char* key : {"tab.manage", "tab.plan", "tab.contents", "tab.write"}) {
      EXPECT_TRUE(shows(key)) << key << " at " << c.width;
    }
  }
}

TEST_F(HomeShellTest, ContentIsLimitedBesideTheRailUnlessThePlanWantsItAll) {
  settle(1200);
  auto* writePage = findKeyed(window, "tab.write");
  ASSERT_NE(writePage, nullptr);
  auto* content = router->shell().branches().get_parent();
  ASSERT_NE(content, nullptr);
  EXPECT_LE(router->shell().branches().get_allocated_width(), HomeShell::kContentMaxWidth);

  // The setting belongs to the class, not to one shell, so it would carry over into later tests
  // and is put back at the end. The checks in between are EXPECTs, which let the test go on after
  // a failure, so the reset is still reached.
  HomeShell::setPlanWantsFullWidth(true);
  router->go("/plan");
  settle(1200);
  EXPECT_GT(router->shell().branches().get_allocated_width(), HomeShell::kContentMaxWidth);
  router->go("/contents");
  settle(1200);
  EXPECT_LE(router->shell().branches().get_allocated_width(), HomeShell::kContentMaxWidth);
  HomeShell::setPlanWantsFullWidth(false);
}

TEST_F(HomeShellTest, ChoosingATabGoesToItsBranch) {
  settle(900);
  static_cast<Gtk::Button*>(findKeyed(window, "tab.plan"))->clicked();
  settle(900);
  EXPECT_EQ(router->shell().currentIndex(), HomeShell::plan);
  EXPECT_EQ(router->location(), "/plan");
  EXPECT_EQ(homeShell->selectedTab(), 1);
}

TEST_F(HomeShellTest, HiddenPlanTabLeavesThreeAndWriteSelectedOnPlan) {
  homeShell->setPlanTabVisible(false);
  router->go("/plan");
  settle(600);
  ASSERT_EQ(homeShell->tabs().size(), 3u);
  EXPECT_FALSE(shows("tab.plan"));
  // selectedTab() is a position among the tabs shown, not a branch. With Plan hidden the two no
  // longer match, so the position is turned into a branch through tabs() before it is compared.
  EXPECT_EQ(homeShell->tabs()[static_cast<std::size_t>(homeShell->selectedTab())].branch, HomeShell::write);
  auto* write = findKeyed(window, "tab.write");
  EXPECT_TRUE(write->get_style_context()->has_class("selected"));
}

TEST_F(HomeShellTest, DictatingInWriteHidesTheNarrowBarOnly) {
  settle(600);
  homeShell->setDictating(true);
  settle(600);
  EXPECT_FALSE(shows("shell.bottomBar"));
  // Dictating is still on: the bar comes back because Write is no longer the page shown.
  router->go("/manage");
  settle(600);
  EXPECT_TRUE(shows("shell.bottomBar"));
  router->go("/write");
  homeShell->setDictating(false);
  settle(600);
  EXPECT_TRUE(shows("shell.bottomBar"));
}

TEST_F(HomeShellTest, BackupDotFollowsTheOpenProjectsBackupState) {
  settle(900);
  EXPECT_FALSE(shows("tab.manage.backupDot")) << "no project open";
  auto summary = library.create("Novel");
  await(shell.openProject(summary));
  await(library.repository.markChanged(summary.id));
  await(shell.refreshSummary());
  settle(900);
  EXPECT_TRUE(shows("tab.manage.backupDot"));

  // Moves the library's clock so that the backup is marked a second later than the change, not at
  // the same moment.
  library.clock.advance(std::chrono::seconds(1));
  await(library.repository.markBackedUp(summary.id));
  await(shell.refreshSummary());
  settle(900);
  EXPECT_FALSE(shows("tab.manage.backupDot"));
}

// A key press as the window gets it from the keyboard.
bool pressKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference to the event's window, so the event must be given one of its
  // own. The window has to be realized by now, which is why the tests settle it first.
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.keyval = keyval;
  event->key.state = modifiers;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  bool handled = gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
  platform::testing::runUntilIdle();
  return handled;
}

TEST_F(HomeShellTest, TabKeysGoBetweenTheTabsAndFocusTheTabGoneTo) {
  settle(900);
  struct Case {
    guint keyval;
    GdkModifierType modifiers;
    HomeShell::Branch branch;
    const char* key;
  };
  // Each case starts where the one before it ended, so the order matters: from Write, Alt+1 goes
  // to Manage, three Ctrl+Page Down reach Write, and a fourth wraps to Manage.
  const Case walk[] = {
      {GDK_KEY_1, GDK_MOD1_MASK, HomeShell::manage, "tab.manage"},
      {GDK_KEY_Page_Down, GDK_CONTROL_MASK, HomeShell::plan, "tab.plan"},
      {GDK_KEY_Page_Down, GDK_CONTROL_MASK, HomeShell::contents, "tab.contents"},
      {GDK_KEY_Page_Down, GDK_CONTROL_MASK, HomeShell::write, "tab.write"},
      {GDK_KEY_Page_Down, GDK_CONTROL_MASK, HomeShell::manage, "tab.manage"},  // round to the first
      {GDK_KEY_Page_Up, GDK_CONTROL_MASK, HomeShell::write, "tab.write"},      // and back to the last
      {GDK_KEY_Page_Up, GDK_CONTROL_MASK, HomeShell::contents, "tab.contents"},
      {GDK_KEY_2, GDK_MOD1_MASK, HomeShell::plan, "tab.plan"},
      {GDK_KEY_4, GDK_MOD1_MASK, HomeShell::write, "tab.write"},
      {GDK_KEY_3, GDK_MOD1_MASK, HomeShell::contents, "tab.contents"},
  };
  for (const Case& c : walk) {
    EXPECT_TRUE(pressKey(window, c.keyval, c.modifiers)) << c.key;
    EXPECT_EQ(router->shell().currentIndex(), c.branch) << c.key;
    EXPECT_EQ(window.get_focus(), findKeyed(window, c.key)) << c.key;
  }
  // Other keys, and these keys with other modifiers, are not the shell's.
  EXPECT_FALSE(pressKey(window, GDK_KEY_Page_Down, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK)));
  EXPECT_FALSE(pressKey(window, GDK_KEY_1, GDK_CONTROL_MASK));
  EXPECT_EQ(router->shell().currentIndex(), HomeShell::contents);
}

// Where the page shown takes the keyboard itself, the key typed next goes
// there, not to the tab's button.
TEST_F(HomeShellTest, APageThatTakesTheKeyboardKeepsItAfterItsTabKey) {
  writeTakesKeyboard = true;
  settle(900);
  // Both keys lead from Contents to Write: Alt+4 goes straight there and Ctrl+Page Down takes the
  // next tab. Each round first goes back to Contents, so that Write is shown anew.
  for (const auto& [keyval, modifiers] : {std::pair{GDK_KEY_4, GDK_MOD1_MASK}, {GDK_KEY_Page_Down, GDK_CONTROL_MASK}}) {
    pressKey(window, GDK_KEY_3, GDK_MOD1_MASK);
    ASSERT_EQ(window.get_focus(), findKeyed(window, "tab.contents"));
    EXPECT_TRUE(pressKey(window, keyval, modifiers));
    EXPECT_EQ(router->shell().currentIndex(), HomeShell::write);
    EXPECT_EQ(window.get_focus(), findKeyed(window, "page.write.field")) << gdk_keyval_name(keyval);
  }
}

TEST_F(HomeShellTest, AHiddenTabsShortcutGoesNowhere) {
  homeShell->setPlanTabVisible(false);
  settle(900);
  // The key counts as handled although it has no tab to go to, and the page stays on Write.
  EXPECT_TRUE(pressKey(window, GDK_KEY_2, GDK_MOD1_MASK));
  EXPECT_EQ(router->shell().currentIndex(), HomeShell::write);
  pressKey(window, GDK_KEY_Page_Up, GDK_CONTROL_MASK);
  EXPECT_EQ(router->shell().currentIndex(), HomeShell::contents) << "Plan is skipped";
}

// A clicked button stays where it is, with the focus, so the keyboard goes
// on from it; Tab reaches every tab's button in order, on the rail and on
// the bottom bar.
TEST_F(HomeShellTest, TheRailKeepsItsButtonsAcrossClicksAndTabReachesEachInTurn) {
  for (int width : {900, 600}) {
    settle(width);
    testing::activate(window);
    std::vector<Gtk::Widget*> before;
    for (const char* key : {"tab.manage", "tab.plan", "tab.contents", "tab.write"}) {
      before.push_back(findKeyed(window, key));
    }
    auto* plan = static_cast<Gtk::Button*>(before[1]);
    plan->grab_focus();
    plan->clicked();
    settle(width);
    EXPECT_EQ(router->shell().currentIndex(), HomeShell::plan);
    EXPECT_EQ(findKeyed(window, "tab.plan"), plan) << width;
    EXPECT_EQ(window.get_focus(), plan) << width;
    EXPECT_TRUE(plan->get_style_context()->has_class("selected"));

    before[0]->grab_focus();
    ASSERT_EQ(window.get_focus(), before[0]);
    for (std::size_t i = 1; i < before.size(); ++i) {
      window.child_focus(Gtk::DIR_TAB_FORWARD);
      EXPECT_EQ(window.get_focus(), before[i]) << i << " at " << width;
    }
    // Back to Write, so that the click on Plan at the next width is a real change again.
    router->go("/write");
  }
}

}  // namespace
}  // namespace tavro::ui
