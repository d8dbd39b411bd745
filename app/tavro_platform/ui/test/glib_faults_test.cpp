// What the window test programs make of what GLib and GTK log: a failed
// check of a call's arguments, a misused object, a misused widget or an
// error of a task that nobody handled fails the test it happens in; the
// program's own warnings, and the few GTK prints for causes outside the
// program, are only printed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_testing/glib_fault_lines.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tavro::test_rules::glibFaultLines;

void showNoWidget() { gtk_widget_show(nullptr); }

void disconnectAHandlerNeverConnected() {
  Gtk::Label label("Harbour");
  g_signal_handler_disconnect(label.gobj(), 4242);
}

void addALabelToTheBoxItIsIn() {
  Gtk::Box box;
  Gtk::Label label("Harbour");
  box.add(label);
  box.add(label);
  box.remove(label);
}

void reportAnErrorNoOneHandled() {
  tavro::platform::reportUnhandledError(std::make_exception_ptr(std::runtime_error("No project open")));
}

TEST(GlibFaults, ACriticalFailsTheTestWithItsMessage) {
  EXPECT_NONFATAL_FAILURE(showNoWidget(), "Gtk: gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' failed");
}

TEST(GlibFaults, AWarningOfGObjectsFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(disconnectAHandlerNeverConnected(), "GLib-GObject: ");
  EXPECT_NONFATAL_FAILURE(disconnectAHandlerNeverConnected(), "has no handler with id '4242'");
}

TEST(GlibFaults, AWarningOfGtksFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(addALabelToTheBoxItIsIn(), "but the widget is already inside a container");
}

TEST(GlibFaults, AnErrorOfATaskThatNoOneHandledFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(reportAnErrorNoOneHandled(), "(no domain): Unhandled error in a task: No project open");
}

// What a call logs (as the test's output shows it) and how many failures it
// records.
struct Logged {
  std::string printed;
  int failures = 0;
};

Logged whatIsLogged(const std::function<void()>& logging) {
  ::testing::TestPartResultArray failures;
  Logged logged;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    ::testing::internal::CaptureStderr();
    logging();
    logged.printed = ::testing::internal::GetCapturedStderr();
  }
  logged.failures = failures.size();
  return logged;
}

TEST(GlibFaults, AWarningOfTheProgramsOwnIsOnlyPrinted) {
  const Logged logged = whatIsLogged([] { g_log("Tavro", G_LOG_LEVEL_WARNING, "Couldn't save the changes to \"Harbour\""); });
  EXPECT_EQ(logged.failures, 0);
  EXPECT_NE(logged.printed.find("Couldn't save the changes to \"Harbour\""), std::string::npos) << logged.printed;
}

TEST(GlibFaults, EachWarningGtkPrintsForACauseOutsideTheProgramIsOnlyPrinted) {
  for (const tavro::test_rules::HarmlessWarning& harmless : tavro::test_rules::kHarmlessGtkWarnings) {
    SCOPED_TRACE(harmless.text);
    const std::string message = "(as GTK words it) " + std::string(harmless.text);
    const Logged logged = whatIsLogged([&] { g_log("Gtk", G_LOG_LEVEL_WARNING, "%s", message.c_str()); });
    EXPECT_EQ(logged.failures, 0);
    EXPECT_NE(logged.printed.find(message), std::string::npos) << logged.printed;
  }
}

// What its owner let go of before it finished fails only its waiter.
TEST(GlibFaults, AnOperationAbandonedWithNoOneWaitingIsQuiet) {
  const Logged logged = whatIsLogged(
      [] { tavro::platform::reportUnhandledError(std::make_exception_ptr(tavro::platform::AbandonedError())); });
  EXPECT_EQ(logged.failures, 0);
  EXPECT_EQ(logged.printed, "");
}

// A program the test starts is judged by the lines of its output.
TEST(GlibFaults, TheLinesOfAProgramsOutputThatAreFaults) {
  const struct {
    const char* line;
    bool fault;
  } lines[] = {
      {"(tavro_runner:4242): Gtk-CRITICAL **: 01:02:03.456: gtk_widget_show: assertion 'GTK_IS_WIDGET (widget)' "
       "failed",
       true},
      {"(tavro_runner:4242): GLib-GObject-WARNING **: 01:02:03.456: instance '0x1' has no handler with id '4242'",
       true},
      {"(tavro_runner:4242): Gtk-WARNING **: 01:02:03.456: gtk_menu_detach(): menu is not attached", true},
      {"(tavro_runner:4242): Gdk-WARNING **: 01:02:03.456: Event with type 8 not holding a GdkDevice.", true},
      {"** (tavro_runner:4242): WARNING **: 01:02:03.456: Unhandled error in a task: No project open", true},
      {"(tavro_runner:4242): Tavro-WARNING **: 01:02:03.456: Couldn't save the changes to \"Harbour\"", false},
      {"** (tavro_runner:4242): WARNING **: 01:02:03.456: The draft was saved again after a retry", false},
      {"(tavro_runner:4242): Gtk-DEBUG: 01:02:03.456: Connecting to session manager", false},
      {"Unhandled error in a task, as a line of the program's own text", false},
  };
  for (const auto& [line, fault] : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(glibFaultLines(line), fault ? std::vector<std::string>{line} : std::vector<std::string>{});
  }
  for (const tavro::test_rules::HarmlessWarning& harmless : tavro::test_rules::kHarmlessGtkWarnings) {
    const std::string line = "(tavro_runner:4242): Gtk-WARNING **: 01:02:03.456: " + std::string(harmless.text);
    EXPECT_EQ(glibFaultLines(line), std::vector<std::string>{}) << line;
  }
}

}  // namespace
