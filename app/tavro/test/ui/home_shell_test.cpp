#include "tavro/ui/home_shell.hpp"

#include "../bloc/shell_test_library.hpp"
#include "view_test_support.hpp"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace tavro::ui {
namespace {

using bloc::testing::await;
using platform::ui::findKeyed;

// The real router with one label per tab, framed by the home shell.
class HomeShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<platform::ui::Route> branches;
    for (const char* path : {"/manage", "/plan", "/contents", "/write"}) {
      branches.push_back(platform::ui::Route{path, [path](const platform::ui::RouteState&) -> Gtk::Widget* {
                                               return Gtk::make_managed<Gtk::Label>(path);
                                             }});
    }
    platform::ui::ShellRoute shellRoute{branches, [this](platform::ui::NavigationShell& navigation) {
                                          homeShell = Gtk::make_managed<HomeShell>(navigation, shell, nullptr);
                                          return homeShell;
                                        }};
    router = std::make_unique<platform::ui::Router>(shellRoute, std::vector<platform::ui::Route>{}, "/write");
    window.add(router->widget());
  }
  void TearDown() override { await(shell.close()); }

  bool shows(const std::string& key) {
    auto* widget = findKeyed(window, key);
    return widget && widget->get_mapped();
  }
  void settle(int width = 900) { testing::settleAt(window, width, 700); }

  bool gtkReady = (testing::ensureGtk(), true);
  bloc::testing::TestLibrary library;
  bloc::AppShellCubit shell{library.repository, library.session};
  Gtk::Window window;
  std::unique_ptr<platform::ui::Router> router;
  HomeShell* homeShell = nullptr;
};

TEST_F(HomeShellTest, RailWhenWideBottomBarWhenNarrow) {
  struct Case {
    int width;
    bool rail;
  };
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
  EXPECT_EQ(homeShell->tabs()[static_cast<std::size_t>(homeShell->selectedTab())].branch, HomeShell::write);
  auto* write = findKeyed(window, "tab.write");
  EXPECT_TRUE(write->get_style_context()->has_class("selected"));
}

TEST_F(HomeShellTest, DictatingInWriteHidesTheNarrowBarOnly) {
  settle(600);
  homeShell->setDictating(true);
  settle(600);
  EXPECT_FALSE(shows("shell.bottomBar"));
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

  library.clock.advance(std::chrono::seconds(1));
  await(library.repository.markBackedUp(summary.id));
  await(shell.refreshSummary());
  settle(900);
  EXPECT_FALSE(shows("tab.manage.backupDot"));
}

}  // namespace
}  // namespace tavro::ui
