// The display's desktop for a whole test program: a window manager, a
// private session bus and its accessibility bus, started once and ended at
// exit. The accessibility library cannot start again on another bus once it
// has ended, so every test of the program shares them.
#include "session.hpp"


#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "tavro_desktop/desktop_driver.hpp"

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace tavro::desktop {

namespace {

struct Desktop {
  Display* display = nullptr;
  pid_t windowManager = 0;
  GTestDBus* bus = nullptr;
  GDBusConnection* accessibility = nullptr;
  // Each program's own connection by its name on the bus; null for one
  // that offers none.
  std::map<std::string, GDBusConnection*> direct;
};

Desktop& desktop() {
  static Desktop instance;
  return instance;
}

bool rootHasProperty(Display* display, const char* name) {
  Atom property = XInternAtom(display, name, False);
  Atom type;
  int format;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  bool present = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, AnyPropertyType,
                                    &type, &format, &count, &remaining, &data) == Success &&
                 count > 0;
  if (data != nullptr) XFree(data);
  return present;
}

// The window manager is there once it names its check window on the root.
void startWindowManager(Desktop& state) {
  if (rootHasProperty(state.display, "_NET_SUPPORTING_WM_CHECK")) return;  // the display has one already
  const char* argv[] = {"openbox", "--sm-disable", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int failed = posix_spawnp(&state.windowManager, "openbox", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw DesktopError("openbox cannot be started (scripts/setup-deps installs it)");
  Patience patience(state.windowManager, kDefaultDeadline);
  while (!rootHasProperty(state.display, "_NET_SUPPORTING_WM_CHECK")) {
    int status = 0;
    if (waitpid(state.windowManager, &status, WNOHANG) == state.windowManager) {
      state.windowManager = 0;
      throw DesktopError("openbox ended before it took the screen");
    }
    if (patience.exhausted()) throw DesktopError("openbox did not take the screen in " + patience.spent());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

GDBusConnection* connectTo(const char* address, const char* what) {
  GError* error = nullptr;
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, &error);
  if (connection == nullptr) {
    std::string message = std::string("the ") + what + " cannot be reached: " + error->message;
    g_error_free(error);
    throw DesktopError(message);
  }
  return connection;
}

// The address of the accessibility bus, which the session bus starts on
// demand.
std::string accessibilityBusAddress(const char* sessionBus) {
  GError* error = nullptr;
  GDBusConnection* session = connectTo(sessionBus, "private session bus");
  GVariant* reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                &error);
  std::string address;
  std::string failure;
  if (reply != nullptr) {
    const gchar* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    address = text;
    g_variant_unref(reply);
  } else {
    failure = std::string("no accessibility bus (at-spi2-core): ") + error->message;
    g_error_free(error);
  }
  g_dbus_connection_close_sync(session, nullptr, nullptr);
  g_object_unref(session);
  if (!failure.empty()) throw DesktopError(failure);
  return address;
}

// What the bus starts on demand (the keyring's prompter, say) shows its
// windows on the test's display, as on an author's desktop.
void showActivatedServicesOn(const char* sessionBus, const std::string& display) {
  GDBusConnection* session = connectTo(sessionBus, "private session bus");
  GVariantBuilder variables;
  g_variant_builder_init(&variables, G_VARIANT_TYPE("a{ss}"));
  g_variant_builder_add(&variables, "{ss}", "DISPLAY", display.c_str());
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "UpdateActivationEnvironment",
                                                g_variant_new("(a{ss})", &variables), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                -1, nullptr, &error);
  std::string failure;
  if (reply != nullptr) {
    g_variant_unref(reply);
  } else {
    failure = std::string("the private session bus keeps its services off the display: ") + error->message;
    g_error_free(error);
  }
  g_dbus_connection_close_sync(session, nullptr, nullptr);
  g_object_unref(session);
  if (!failure.empty()) throw DesktopError(failure);
}

void startBuses(Desktop& state) {
  const std::string display = std::getenv("DISPLAY");
  state.bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_add_service_dir(state.bus, "/usr/share/dbus-1/services");  // where the accessibility bus is found
  g_test_dbus_up(state.bus);
  g_setenv("DISPLAY", display.c_str(), TRUE);  // the private bus takes it away
  // Given to every program started, so that none looks for a bus on the X
  // server, where an earlier program's may still be named.
  const std::string address = accessibilityBusAddress(g_test_dbus_get_bus_address(state.bus));
  showActivatedServicesOn(g_test_dbus_get_bus_address(state.bus), display);
  g_setenv("AT_SPI_BUS_ADDRESS", address.c_str(), TRUE);
  g_unsetenv("NO_AT_BRIDGE");
  state.accessibility = connectTo(address.c_str(), "accessibility bus");
}

void stopDesktop() {
  Desktop& state = desktop();
  for (auto& [bus, connection] : state.direct) {
    if (connection == nullptr) continue;
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_clear_object(&connection);
  }
  if (state.accessibility != nullptr) {
    g_dbus_connection_close_sync(state.accessibility, nullptr, nullptr);
    g_clear_object(&state.accessibility);
  }
  if (state.bus != nullptr) {
    g_test_dbus_down(state.bus);
    g_clear_object(&state.bus);
  }
  if (state.windowManager != 0) {
    ::kill(state.windowManager, SIGTERM);
    waitpid(state.windowManager, nullptr, 0);
    state.windowManager = 0;
  }
  if (state.display != nullptr) XCloseDisplay(state.display);
  state.display = nullptr;
}

}  // namespace

bool desktopRunning() { return desktop().display != nullptr; }

Display* inputDisplay() {
  startDesktop();
  return desktop().display;
}

GDBusConnection* accessibilityBus() {
  startDesktop();
  return desktop().accessibility;
}

namespace {

// The program answers from its main loop; a program that stops answering
// for this long has hung, which the call reports as a gone object and the
// wait around it as what it waited for.
constexpr int kCallTimeoutMs = 10000;

// A program's own connection, which its accessibility bridge serves on a
// socket of its own, or null when it offers none.
GDBusConnection* connectDirectly(GDBusConnection* bus, const std::string& name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, name.c_str(), "/org/a11y/atspi/accessible/root",
                                                "org.a11y.atspi.Application", "GetApplicationBusAddress", nullptr,
                                                G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                                                nullptr, nullptr);
  if (reply == nullptr) return nullptr;
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  GDBusConnection* connection =
      *address == '\0' ? nullptr
                       : g_dbus_connection_new_for_address_sync(address, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT,
                                                                nullptr, nullptr, nullptr);
  g_variant_unref(reply);
  return connection;
}

// Where a call to an object of `bus` goes: to its program's own connection
// where it offers one, which spares every call and reply the hop through
// the bus daemon, else through the bus.
struct Route {
  GDBusConnection* connection;
  const char* destination;
};

Route routeTo(const std::string& bus) {
  GDBusConnection* shared = accessibilityBus();
  if (!bus.starts_with(':')) return {shared, bus.c_str()};  // the registry, the bus itself
  auto [entry, added] = desktop().direct.try_emplace(bus, nullptr);
  if (added) entry->second = connectDirectly(shared, bus);
  // Once the program has ended, the bus answers for it that it has gone.
  if (entry->second == nullptr || g_dbus_connection_is_closed(entry->second)) return {shared, bus.c_str()};
  return {entry->second, nullptr};
}

}  // namespace

GVariant* callObject(const std::string& bus, const std::string& path, const char* interface, const char* method,
                     GVariant* parameters, const char* replyType) {
  return callObjects({{bus, path, interface, method, parameters, replyType}}).front();
}

std::vector<GVariant*> callObjects(const std::vector<ObjectCall>& calls) {
  std::vector<GVariant*> replies(calls.size(), nullptr);
  if (calls.empty()) return replies;
  // The replies arrive on a context of this call's own, so that nothing
  // else the thread waits on runs in between.
  struct Answer {
    std::vector<GVariant*>& replies;
    std::size_t index;
    std::size_t& left;
  };
  std::size_t left = calls.size();
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  for (std::size_t index = 0; index < calls.size(); ++index) {
    const ObjectCall& call = calls[index];
    const Route route = routeTo(call.bus);
    g_dbus_connection_call(
        route.connection, route.destination, call.path.c_str(), call.interface, call.method, call.parameters,
        call.replyType ? G_VARIANT_TYPE(call.replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* answer = static_cast<Answer*>(data);
          GError* error = nullptr;
          answer->replies[answer->index] = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
          if (error != nullptr) g_error_free(error);
          --answer->left;
          delete answer;
        },
        new Answer{replies, index, left});
  }
  while (left > 0) g_main_context_iteration(context, TRUE);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return replies;
}

void startDesktop() {
  static std::once_flag started;
  static std::string failure;
  std::call_once(started, [] {
    try {
      Desktop& state = desktop();
      if (std::getenv("DISPLAY") == nullptr) throw DesktopError("no DISPLAY: run the test under cmake/own-display");
      state.display = XOpenDisplay(nullptr);
      if (state.display == nullptr) throw DesktopError("the X server cannot be reached");
      // Windows of ended programs may be gone before the driver reads them.
      XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      int event, error, major, minor;
      if (!XTestQueryExtension(state.display, &event, &error, &major, &minor)) {
        throw DesktopError("the X server lacks the XTEST extension");
      }
      startWindowManager(state);
      startBuses(state);
      std::atexit(stopDesktop);
    } catch (const DesktopError& error) {
      failure = error.what();
    }
  });
  if (!failure.empty()) throw DesktopError(failure);
}

}  // namespace tavro::desktop
