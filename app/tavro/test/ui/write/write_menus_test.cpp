// The write screen's document commands: the header buttons that wide
// windows hold, the More menu and what its entries do, with doubles of the
// AI and read-aloud state holders where the screen needs them.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_ai_requests.hpp"
#include "../../bloc/recording_holders.hpp"

#include <tavro/ui/safe_text_field.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scale.h>

namespace tavro::app {
namespace {

// Drives the write screen through its widget keys and checks what comes of it in the state
// holders, the recording doubles and the visible labels. The tests that need doubles build a
// screen with screenWith and host it in a window of their own; the others use the screen the
// started application shows. Both helpers press the overflow button and reach the menu through one
// of its entries, because a GTK menu lives in a toplevel of its own. Where a change arrives
// through the main loop, runUntilIdle or waitUntil comes before the check, which would otherwise
// read the old screen.
class WriteMenus : public WriteTab {
 protected:
  // Opens the More menu of the screen in that window and chooses the entry.
  static void choose(Gtk::Window& window, const std::string& key) {
    static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "write.overflow"))->clicked();
    platform::testing::runUntilIdle();
    auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    // A fatal assertion leaves only this helper: the calling test goes on and fails at its next
    // wait or check.
    ASSERT_NE(item, nullptr) << key << " is not in the menu";
    auto* menu = static_cast<Gtk::Menu*>(item->get_parent());
    // Selecting and then activating goes through the menu shell, as a choice by hand does, so the
    // menu also closes itself.
    menu->select_item(*item);
    menu->activate_item(*item);
    platform::testing::runUntilIdle();
  }

  // The keys of the More menu's entries, in order, then closes it.
  static std::string menuKeys(Gtk::Window& window) {
    static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "write.overflow"))->clicked();
    platform::testing::runUntilIdle();
    auto* first = findInAnyWindow("write.menu.inspector");
    // ASSERT cannot be used in a function that returns a value, so a marker is returned that shows
    // up in the caller's failed comparison.
    if (!first) return "(no menu)";
    auto* menu = static_cast<Gtk::Menu*>(first->get_parent());
    std::string keys;
    for (Gtk::Widget* child : menu->get_children()) {
      // Children without a key are left out. The space goes before each key but the first, so “a”,
      // “” and “b” give “a b”.
      if (std::string key = platform::ui::keyOf(*child); !key.empty()) keys += (keys.empty() ? "" : " ") + key;
    }
    // A menu left open would still hold its entries when the next lookup searches all windows.
    menu->popdown();
    platform::testing::runUntilIdle();
    return keys;
  }
};

// Checks the width limit from both sides in one window, so the screen must also follow a live
// resize. Voice and AI mode are both switched on first, which leaves the width as the only thing
// that decides where the two commands are.
TEST_F(WriteMenus, At840TheHeaderHoldsReadAloudAndAskAt839TheMenuDoes) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setVoice(true));
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  // The doubles are declared before the screen that gets their addresses, so they are destroyed
  // after it.
  bloc::testing::RecordingAiRequests ai;
  bloc::testing::RecordingReadAloud reading;
  auto screen = screenWith(state, {&ai, &reading});
  Gtk::Window window;
  window.add(*screen);

  ui::testing::settleAt(window, 839, 600);
  EXPECT_FALSE(showsIn(window, "write.readAloud"));
  EXPECT_FALSE(showsIn(window, "write.suggest"));
  EXPECT_EQ(menuKeys(window),
            "write.menu.inspector write.menu.readAloud write.menu.speakers write.menu.split "
            "write.menu.target write.menu.suggest");

  ui::testing::settleAt(window, 840, 600);
  EXPECT_TRUE(showsIn(window, "write.readAloud"));
  EXPECT_TRUE(showsIn(window, "write.suggest"));
  // The six entries at 839 less readAloud and suggest, which the header now holds: no command is
  // offered in both places.
  EXPECT_EQ(menuKeys(window), "write.menu.inspector write.menu.speakers write.menu.split write.menu.target");
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "write.readAloud"))->clicked();
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "write.suggest"))->clicked();
  const auto& editor = state.editor().state();
  // Comparing the whole list also proves that one press starts one reading. Nothing is awaited
  // after the clicks, so the handlers must reach the holders before clicked returns.
  EXPECT_EQ(reading.calls,
            std::vector<std::string>{"playDocument " + *editor.docId + " " + editor.title + " fromCaret"});
  EXPECT_EQ(ai.started.size(), 1u);
}

TEST_F(WriteMenus, TheReadAloudBarFollowsTheReadingAndItsSliderStoresTheSpeed) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  bloc::testing::RecordingReadAloud reading;
  auto screen = screenWith(state, {nullptr, &reading});
  Gtk::Window window;
  window.add(*screen);
  ui::testing::settleAt(window, 900, 600);
  EXPECT_FALSE(showsIn(window, "readAloud.bar"));
  // Finds the label anew at each call, so no pointer is kept to a widget that an update may
  // replace.
  const auto text = [&](const std::string& key) {
    return std::string(static_cast<Gtk::Label*>(platform::ui::findKeyed(window, key))->get_text());
  };

  reading.emit({true, std::nullopt, true, 0, 12, 1.0, "Scene 1"});
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsIn(window, "readAloud.bar"); }, kLimit));
  EXPECT_EQ(text("readAloud.progress"), "Making the voice…");
  // The position counts from 0, so 2 of 12 reads “3 of 12”, and the speed is rounded to one
  // decimal, 1.26 to 1.3. With the third value true, as above, the bar shows the voice being made
  // instead of a count.
  reading.emit({true, std::nullopt, false, 2, 12, 1.26, "Scene 1"});
  ASSERT_TRUE(platform::testing::waitUntil([&] { return text("readAloud.progress") == "3 of 12"; }, kLimit));
  EXPECT_EQ(text("readAloud.speed.value"), "Reading speed: 1.3×");

  static_cast<Gtk::Scale*>(platform::ui::findKeyed(window, "readAloud.speed.slider"))->set_value(3.0);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.settings().state().playbackSpeed == 3.0; }, kLimit));
  // Checked without a wait of its own: the reading must have the new rate by the time the settings
  // show it.
  EXPECT_EQ(reading.state.rate, 3.0);
  EXPECT_TRUE(
      platform::testing::waitUntil([&] { return text("readAloud.speed.value") == "Reading speed: 3.0×"; }, kLimit));

  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "readAloud.stop"))->clicked();
  EXPECT_EQ(reading.calls.back(), "stop");
}

// The running program provides no AI or read-aloud holder yet: even with
// both settings on, nothing of them shows.
TEST_F(WriteMenus, TheReadAloudControlFollowsTheVoiceAndTheAssistantTheAiMode) {
  // 1100 is well above the 840 the header needs, so a button missing here is due to the settings
  // and not to the width.
  TavroApp& app = start(1100, 760);
  TavroAppState& state = app.state();
  openNewProject(state);
  platform::testing::runUntilIdle();
  EXPECT_FALSE(shows("write.readAloud"));
  services::testing::await(state.settings().setVoice(true));
  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  platform::testing::runUntilIdle();
  EXPECT_TRUE(shows("write.readAloud"));
  // The AI request holder is there, so the AI mode brings the assistant.
  EXPECT_TRUE(shows("write.suggest"));
  EXPECT_TRUE(shows("write.overflow"));
}

TEST_F(WriteMenus, InfoOpensTheInspectorOfTheOpenDocument) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  choose(*window_, "write.menu.inspector");
  waitFor("inspector.sheet");
  auto* title = findInAnyWindow("inspector.title");
  ASSERT_NE(title, nullptr);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference to the event's window, so the event is given one of its own;
  // without it the toplevel would lose the one it relies on.
  event->key.window = GDK_WINDOW(g_object_ref(title->get_toplevel()->get_window()->gobj()));
  event->key.keyval = GDK_KEY_Escape;
  gtk_widget_event(GTK_WIDGET(title->get_toplevel()->gobj()), event);
  gdk_event_free(event);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows("inspector.sheet"); }, kLimit));
}

TEST_F(WriteMenus, SetTargetShowsTodaysWordsAgainstItAndZeroClearsIt) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  std::string words;
  // The trailing space adds no word: 250 rounds give a count of 250.
  for (int i = 0; i < 250; ++i) words += "tide ";
  type(view, words);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().wordCount == 250; }, kLimit));
  // Today's words are what is saved: saved now, not at the autosave's delay.
  services::testing::await(state.editor().flushNow());
  const auto answer = [&](const std::string& text) {
    choose(*window_, "write.menu.target");
    waitFor("prompt.field");
    // The key may sit on a widget inside the field, so the parents are climbed to the nearest
    // SafeTextField, the one that has setText. If there is none, the prompt is confirmed with what
    // it already holds.
    for (Gtk::Widget* at = findInAnyWindow("prompt.field"); at; at = at->get_parent()) {
      if (auto* field = dynamic_cast<ui::SafeTextField*>(at)) {
        field->setText(text);
        break;
      }
    }
    click("prompt.ok");
    platform::testing::runUntilIdle();
  };
  answer("1000");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().sessionTarget == 1000; }, kLimit));
  EXPECT_TRUE(
      platform::testing::waitUntil([&] { return labelText("write.wordCount") == "250 of 1,000 words today"; }, kLimit))
      << labelText("write.wordCount");
  // Zero is taken as no target, so the label goes back from “250 of 1,000 words today” to the
  // plain count.
  answer("0");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !state.editor().state().sessionTarget; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return labelText("write.wordCount") == "250 words"; }, kLimit))
      << labelText("write.wordCount");
}

}  // namespace
}  // namespace tavro::app
