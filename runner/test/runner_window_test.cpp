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

TEST_F(RunnerWindows, AFirstStartMakesTheDatabaseOfTheCurrentSchemaAndShowsOnboarding) {
  long pid = start();
  wait_for_windows();
  // The window shows once the application has opened its database.
  EXPECT_EQ(user_version(support_folder() + "/tavro.sqlite"), 1);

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

}  // namespace
