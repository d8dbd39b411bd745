#include "tavro_platform/ui/viewport.hpp"
#include "gtk_test_init.hpp"
#include "tavro_platform/testing/loop.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>

namespace tavro::platform::ui {
namespace {

bool showing(Gtk::Widget& widget) {
  AtkStateSet* states = atk_object_ref_state_set(gtk_widget_get_accessible(widget.gobj()));
  const bool shows = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  g_object_unref(states);
  return shows;
}

void settle() {
  for (int round = 0; round < 5; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

// A view of 300 px over 6,000 px, scrolled to the top, a little and ten
// pages down: it shows to assistive tools at each place, as it does on
// screen, where GTK's own viewport stops showing a page down.
TEST(ViewportTest, ShowsToAssistiveToolsHoweverFarItIsScrolled) {
  ensureGtk();
  for (const bool own : {true, false}) {
    Gtk::Window window;
    window.set_default_size(300, 300);
    Gtk::ScrolledWindow scroller;
    Gtk::Box tall;
    tall.set_size_request(-1, 6000);
    if (own) {
      addScrolled(scroller, tall);
    } else {
      scroller.add(tall);
    }
    Gtk::Widget& viewport = *scroller.get_child();
    window.add(scroller);
    window.show_all();
    settle();
    for (const double scrolled : {0.0, 100.0, 3000.0}) {
      scroller.get_vadjustment()->set_value(scrolled);
      settle();
      ASSERT_EQ(scroller.get_vadjustment()->get_value(), scrolled);
      if (own || scrolled < 300) {
        EXPECT_TRUE(showing(viewport)) << (own ? "own" : "GTK's") << " viewport scrolled by " << scrolled;
      } else {
        EXPECT_FALSE(showing(viewport)) << "GTK's viewport now shows a page down; the own one may go";
      }
    }
  }
}

// A list of 40 rows of about 50 px in a 300 px view, its last ten left out by its
// filter. Those ten come back and the last of them takes the keyboard in the
// same turn of the loop, before any layout has placed them (as End pressed
// ahead of the frame that shows an expanded chapter): once the window has
// drawn, that row is in view, whole.
TEST(ViewportTest, ScrollsToARowThatTookTheKeyboardBeforeItWasLaidOut) {
  ensureGtk();
  Gtk::Window window;
  window.set_default_size(300, 300);
  Gtk::ScrolledWindow scroller;
  scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  Gtk::ListBox list;
  bool all = false;
  list.set_filter_func([&](Gtk::ListBoxRow* row) { return all || row->get_index() < 30; });
  for (int i = 0; i < 40; ++i) {
    auto* label = Gtk::make_managed<Gtk::Label>("Row " + std::to_string(i));
    label->set_size_request(-1, 50);
    list.append(*label);
  }
  addScrolled(scroller, list);
  window.add(scroller);
  window.show_all();
  // Until a frame has laid the row at index `at` out in its place.
  auto laidOut = [&](int at) {
    Gtk::ListBoxRow* row = list.get_row_at_index(at);
    return testing::waitUntil(
        [&] {
          return row->get_allocated_height() > 1 && row->get_allocation().get_y() == at * row->get_allocated_height();
        },
        std::chrono::seconds(10));
  };
  ASSERT_TRUE(laidOut(29));
  Gtk::ListBoxRow* last = list.get_row_at_index(39);
  ASSERT_FALSE(last->get_child_visible()) << "the filter leaves the last rows out";

  all = true;
  list.invalidate_filter();
  last->grab_focus();
  ASSERT_TRUE(laidOut(39));
  const Glib::RefPtr<Gtk::Adjustment> view = scroller.get_vadjustment();
  const Gtk::Allocation row = last->get_allocation();
  EXPECT_GE(row.get_y(), view->get_value()) << "its top is in view";
  EXPECT_LE(row.get_y() + row.get_height(), view->get_value() + view->get_page_size()) << "its bottom is in view";
}

}  // namespace
}  // namespace tavro::platform::ui
