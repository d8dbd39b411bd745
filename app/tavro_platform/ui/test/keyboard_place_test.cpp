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
                                    }}};
    router = std::make_unique<Router>(shell, routes, "/list");
    window.add(router->widget());
    window.set_default_size(600, 400);
    window.show_all();
    runUntilIdle();
  }

  void focus(const std::string& key) { findKeyedMapped(window, key)->grab_focus(); }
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

}  // namespace
}  // namespace tavro::platform::ui
