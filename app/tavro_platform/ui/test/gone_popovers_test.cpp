#include "tavro_platform/ui/gone_popovers.hpp"
#include "gtk_test_init.hpp"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>

namespace tavro::platform::ui {
namespace {

bool hasState(AtkObject* accessible, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(accessible);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

// An assistive tool holding a pop-over's accessible asks for its states,
// before and after the pop-over is destroyed (as a closing file chooser's
// are): the live one says it is modal, the gone one that it is gone, and
// neither asks GTK a question that logs a critical (which fails the test).
TEST(GonePopoversTest, AGonePopoversAccessibleSaysItIsGoneWithoutACritical) {
  ensureGtk();
  answerForGonePopovers();
  answerForGonePopovers();  // a second call changes nothing
  Gtk::Window window;
  Gtk::Button anchor("Anchor");
  window.add(anchor);
  auto* popover = Gtk::make_managed<Gtk::Popover>(anchor);
  AtkObject* accessible = ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(GTK_WIDGET(popover->gobj()))));
  EXPECT_TRUE(hasState(accessible, ATK_STATE_MODAL));
  EXPECT_FALSE(hasState(accessible, ATK_STATE_DEFUNCT));

  gtk_widget_destroy(GTK_WIDGET(popover->gobj()));
  EXPECT_TRUE(hasState(accessible, ATK_STATE_DEFUNCT));
  EXPECT_FALSE(hasState(accessible, ATK_STATE_MODAL));
  g_object_unref(accessible);
}

}  // namespace
}  // namespace tavro::platform::ui
