#include <gio/gio.h>
#include <glib-unix.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr guint hang_guard_seconds = 60;  // only ends a test that would otherwise hang

// The X server as the started programs use it: the test sees every window
// mapped on the root window and which process it belongs to.
class Screen {
 public:
  Screen() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    // Other programs' windows may be gone before the test looks at them.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XFlush(display_);
  }
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Display *display() const { return display_; }

  // The pid recorded on a window by its program, or 0.
  long pid_of(Window window) const {
    return cardinal_property(window, XInternAtom(display_, "_NET_WM_PID", False));
  }

  std::string title_of(Window window) const {
    char *name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
    return title;
  }

  // Asks the window to close, as a window manager's close button does.
  void close(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  long cardinal_property(Window window, Atom property) const {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    long value = 0;
    if (XGetWindowProperty(display_, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
      value = *reinterpret_cast<long *>(data);
    }
    if (data != nullptr) XFree(data);
    return value;
  }

  Display *display_ = nullptr;
};

// Runs tavro_runner processes and the GLib loop that watches them and the
// X server, without sleeping: the loop wakes on X events and process exits.
class RunnerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(screen.display(), nullptr) << "the test needs an X server";
    loop = g_main_loop_new(nullptr, FALSE);
    watch = g_unix_fd_add(ConnectionNumber(screen.display()), G_IO_IN, on_x_events, this);
  }

  void TearDown() override {
    g_source_remove(watch);
    for (auto &[pid, process] : processes) {
      if (!g_subprocess_get_if_exited(process)) g_subprocess_force_exit(process);
      g_object_unref(process);
    }
    g_main_loop_unref(loop);
  }

  long start() {
    GError *error = nullptr;
    GSubprocess *process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, TAVRO_RUNNER_PATH, nullptr);
    EXPECT_NE(process, nullptr) << error->message;
    long pid = g_ascii_strtoll(g_subprocess_get_identifier(process), nullptr, 10);
    processes[pid] = process;
    g_subprocess_wait_async(process, nullptr, on_exit, this);
    return pid;
  }

  // Runs the loop until every started process has mapped a window, or one
  // of them has ended first.
  void wait_for_windows() {
    until = [this] { return windows.size() == processes.size() || !exited.empty(); };
    run_loop();
    ASSERT_TRUE(exited.empty()) << "a runner ended before showing its window";
    ASSERT_EQ(windows.size(), processes.size());
  }

  void wait_for_exits() {
    until = [this] { return exited.size() == processes.size(); };
    run_loop();
  }

  void run_loop() {
    if (until()) return;
    guint guard = g_timeout_add_seconds(hang_guard_seconds, on_hang, this);
    g_main_loop_run(loop);
    g_source_remove(guard);
    ASSERT_FALSE(hung) << "nothing happened for " << hang_guard_seconds << " seconds";
  }

  static gboolean on_hang(gpointer data) {
    auto *self = static_cast<RunnerWindows *>(data);
    self->hung = true;
    g_main_loop_quit(self->loop);
    return G_SOURCE_REMOVE;
  }

  static void on_exit(GObject *process, GAsyncResult *result, gpointer data) {
    auto *self = static_cast<RunnerWindows *>(data);
    g_subprocess_wait_finish(G_SUBPROCESS(process), result, nullptr);
    self->exited.insert(g_subprocess_get_exit_status(G_SUBPROCESS(process)));
    self->exit_statuses.push_back(g_subprocess_get_exit_status(G_SUBPROCESS(process)));
    if (self->until()) g_main_loop_quit(self->loop);
  }

  static gboolean on_x_events(gint, GIOCondition, gpointer data) {
    auto *self = static_cast<RunnerWindows *>(data);
    Display *display = self->screen.display();
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      Window window = event.xmap.window;
      long pid = self->screen.pid_of(window);
      if (self->processes.count(pid) != 0 && self->screen.title_of(window) == "Tavro") {
        self->windows[pid] = window;
      }
    }
    if (self->until()) g_main_loop_quit(self->loop);
    return G_SOURCE_CONTINUE;
  }

  // What xwininfo reports of a window, as "Key: value" lines.
  static std::map<std::string, std::string> xwininfo(Window window) {
    gchar *output = nullptr;
    gchar *id = g_strdup_printf("0x%lx", window);
    const gchar *argv[] = {"xwininfo", "-id", id, nullptr};
    GError *error = nullptr;
    gint status = 0;
    std::map<std::string, std::string> info;
    if (g_spawn_sync(nullptr, const_cast<gchar **>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                     nullptr, &status, &error)) {
      gchar **lines = g_strsplit(output, "\n", -1);
      for (gchar **line = lines; *line != nullptr; ++line) {
        gchar **parts = g_strsplit(g_strstrip(*line), ": ", 2);
        if (parts[0] != nullptr && parts[1] != nullptr) info[parts[0]] = parts[1];
        g_strfreev(parts);
      }
      g_strfreev(lines);
    } else {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    g_free(output);
    g_free(id);
    return info;
  }

  Screen screen;
  GMainLoop *loop = nullptr;
  guint watch = 0;
  std::function<bool()> until;
  bool hung = false;
  std::map<long, GSubprocess *> processes;
  std::map<long, Window> windows;
  std::multiset<int> exited;
  std::vector<int> exit_statuses;
};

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
