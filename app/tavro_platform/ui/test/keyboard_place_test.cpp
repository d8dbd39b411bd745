#include "tavro_platform/ui/keyboard_place.hpp"

#include "gtk_test_init.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/router.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>

namespace tavro::platform::ui {
namespace {

using platform::testing::runUntilIdle;

Gtk::Button* button(const std::string& key) { return keyed(Gtk::make_managed<Gtk::Button>(key), key); }

// A router whose tabs and pages hold controls: the list tab three buttons,
// two of which open the pushed page, one taking the keyboard when clicked
// and one leaving it where it is, as a button beside a text does; the write
// tab a text with a tool after it, which takes the keyboard as it shows and
// is the tab's place of work; and a pushed page a field that takes the
// keyboard as it shows.
class KeyboardPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureGtk();
    ShellRoute shell{{Route{"/list",
                            [this](const RouteState&) {
                              auto* page = Gtk::make_managed<Gtk::Box>();
                              page->pack_start(*button("list.first"));
                              for (const char* key : {"list.opener", "list.beside"}) {
                                Gtk::Button* opener = button(key);
                                opener->signal_clicked().connect([this] { detach(router->push("/find")); });
                                page->pack_start(*opener);
                              }
                              static_cast<Gtk::Button*>(page->get_children().back())->set_focus_on_click(false);
                              page->show_all();
                              return page;
                            }},
                      Route{"/write",
                            [](const RouteState&) {
                              auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                              auto* text = keyed(Gtk::make_managed<Gtk::Entry>(), "write.text");
                              text->signal_map().connect([text] { text->grab_focus(); });
                              page->pack_start(*text);
                              page->pack_start(*button("write.tool"));
                              setKeyboardPlace(*page, [text] { text->grab_focus(); });
                              page->show_all();
                              return page;
                            }}},
                     [](NavigationShell& navigation) -> Gtk::Widget* {
                       auto* box = Gtk::make_managed<Gtk::Box>();
                       box->pack_start(*button("shell.tab"), Gtk::PACK_SHRINK);
                       box->pack_start(navigation.branches());
                       box->show_all();
                       return box;
                     }};
    std::vector<Route> routes{Route{"/find", [](const RouteState&) {
                                      auto* page = Gtk::make_managed<Gtk::Box>();
                                      auto* field = keyed(Gtk::make_managed<Gtk::Entry>(), "find.field");
                                      field->signal_map().connect([field] { field->grab_focus(); });
                                      page->pack_start(*field);
                                      page->show_all();
                                      return page;
                                    }},
                              Route{"/rows", [](const RouteState&) {
                                      auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                                      page->pack_start(*button("rows.back"));
                                      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                                      for (const char* key : {"rows.first", "rows.second"}) list->pack_start(*button(key));
                                      setKeyboardPlace(*list);
                                      page->pack_start(*list);
                                      page->show_all();
                                      return page;
                                    }}};
    router = std::make_unique<Router>(shell, routes, "/list");
    window.add(router->widget());
    window.set_default_size(600, 400);
    window.show_all();
    runUntilIdle();
  }

  void focus(const std::string& key) { findKeyedMapped(window, key)->grab_focus(); }
  Gtk::Widget* shown(const std::string& key) { return findKeyedMapped(window, key); }
  // Takes the control out of its box, and puts one made anew under its key
  // in its place when asked to, as a rebuilt row does.
  void rebuild(const std::string& key, bool again) {
    Gtk::Widget* old = shown(key);
    auto* box = static_cast<Gtk::Box*>(old->get_parent());
    box->remove(*old);
    delete old;
    if (!again) return;
    Gtk::Button* anew = button(key);
    box->pack_start(*anew);
    anew->show();
  }
  std::string focused() {
    Gtk::Widget* focus = window.get_focus();
    return focus ? keyOf(*focus) : "";
  }

  Gtk::Window window;
  std::unique_ptr<Router> router;
};

// However the write tab comes to show, with the keyboard anywhere before,
// the keyboard is in its text, not on the first or the next control.
TEST_F(KeyboardPlaceTest, ATabShownByAnyRoadHasTheKeyboardAtItsPlaceOfWork) {
  const auto pushFind = [](Router& r) { detach(r.push("/find")); };
  const struct {
    const char* road;
    const char* from;  // the location before, and the control with the keyboard
    const char* focusBefore;
    std::function<void(Router&)> before;
    std::function<void(Router&)> show;
  } roads[] = {
      {"its tab gone to from a control in another tab", "/list", "list.opener", nullptr,
       [](Router& r) { r.shell().goBranch(1); }},
      {"its tab gone to from the shell", "/list", "shell.tab", nullptr, [](Router& r) { r.shell().goBranch(1); }},
      {"its location gone to from a page pushed over another tab", "/list", "find.field", pushFind,
       [](Router& r) { r.go("/write"); }},
      {"a page pushed over it from the text closed", "/write", "find.field", pushFind, [](Router& r) { r.pop(); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    router->go(road.from);
    if (road.before) road.before(*router);
    runUntilIdle();
    focus(road.focusBefore);
    road.show(*router);
    EXPECT_EQ(focused(), "write.text");
    runUntilIdle();
    EXPECT_EQ(focused(), "write.text") << "once the loop is idle";
  }
}

// A pushed page that closes gives the keyboard back to the control it was
// opened from, however that was pressed: by the pointer, which gives it the
// keyboard first, or by a screen reader's action, which leaves the keyboard
// where it was; a button that leaves the keyboard where it is when clicked
// opened nothing of its own, and the keyboard goes back to where it was.
TEST_F(KeyboardPlaceTest, AClosedPageGivesTheKeyboardBackToItsOpener) {
  const struct {
    const char* road;
    const char* pressed;
    bool focusFirst;  // as the pointer's press does, for a button that takes it
    const char* back;
  } roads[] = {
      {"the pointer", "list.opener", true, "list.opener"},
      {"a screen reader's action", "list.opener", false, "list.opener"},
      {"a button beside the text", "list.beside", false, "list.first"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    router->go("/list");
    focus("list.first");
    auto* pressed = static_cast<Gtk::Button*>(findKeyedMapped(window, road.pressed));
    if (road.focusFirst) pressed->grab_focus();
    pressed->clicked();
    runUntilIdle();
    ASSERT_EQ(focused(), "find.field");
    router->pop();
    EXPECT_EQ(focused(), road.back);
  }
}

// A page's place of work is where its work is: a list below the back
// button has the keyboard on its first row, and gets it back there, on the
// row it had, after a page pushed over it closes.
TEST_F(KeyboardPlaceTest, APageWhoseListIsItsPlaceOfWorkOpensWithTheKeyboardInTheList) {
  focus("list.first");
  detach(router->push("/rows"));
  EXPECT_EQ(focused(), "rows.first");
  focus("rows.second");
  detach(router->push("/find"));
  runUntilIdle();
  window.unset_focus();
  router->pop();
  EXPECT_EQ(focused(), "rows.second");
}

// A window opened over the page (a prompt, a sheet) gives the keyboard
// back to the control it was opened from; to the control made anew under
// its key when the change made there rebuilt it; or, where it has gone,
// to the place of work of the page beneath.
TEST_F(KeyboardPlaceTest, AWindowClosedGivesTheKeyboardToItsOpenerOrWhatTookItsPlace) {
  const struct {
    const char* road;
    const char* tab;
    const char* opener;
    std::function<void()> meanwhile;
    const char* back;
  } roads[] = {
      {"the opener still shows", "/list", "list.opener", nullptr, "list.opener"},
      {"the opener made anew", "/list", "list.opener", [this] { rebuild("list.opener", true); },
       "list.opener"},
      {"the opener gone", "/write", "write.tool", [this] { rebuild("write.tool", false); },
       "write.text"},
  };
  int built = 0;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    router->go(std::string(road.tab) + "?built=" + std::to_string(++built));
    runUntilIdle();
    focus(road.opener);
    const Opener opener(window);
    window.unset_focus();
    if (road.meanwhile) road.meanwhile();
    runUntilIdle();
    window.unset_focus();
    opener.giveKeyboardBackInWindow();
    EXPECT_EQ(focused(), road.back);
    EXPECT_EQ(window.get_focus(), shown(road.back)) << "the control that shows, not the one that went";
  }
}

// A control that has the keyboard and leaves its window (a row rebuilt by
// a change, a button hidden) leaves the keyboard on the control made anew
// under its key, or else on the place of work; a keyboard taken away on
// purpose, or taken by another control meanwhile, stays where it went.
TEST_F(KeyboardPlaceTest, AControlThatLeavesWithTheKeyboardHandsItOn) {
  const struct {
    const char* road;
    const char* tab;
    const char* control;
    std::function<void()> leave;
    const char* then;
  } roads[] = {
      {"rebuilt under its key", "/list", "list.opener", [this] { rebuild("list.opener", true); },
       "list.opener"},
      {"removed from a page with a place of work", "/write", "write.tool",
       [this] { rebuild("write.tool", false); }, "write.text"},
      {"hidden on a page with a place of work", "/write", "write.tool",
       [this] { shown("write.tool")->hide(); }, "write.text"},
      {"taken away on purpose", "/write", "write.tool", [this] { window.unset_focus(); }, ""},
      {"removed as another control takes the keyboard", "/list", "list.opener",
       [this] {
         rebuild("list.opener", false);
         focus("list.first");
       },
       "list.first"},
  };
  int built = 0;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    // Each on a tab page built anew.
    router->go(std::string(road.tab) + "?built=" + std::to_string(++built));
    runUntilIdle();
    focus(road.control);
    road.leave();
    runUntilIdle();
    EXPECT_EQ(focused(), road.then);
  }
}

}  // namespace
}  // namespace tavro::platform::ui
