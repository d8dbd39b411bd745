// What the window test programs make of what GLib and GTK log: a failed
// check of a call's arguments or a misused object fails the test it
// happens in; the program's own warnings are only printed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>

namespace {

void showNoWidget() { gtk_widget_show(nullptr); }

void disconnectAHandlerNeverConnected() {
  Gtk::Label label("Harbour");
  g_signal_handler_disconnect(label.gobj(), 4242);
}

TEST(GlibFaults, ACriticalFailsTheTestWithItsMessage) {
  EXPECT_NONFATAL_FAILURE(showNoWidget(), "Gtk: gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' failed");
}

TEST(GlibFaults, AWarningOfGObjectsFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(disconnectAHandlerNeverConnected(), "GLib-GObject: ");
  EXPECT_NONFATAL_FAILURE(disconnectAHandlerNeverConnected(), "has no handler with id '4242'");
}

TEST(GlibFaults, AWarningOfTheProgramsOwnIsOnlyPrinted) {
  g_log("Tavro", G_LOG_LEVEL_WARNING, "Couldn't save the changes to \"Harbour\"");
  g_warning("Unhandled error in a task: No project open");
}

}  // namespace
