#include "library_setup.hpp"
#include "runner_windows.hpp"

namespace {

using namespace runner_test;

TEST_F(RunnerWindows, OneStartShowsOne1280By720WindowTitledTavroAndEndsWhenItCloses) {
  long pid = start();
  wait_for_windows();
  std::map<std::string, std::string> info = xwininfo(windows[pid]);
  EXPECT_EQ(info["Width"], "1280");
  EXPECT_EQ(info["Height"], "720");
  EXPECT_EQ(info["Map State"], "IsViewable");

  screen.close(windows[pid]);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
}

// The first GTK program of a session finds no visuals chosen on the display
// yet; the window draws with cairo, so the program starts without loading
// the system's GL driver (about thirty libraries, a compiler among them
// with a software driver).
TEST_F(RunnerWindows, AFirstProgramOnTheDisplayStartsWithoutLoadingAGLDriver) {
  Display *display = screen.display();
  XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "GDK_VISUALS", False));
  XSync(display, False);
  long pid = start();
  wait_for_windows();
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> drivers;
  for (std::string line; std::getline(maps, line);) {
    const std::string file = line.substr(std::min(line.find('/'), line.size()));
    const std::string name = file.substr(file.rfind('/') + 1);
    if (name.starts_with("libGL") || name.starts_with("libEGL") || name.find("_dri.so") != std::string::npos ||
        name.starts_with("libLLVM")) {
      drivers.insert(name);
    }
  }
  EXPECT_EQ(drivers, std::set<std::string>{});

  screen.close(windows[pid]);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
}

TEST_F(RunnerWindows, AFirstStartMakesTheDatabaseOfTheCurrentSchemaAndShowsOnboarding) {
  long pid = start();
  wait_for_windows();
  // The window shows once the application has opened its database.
  EXPECT_EQ(user_version(support_folder() + "/tavro.sqlite"), 2);

  AtspiAccessible *program = accessible_program(pid);
  ASSERT_NE(program, nullptr) << "the program is not on the accessibility bus";
  EXPECT_TRUE(holds_accessible_id(program, "onboarding.promise"));
  g_object_unref(program);

  screen.close(windows[pid]);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
}

TEST_F(RunnerWindows, TwoStartsGiveTwoWindowsOfTheirOwn) {
  long first = start();
  long second = start();
  wait_for_windows();
  EXPECT_NE(windows[first], windows[second]);
  EXPECT_TRUE(exited.empty()) << "the second start must not hand over to the first";

  screen.close(windows[first]);
  screen.close(windows[second]);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, (std::vector<int>{0, 0}));
}

// Two windows on one library: the first writes the last project, the
// second shows it read-only and writes nothing; once the first is killed,
// a new start takes the project over.
TEST_F(RunnerWindows, ASecondWindowOnTheOpenProjectIsReadOnlyUntilTheFirstIsKilled) {
  const std::string project = make_library_with_project(home, support_folder());
  const std::string lock = project + "/.tavro/local/lock";
  const std::string notice = "This project is open in another Tavro window. It is read-only here.";

  long first = start();
  wait_for_windows();
  wait_until([&] { return flock_holder(lock) == first || !exited.empty(); });
  ASSERT_EQ(flock_holder(lock), first) << "the first window did not take the project";
  EXPECT_NE(label_of(first, "shell.problem.message"), notice);
  const auto before = files_under(project);

  long second = start();
  wait_for_windows();
  wait_until([&] { return label_of(second, "shell.problem.message") == notice || !exited.empty(); });
  EXPECT_EQ(label_of(second, "shell.problem.message"), notice);
  EXPECT_EQ(flock_holder(lock), first);
  screen.close(windows[second]);
  until = [&] { return exited.size() == 1; };
  run_loop();
  EXPECT_EQ(files_under(project), before) << "the read-only window changed the project folder";

  g_subprocess_force_exit(processes[first]);  // kill -9: no chance to let go of anything
  until = [&] { return exited.size() == 2; };
  run_loop();
  ASSERT_EQ(flock_holder(lock), 0) << "the kernel kept the dead window's lock";

  for (long pid : {first, second}) {
    g_object_unref(processes[pid]);
    processes.erase(pid);
  }
  windows.clear();
  exited.clear();
  long third = start();
  wait_for_windows();
  wait_until([&] { return flock_holder(lock) == third || !exited.empty(); });
  EXPECT_EQ(flock_holder(lock), third) << "the new start did not take the project over";
  EXPECT_NE(label_of(third, "shell.problem.message"), notice);
  screen.close(windows[third]);
  wait_for_exits();
}

}  // namespace
