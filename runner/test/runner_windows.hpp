#pragma once

#include <atspi/atspi.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <tavro_testing/glib_fault_lines.hpp>

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace runner_test {

inline constexpr guint hang_guard_seconds = 60;  // only ends a test that would otherwise hang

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

  // The window and those within it, a few levels down (a window
  // manager's frames are shallow).
  std::vector<Window> windows_within(Window window, int depth = 3) const {
    std::vector<Window> found{window};
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (depth > 0 && XQueryTree(display_, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        for (Window inner : windows_within(children[i], depth - 1)) found.push_back(inner);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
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

// The address of the accessibility bus that a session bus starts on demand.
inline std::string accessibility_bus_address(const gchar *session_bus) {
  GError *error = nullptr;
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection *session = g_dbus_connection_new_for_address_sync(session_bus, flags, nullptr, nullptr, &error);
  if (session == nullptr) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return "";
  }
  GVariant *reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                &error);
  std::string address;
  if (reply != nullptr) {
    const gchar *text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    address = text;
    g_variant_unref(reply);
  } else {
    ADD_FAILURE() << "no accessibility bus: " << error->message;
    g_error_free(error);
  }
  g_dbus_connection_close_sync(session, nullptr, nullptr);
  g_object_unref(session);
  return address;
}

// The accessible object of a running program on the accessibility bus (a
// reference to drop), or null.
inline AtspiAccessible *accessible_program(long pid) {
  atspi_init();
  AtspiAccessible *desktop = atspi_get_desktop(0);
  AtspiAccessible *program = nullptr;
  const gint programs = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < programs && program == nullptr; ++i) {
    AtspiAccessible *candidate = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (candidate == nullptr) continue;
    if (atspi_accessible_get_process_id(candidate, nullptr) == static_cast<guint>(pid)) {
      program = candidate;
    } else {
      g_object_unref(candidate);
    }
  }
  g_object_unref(desktop);
  return program;
}

// Whether some accessible object under this one carries the id, as keyed
// widgets carry their key.
inline bool holds_accessible_id(AtspiAccessible *accessible, const std::string &id) {
  gchar *own = atspi_accessible_get_accessible_id(accessible, nullptr);
  bool found = own != nullptr && id == own;
  g_free(own);
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children && !found; ++i) {
    AtspiAccessible *child = atspi_accessible_get_child_at_index(accessible, i, nullptr);
    if (child == nullptr) continue;
    found = holds_accessible_id(child, id);
    g_object_unref(child);
  }
  return found;
}

// The schema version recorded in a SQLite file, or -1 when there is no
// database to read (the file is never created here).
// The name (a label's text) of the accessible object under this one that
// carries the id, or nothing.
inline std::optional<std::string> accessible_name(AtspiAccessible *accessible, const std::string &id) {
  gchar *own = atspi_accessible_get_accessible_id(accessible, nullptr);
  std::optional<std::string> found;
  if (own != nullptr && id == own) {
    gchar *name = atspi_accessible_get_name(accessible, nullptr);
    found = name != nullptr ? name : "";
    g_free(name);
  }
  g_free(own);
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children && !found; ++i) {
    AtspiAccessible *child = atspi_accessible_get_child_at_index(accessible, i, nullptr);
    if (child == nullptr) continue;
    found = accessible_name(child, id);
    g_object_unref(child);
  }
  return found;
}

// The process holding an flock on the file, from the kernel's table of
// locks, or 0.
inline long flock_holder(const std::string &path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::string line;
  const std::string inode = ":" + std::to_string(info.st_ino);
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, device;
    long pid = 0;
    fields >> number >> kind >> advisory >> mode >> pid >> device;
    if (kind == "FLOCK" && device.size() > inode.size() && device.ends_with(inode)) return pid;
  }
  return 0;
}

// Every file's size and change time under the folder.
inline std::map<std::string, std::pair<long, long>> files_under(const std::string &folder) {
  std::map<std::string, std::pair<long, long>> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    files[entry.path().string()] = {static_cast<long>(info.st_size), info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec};
  }
  return files;
}

inline int user_version(const std::string &path) {
  sqlite3 *database = nullptr;
  int version = -1;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return version;
}

// The private session bus that every suite of the program shares, with its
// accessibility bus; up once for all suites, since the accessibility
// library cannot be started again on another bus after it ended.
class PrivateBus : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string display = g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "";
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_add_service_dir(bus_, "/usr/share/dbus-1/services");  // where the accessibility bus is found
    g_test_dbus_up(bus_);
    g_setenv("DISPLAY", display.c_str(), TRUE);  // the private bus takes it away
    // Given to everyone, so nobody looks for it on the X server, where an
    // earlier program's bus may still be named.
    g_setenv("AT_SPI_BUS_ADDRESS", accessibility_bus_address(g_test_dbus_get_bus_address(bus_)).c_str(), TRUE);
  }

  void TearDown() override {
    if (atspi_is_initialized()) atspi_exit();
    g_unsetenv("AT_SPI_BUS_ADDRESS");
    g_test_dbus_down(bus_);
    g_clear_object(&bus_);
  }

 private:
  GTestDBus *bus_ = nullptr;
};

inline ::testing::Environment *const private_bus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// Runs tavro_runner processes and the GLib loop that watches them and the
// X server, without sleeping: the loop wakes on X events and process exits.
// Each test gives its programs an empty home folder of its own, and they
// share a private session bus, so nothing of the desktop's is read or
// changed; its accessibility bus lets the test read their widgets as an
// assistive tool would.
class RunnerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(screen.display(), nullptr) << "the test needs an X server";
    GError *error = nullptr;
    gchar *made = g_dir_make_tmp("tavro-runner-home-XXXXXX", &error);
    ASSERT_NE(made, nullptr) << error->message;
    home = made;
    g_free(made);
    loop = g_main_loop_new(nullptr, FALSE);
    watch = g_unix_fd_add(ConnectionNumber(screen.display()), G_IO_IN, on_x_events, this);
  }

  void TearDown() override {
    if (loop == nullptr) return;
    g_source_remove(watch);
    for (auto &[pid, process] : processes) {
      if (!g_subprocess_get_if_exited(process)) g_subprocess_force_exit(process);
      g_object_unref(process);
    }
    g_main_loop_unref(loop);
    // What each program wrote, on the test's output; a fault logged there
    // (tavro_testing/glib_fault_lines.hpp) fails the test.
    for (const std::string &path : outputs) {
      std::ifstream file(path);
      const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      std::fputs(output.c_str(), stderr);
      for (const std::string &fault : tavro::test_rules::glibFaultLines(output)) {
        ADD_FAILURE() << "a runner logged: " << fault;
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

  // The folder where the application keeps its own files under that home.
  std::string support_folder() const { return home + "/.local/share/" TAVRO_APPLICATION_ID; }

  long start() {
    GSubprocessLauncher *launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_MERGE);
    outputs.push_back(home + "/.runner-output-" + std::to_string(outputs.size() + 1) + ".log");
    g_subprocess_launcher_set_stdout_file_path(launcher, outputs.back().c_str());
    g_subprocess_launcher_setenv(launcher, "HOME", home.c_str(), TRUE);
    // The folders the application derives from the home folder.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      g_subprocess_launcher_unsetenv(launcher, name);
    }
    GError *error = nullptr;
    GSubprocess *process = g_subprocess_launcher_spawn(launcher, &error, TAVRO_RUNNER_PATH, nullptr);
    g_object_unref(launcher);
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

  // Runs the loop until the condition holds, looking again every 50 ms:
  // what it waits for (a lock, a label) sends the test no event.
  void wait_until(std::function<bool()> condition) {
    until = std::move(condition);
    guint poll = g_timeout_add(50, on_poll, this);
    run_loop();
    g_source_remove(poll);
  }

  static gboolean on_poll(gpointer data) {
    auto *self = static_cast<RunnerWindows *>(data);
    if (self->until()) g_main_loop_quit(self->loop);
    return G_SOURCE_CONTINUE;
  }

  // The text of the keyed label in the program's window, or nothing.
  std::optional<std::string> label_of(long pid, const std::string &key) {
    AtspiAccessible *program = accessible_program(pid);
    if (program == nullptr) return std::nullopt;
    std::optional<std::string> name = accessible_name(program, key);
    g_object_unref(program);
    return name;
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
    // A process killed by a signal has no exit status: -1 stands for it.
    const int status = g_subprocess_get_if_exited(G_SUBPROCESS(process))
                           ? g_subprocess_get_exit_status(G_SUBPROCESS(process))
                           : -1;
    self->exited.insert(status);
    self->exit_statuses.push_back(status);
    if (self->until()) g_main_loop_quit(self->loop);
  }

  static gboolean on_x_events(gint, GIOCondition, gpointer data) {
    auto *self = static_cast<RunnerWindows *>(data);
    Display *display = self->screen.display();
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      // Under a window manager the mapped window is the frame around the
      // program's own.
      for (Window window : self->screen.windows_within(event.xmap.window)) {
        long pid = self->screen.pid_of(window);
        if (self->processes.count(pid) != 0 && self->screen.title_of(window) == "Tavro") {
          self->windows[pid] = window;
        }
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
  std::string home;
  GMainLoop *loop = nullptr;
  guint watch = 0;
  std::function<bool()> until;
  bool hung = false;
  std::map<long, GSubprocess *> processes;
  std::vector<std::string> outputs;  // a file for each program started, of what it wrote
  std::map<long, Window> windows;
  std::multiset<int> exited;
  std::vector<int> exit_statuses;
};

}  // namespace runner_test
