#include "tavro_platform/ui/messenger.hpp"

#include "gtk_test_init.hpp"
#include "tavro_platform/testing/fake_clock.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/ui/keyed.hpp"

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>
#include <algorithm>

namespace tavro::platform::ui {
namespace {

using namespace std::chrono_literals;

class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureGtk();
    host.add(content);
    window.add(host);
    window.show_all();
  }

  // How far the bar shown lies below the content's last line.
  int gapAboveBar() {
    auto* bar = findKeyed(window, "messenger.snackBar");
    int x = 0, contentTop = 0, barTop = 0;
    if (!bar || !content.translate_coordinates(window, 0, 0, x, contentTop) ||
        !bar->translate_coordinates(window, 0, 0, x, barTop)) {
      ADD_FAILURE() << "no bar shows";
      return 0;
    }
    return barTop - (contentTop + content.get_allocated_height());
  }

  Gtk::Window window;
  Gtk::Overlay host;
  Gtk::Label content{"page"};
  platform::testing::FakeClock clock;
};

TEST_F(MessengerTest, WithoutHostMessagesAreDropped) {
  Messenger messenger(clock);
  messenger.show(SnackBar("lost"));
  EXPECT_EQ(messenger.showing(), "");
  messenger.attach(host);
  EXPECT_EQ(messenger.showing(), "");  // nothing was kept for later
}

TEST_F(MessengerTest, BarsShowOneAtATimeForTheirDuration) {
  Messenger messenger(clock);
  messenger.attach(host);
  messenger.show(SnackBar("first", 4s));
  messenger.show(SnackBar("second", 2s));

  EXPECT_EQ(messenger.showing(), "first");
  auto* text = findKeyed(window, "messenger.snackBar.text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(static_cast<Gtk::Label*>(text)->get_text(), "first");

  clock.advance(3999ms);
  EXPECT_EQ(messenger.showing(), "first");
  clock.advance(1ms);
  EXPECT_EQ(messenger.showing(), "second");
  clock.advance(2s);
  EXPECT_EQ(messenger.showing(), "");
  EXPECT_EQ(findKeyed(window, "messenger.snackBar"), nullptr);
}

TEST_F(MessengerTest, ClearRemovesShowingAndWaitingBars) {
  Messenger messenger(clock);
  messenger.attach(host);
  messenger.show(SnackBar("one"));
  messenger.show(SnackBar("two"));
  messenger.clear();
  EXPECT_EQ(messenger.showing(), "");
  EXPECT_EQ(findKeyed(window, "messenger.snackBar"), nullptr);
  clock.advance(10s);
  EXPECT_EQ(messenger.showing(), "");
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

// A bar of work under way goes when the work ends, whether it shows by then
// or still waits behind another; bars of other keys stay.
TEST_F(MessengerTest, DismissRemovesTheBarsOfAKeyShowingOrWaiting) {
  Messenger messenger(clock);
  messenger.attach(host);
  const auto keyedBar = [](const std::string& text, const std::string& key, bool busy = false) {
    SnackBar bar(text, 180s);
    bar.key = key;
    bar.busy = busy;
    return bar;
  };
  messenger.show(keyedBar("Added.", "added"));
  messenger.show(keyedBar("Making…", "making", true));
  messenger.dismiss("making");
  EXPECT_EQ(messenger.showing(), "Added.") << "the bar that shows is another's";
  clock.advance(180s);
  EXPECT_EQ(messenger.showing(), "") << "the waiting bar went";

  messenger.show(keyedBar("Making…", "making", true));
  messenger.show(keyedBar("Later.", "later"));
  ASSERT_NE(findKeyed(window, "making"), nullptr);
  std::vector<Gtk::Widget*> parts = static_cast<Gtk::Box*>(findKeyed(window, "making"))->get_children();
  EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](Gtk::Widget* part) {
    return dynamic_cast<Gtk::Spinner*>(part) != nullptr;
  })) << "work under way shows a spinner";
  messenger.dismiss("making");
  EXPECT_EQ(messenger.showing(), "Later.");
  EXPECT_EQ(findKeyed(window, "making"), nullptr);
}

TEST_F(MessengerTest, ActionRunsAndDismissesTheBar) {
  Messenger messenger(clock);
  messenger.attach(host);
  int undone = 0;
  messenger.show(SnackBar("Applied 3 changes", "Undo", [&] { ++undone; }));
  messenger.show(SnackBar("next"));
  auto* action = findKeyed(window, "messenger.snackBar.action");
  ASSERT_NE(action, nullptr);
  static_cast<Gtk::Button*>(action)->clicked();
  platform::testing::runUntilIdle();
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(messenger.showing(), "next");
  EXPECT_EQ(findKeyed(window, "messenger.snackBar.action"), nullptr);
}

TEST_F(MessengerTest, ABarCarriesTheKeysItsScreenNames) {
  Messenger messenger(clock);
  messenger.attach(host);
  SnackBar bar("Applied 1 change", "Undo", [] {});
  bar.key = "changeset.appliedSnack";
  bar.actionKey = "changeset.appliedSnack.undo";
  messenger.show(std::move(bar));
  EXPECT_NE(findKeyed(window, "changeset.appliedSnack"), nullptr);
  EXPECT_NE(findKeyed(window, "changeset.appliedSnack.text"), nullptr);
  EXPECT_NE(findKeyed(window, "changeset.appliedSnack.undo"), nullptr);
  EXPECT_EQ(findKeyed(window, "messenger.snackBar"), nullptr);
}

// Lays the window out at its size now rather than at the next frame.
void layOut(Gtk::Window& window) {
  window.resize(400, 300);
  // The new size is allocated only once the X server has confirmed it.
  testing::waitUntil([&] { return window.get_allocated_width() == 400 && window.get_allocated_height() == 300; },
                     std::chrono::seconds(5));
  for (int round = 0; round < 5; ++round) {
    window.check_resize();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

TEST_F(MessengerTest, ABarSitsBelowTheContentAndGivesItsRoomBack) {
  content.set_valign(Gtk::ALIGN_FILL);
  Messenger messenger(clock);
  messenger.attach(host);
  layOut(window);
  const int fullHeight = content.get_allocated_height();

  messenger.show(SnackBar("Couldn't create “No Room”: the disk is full."));
  layOut(window);
  EXPECT_LT(content.get_allocated_height(), fullHeight);
  EXPECT_GE(gapAboveBar(), 0) << "the bar covers the content's last line";

  clock.advance(4s);
  layOut(window);
  EXPECT_EQ(content.get_allocated_height(), fullHeight);
}

// A long bar shown as the program starts, before its window has a width,
// takes the room of its lines at the window's width: the content once gave
// up the height the text needs a word to a line, half the window.
TEST_F(MessengerTest, ABarShownBeforeTheWindowIsLaidOutTakesOnlyItsOwnRoom) {
  content.set_valign(Gtk::ALIGN_FILL);
  Messenger messenger(clock);
  messenger.attach(host);
  messenger.show(
      SnackBar("Tavro's list of projects could not be read, so it was set aside as \"tavro.sqlite.damaged\" "
               "and a new one was made: 3 projects in \"/home/author/Tavro\" are listed again.",
               30s));
  layOut(window);
  EXPECT_EQ(gapAboveBar(), 8);
}

}  // namespace
}  // namespace tavro::platform::ui
