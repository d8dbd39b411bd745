// The main of every test program that shows widgets: GTK (and gtkmm) start
// before any test, so fixtures may hold widgets as members and a test run
// alone behaves as it does among the others.
#include "glib_faults.hpp"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register them) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  tavro::testing::failTestsOnGlibFaults();
  Gtk::Main::init_gtkmm_internals();
  // The widgets' accessible objects are read in the process; the bridge
  // that would offer them on an accessibility bus only looks for a bus
  // that no test has, launching a helper each time. Programs the tests
  // start keep theirs: the variable is set for this start of GTK alone.
  const bool bridgeChosen = g_getenv("NO_AT_BRIDGE") != nullptr;
  if (!bridgeChosen) g_setenv("NO_AT_BRIDGE", "1", TRUE);
  const bool started = gtk_init_check(&argc, &argv);
  if (!bridgeChosen) g_unsetenv("NO_AT_BRIDGE");
  if (!started) {
    std::fprintf(stderr, "These tests need a display (run them under xvfb-run).\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
