// The main of every test program that shows widgets: GTK (and gtkmm) start
// before any test, so fixtures may hold widgets as members and a test run
// alone behaves as it does among the others.
#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does to register them) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Gtk::Main::init_gtkmm_internals();
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "These tests need a display (run them under xvfb-run).\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
