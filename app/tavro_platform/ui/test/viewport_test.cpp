#include "tavro_platform/ui/viewport.hpp"
#include "gtk_test_init.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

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

}  // namespace
}  // namespace tavro::platform::ui
