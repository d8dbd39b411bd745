#include "tavro_platform/ui/frame_wait.hpp"
#include "gtk_test_init.hpp"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

namespace tavro::platform::ui {
namespace {

gulong waitOn(GdkFrameClock* clock) {
  return g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer) {}), nullptr);
}

// A wait ended leaves nothing behind, whether its window is still there
// or went while it waited (a window's end drops its clock's handlers).
TEST(FrameWait, EndsQuietlyBeforeAndAfterItsWindowWent) {
  ensureGtk();
  for (const bool windowGoes : {false, true}) {
    SCOPED_TRACE(windowGoes ? "the window went" : "the window is there");
    auto* window = new Gtk::Window();
    window->show();
    GdkFrameClock* clock = GDK_FRAME_CLOCK(g_object_ref(gtk_widget_get_frame_clock(GTK_WIDGET(window->gobj()))));
    GdkFrameClock* held = GDK_FRAME_CLOCK(g_object_ref(clock));
    gulong painted = waitOn(clock);
    const gulong handler = painted;
    if (windowGoes) delete window;
    endFrameWait(clock, painted);
    EXPECT_FALSE(g_signal_handler_is_connected(held, handler));
    EXPECT_EQ(clock, nullptr) << "no wait is left to end";
    g_object_unref(held);
    if (!windowGoes) delete window;
  }
  GdkFrameClock* none = nullptr;
  gulong nothing = 0;
  endFrameWait(none, nothing);
}

}  // namespace
}  // namespace tavro::platform::ui
