// One running program: its process, its windows on the X server and its
// objects on the accessibility bus.
#include <glib.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "keyring.hpp"
#include "session.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include <tavro_testing/glib_fault_lines.hpp>

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace tavro::desktop {

namespace {

// How often a wait looks again: the program answers within a frame or two.
constexpr std::chrono::milliseconds kPoll{15};
constexpr std::chrono::milliseconds kSettledFor{150};

std::vector<unsigned long> windowProperty(Display* display, Window window, const char* name, Atom type) {
  Atom actual;
  int format;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

void sendClientMessage(Display* display, Window window, const char* type, std::initializer_list<long> data, Window to,
                       long mask) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  int i = 0;
  for (long value : data) event.xclient.data.l[i++] = value;
  XSendEvent(display, to, False, mask, &event);
  XSync(display, False);
}

// Whether the X input focus lies on the window or inside it.
bool holdsInputFocus(Display* display, Window window) {
  Window focus;
  int revert;
  XGetInputFocus(display, &focus, &revert);
  while (focus != 0 && focus != PointerRoot) {
    if (focus == window) return true;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, focus, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return false;
    focus = parent;
  }
  return false;
}

// The programs this test has running; their windows are no one else's.
std::set<long>& runningPrograms() {
  static std::set<long> pids;
  return pids;
}

std::string textProperty(Display* display, Window window, const char* name) {
  Atom actual;
  int format;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &actual,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  // WM_CLASS holds two texts, each ended by a NUL.
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Where an object off its page's view is said to be.
constexpr int kOffView = std::numeric_limits<int>::min();

// A proxy address where nothing answers: a port of 127.0.0.1 held bound and
// never listened on for the whole test program, so a connection there is
// refused at once.
std::string refusingProxy() {
  static const std::string address = [] {
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (held < 0 || bind(held, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        getsockname(held, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
      throw DesktopError("no port for the refusing proxy");
    }
    return "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port));
  }();
  return address;
}

std::string tail(const std::string& text, std::size_t length) {
  return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

}  // namespace

// The scroll bar that moves a page up and down: the vertical one of the
// page's outermost scroll pane (a list inside it may have its own).
std::optional<Element> verticalScrollBar(const Element& page) {
  const std::optional<Element> pane = page.find(Query::byRole("scroll pane"));
  if (!pane) return std::nullopt;
  for (const Element& child : pane->children()) {
    const std::vector<std::string> states = child.states();
    if (child.role() == "scroll bar" && std::ranges::find(states, "vertical") != states.end()) return child;
  }
  return std::nullopt;
}

std::string runnerPath() { return TAVRO_DESKTOP_RUNNER_PATH; }

Program::Program(StartOptions options) {
  startDesktop();
  if (options.home.empty()) throw DesktopError("a program needs a home folder (ScratchHome)");
  const std::string program = options.program.empty() ? runnerPath() : options.program;
  static int starts = 0;
  outputPath_ = options.home + "/.program-output-" + std::to_string(++starts) + ".log";

  // The machine's environment, with the home and the folders derived from
  // it pointing into the scratch home.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  const std::string runtime = options.home + "/.runtime";
  std::filesystem::create_directories(runtime);
  chmod(runtime.c_str(), 0700);
  keyring_ = std::make_unique<KeyringDaemon>(options.keyring, options.home, runtime);
  // Pages scroll and reveal without animation: on a loaded machine an
  // animation can stand still between two looks, so that a control read as
  // settled moves away under the click.
  const std::string gtkSettings = options.home + "/.config/gtk-3.0";
  std::filesystem::create_directories(gtkSettings);
  if (!std::filesystem::exists(gtkSettings + "/settings.ini")) {
    std::ofstream(gtkSettings + "/settings.ini") << "[Settings]\ngtk-enable-animations=false\n";
  }
  variables["HOME"] = options.home;
  variables["XDG_DATA_HOME"] = options.home + "/.local/share";
  variables["XDG_CONFIG_HOME"] = options.home + "/.config";
  variables["XDG_CACHE_HOME"] = options.home + "/.cache";
  variables["XDG_STATE_HOME"] = options.home + "/.local/state";
  variables["XDG_RUNTIME_DIR"] = runtime;
  variables["GDK_BACKEND"] = "x11";
  variables["GSETTINGS_BACKEND"] = "memory";
  variables.erase("NO_AT_BRIDGE");
  // The journeys reach no server outside the machine (the relay the program
  // asks for its credits, say): every request but to this machine's own
  // fake servers goes to a proxy that refuses it at once.
  for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    variables[proxy] = refusingProxy();
  }
  variables["no_proxy"] = variables["NO_PROXY"] = "127.0.0.1,localhost,::1";
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : texts) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, options.home.c_str());
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw DesktopError("cannot start " + program + ": " + std::strerror(failed));
  pid_ = pid;
  runningPrograms().insert(pid_);
}

Program::~Program() {
  if (desktopRunning() && running()) {
    try {
      close(kEndDeadline);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "[ killed   ] %s\n", error.what());
    }
  }
  if (running()) kill();
  runningPrograms().erase(pid_);
  // However the journey went, such a line is a fault of the program there.
  for (const std::string& fault : test_rules::glibFaultLines(output())) ADD_FAILURE() << "the program logged: " << fault;
}

std::optional<std::string> Program::otherProgramShowing() {
  Display* display = inputDisplay();
  for (unsigned long window : windowProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto pid = windowProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
    if (!pid.empty() && runningPrograms().contains(static_cast<long>(pid.front()))) continue;
    // A window the window manager still lists after it went reads as
    // nothing at all.
    const std::string kind = textProperty(display, window, "WM_CLASS");
    if (pid.empty() && kind.empty()) continue;
    std::string title = textProperty(display, window, "_NET_WM_NAME");
    if (title.empty()) title = textProperty(display, window, "WM_NAME");
    return "the window \"" + title + "\" (" + kind + ")";
  }
  if (sessionBusNameOwned(kKeyringPrompter)) return std::string("the keyring's prompter (") + kKeyringPrompter + ")";
  return std::nullopt;
}

std::string Program::waitForOtherWindow(Deadline deadline) {
  awaitingOther_ = true;
  std::optional<std::string> shown;
  try {
    waitUntil([&] { return (shown = otherProgramShowing()).has_value() && shown->starts_with("the window"); },
              "a window of another program", deadline);
  } catch (...) {
    awaitingOther_ = false;
    throw;
  }
  awaitingOther_ = false;
  return *shown;
}

void Program::waitUntilOtherProgramsGone(Deadline deadline) {
  awaitingOther_ = true;
  try {
    waitUntil([&] { return !otherProgramShowing().has_value(); }, "the other program's windows and prompter gone",
              deadline);
  } catch (...) {
    awaitingOther_ = false;
    throw;
  }
  awaitingOther_ = false;
}

bool Program::running() {
  if (status_) return false;
  int status = 0;
  if (waitpid(static_cast<pid_t>(pid_), &status, WNOHANG) != pid_) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (WIFSIGNALED(status)) endedBy_ = std::string("signal ") + strsignal(WTERMSIG(status));
  return false;
}

std::string Program::output() const { return readFile(outputPath_).value_or(""); }

void Program::waitUntil(const std::function<bool()>& condition, const std::string& what, Deadline deadline) {
  Patience patience(pid_, deadline);
  while (true) {
    if (condition()) return;
    if (!awaitingOther_) {
      if (std::optional<std::string> other = otherProgramShowing()) {
        throw DesktopError(*other + " came up while waiting for " + what + "\n" + describeScreen());
      }
    }
    if (!running()) {
      const std::string how = endedBy_.empty() ? "status " + std::to_string(*status_) : endedBy_;
      throw DesktopError("the program ended (" + how + ") while waiting for " + what + "; it wrote:\n" +
                         tail(output(), 4000));
    }
    if (patience.exhausted()) {
      throw DesktopError("waited " + patience.spent() + " in vain for " + what + "\n" + describeScreen());
    }
    std::this_thread::sleep_for(kPoll);
  }
}

namespace {

// The program's application object: the registry's child whose bus
// connection belongs to the program's process.
std::optional<Element> applicationOf(long pid) {
  const Element registry("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
  for (const Element& candidate : registry.children()) {
    GVariant* reply = callObject("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "GetConnectionUnixProcessID", g_variant_new("(s)", candidate.bus().c_str()), "(u)");
    if (reply == nullptr) continue;
    guint32 owner = 0;
    g_variant_get(reply, "(u)", &owner);
    g_variant_unref(reply);
    if (static_cast<long>(owner) == pid) return candidate;
  }
  return std::nullopt;
}

}  // namespace

Element Program::application(Deadline deadline) {
  std::optional<Element> found;
  waitUntil([&] { return (found = applicationOf(pid_)).has_value(); }, "the program on the accessibility bus",
            deadline);
  return *found;
}

Element Program::waitFor(const Query& query, Deadline deadline) {
  Element program = application(deadline);
  std::optional<Element> found;
  waitUntil([&] { return (found = program.find(query)).has_value(); }, query.describe(), deadline);
  return *found;
}

void Program::waitUntilGone(const Query& query, Deadline deadline) {
  Element program = application(deadline);
  waitUntil([&] { return !program.find(query).has_value(); }, "nothing showing " + query.describe(), deadline);
}

std::optional<Element> Program::focus() {
  Query focused;
  focused.focused = true;
  return application().find(focused);
}

Element Program::waitForFocus(const Query& query, Deadline deadline) {
  Query focused = query;
  focused.focused = true;
  Element program = application(deadline);
  std::optional<Element> found;
  waitUntil([&] { return (found = program.find(focused)).has_value(); }, "the keyboard focus on " + query.describe(),
            deadline);
  return *found;
}

Box Program::waitUntilSettled(const Element& element, const std::string& what, Deadline deadline) {
  return waitUntilSettled([&] { return element.box(); }, what, deadline);
}

Box Program::waitUntilSettled(const std::function<Box()>& place, const std::string& what, Deadline deadline) {
  // A page that fills in as it loads moves its controls for a while after
  // its first frames, and two looks a few milliseconds apart can fall
  // between two such moves: a place is settled once it has stayed for
  // kSettledFor.
  Box last;
  auto since = std::chrono::steady_clock::now();
  waitUntil(
      [&] {
        // Off its page's view an object's place reads as the least int.
        const Box now = place();
        const bool known =
            now.height > 0 && now.x != std::numeric_limits<int>::min() && now.y != std::numeric_limits<int>::min();
        const bool same =
            known && now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
        if (!same) {
          last = now;
          since = std::chrono::steady_clock::now();
          return false;
        }
        return std::chrono::steady_clock::now() - since >= kSettledFor;
      },
      what + " laid out", deadline);
  return last;
}

Box Program::waitUntilSettled(const Query& control, const std::string& what, Deadline deadline) {
  Element last;
  return waitUntilSettled(
      [&]() -> Box {
        const std::optional<Element> now = application().find(control);
        // Another object than the last look's: a place of its own, so that
        // its wait starts again.
        if (!now || *now != std::exchange(last, *now)) return {};
        return now->box();
      },
      what, deadline);
}

Box Program::waitUntilClickable(const Query& control, const std::string& what, Deadline deadline) {
  Element last;
  return waitUntilSettled(
      [&]() -> Box {
        // Looked for in the window that has the keyboard alone: while a
        // prompt or a sheet stands over the control's window, that has it.
        std::optional<Element> now;
        for (const Element& window : application().children()) {
          if (window.active()) now = window.find(control);
        }
        if (!now || *now != std::exchange(last, *now) || !now->sensitive()) return {};
        const Box place = now->box();
        return place.laidOut() ? place : Box{};
      },
      what + ", taking input in the window that has the keyboard,", deadline);
}

void Program::click(const Query& control, Deadline deadline) {
  input::click(waitUntilClickable(control, control.describe(), deadline).centre());
}

void Program::waitForText(const Element& element, const std::string& text, Deadline deadline) {
  std::string shown;
  try {
    waitUntil([&] { return (shown = element.text()) == text; }, "the text \"" + text + "\" in " + element.id(),
              deadline);
  } catch (const DesktopError& error) {
    throw DesktopError(std::string(error.what()) + "\nthe text was \"" + shown + "\"");
  }
}

void Program::clickInView(const Query& query, const std::string& page) {
  const std::string what = query.describe();
  const Element view = waitFor(Query::byId(page));
  // Found where it is, then scrolled to: off the page's view it does not
  // count as showing. A page built anew may leave its old copy behind for
  // a moment, which never shows.
  Element control = waitFor(Query(query).anywhere());
  auto locate = [&] {
    // The control found last is kept while it shows: a search reads the
    // whole tree, hidden pages too, and a look comes every few milliseconds.
    if (control.showing()) return control;
    const std::vector<Element> found = application().findAll(Query(query).anywhere());
    for (const Element& each : found) {
      if (each.showing()) return each;
    }
    return found.empty() ? control : found.front();
  };
  auto inView = [&] {
    control = locate();
    const Box at = control.box();
    const Box seen = view.box();
    return control.showing() && at.height > 0 && at.y >= seen.y && at.y + at.height <= seen.y + seen.height;
  };
  // Off the view an object's place reads as unknown, and a page keeps
  // where it was scrolled to: the wheel turns down, then up once the page
  // goes no further. The page's scroll bar tells how far it is; each turn
  // waits for the page to move, however long a loaded machine takes.
  const std::optional<Element> bar = verticalScrollBar(view);
  bool down = control.box().y == kOffView || control.box().y > view.box().y;
  bool turned = false;
  while (bar && !inView()) {
    const std::optional<Value> before = bar->value();
    if (!before) throw DesktopError("the scroll bar of " + page + " tells no value");
    const bool atEnd = down ? before->current >= before->maximum - 0.5 : before->current <= before->minimum + 0.5;
    if (atEnd) {
      if (turned) break;  // it is nowhere on the page
      down = !down;
      turned = true;
      continue;
    }
    // The wheel turned over the page's margin, where no control (a slider,
    // a list) takes it for itself.
    const Box seen = view.box();
    const Point margin{seen.x + 3, seen.centre().y};
    input::moveTo(margin);
    input::click(margin, down ? 5 : 4);
    waitUntil(
        [&] {
          const std::optional<Value> now = bar->value();
          return inView() || (now && now->current != before->current);
        },
        what + " scrolled");
  }
  // What the page fills in as it loads (the backup's state, the credits)
  // may still move the control or make it anew: it is looked up at each
  // look and clicked once it shows in view at the same place twice.
  input::click(waitUntilSettled([&] { return inView() ? control.box() : Box{}; }, what).centre());
}

std::vector<unsigned long> Program::windows() {
  Display* display = inputDisplay();
  std::vector<unsigned long> found;
  for (unsigned long window : windowProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto pid = windowProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
    if (!pid.empty() && static_cast<long>(pid.front()) == pid_) found.push_back(window);
  }
  return found;
}

void Program::activate(Deadline deadline) {
  waitUntil([&] { return !windows().empty(); }, "a window of the program", deadline);
  activate(windows().front(), deadline);
}

void Program::activate(unsigned long window, Deadline deadline) {
  Display* display = inputDisplay();
  // Source 2: a pager's request, which the window manager always obeys.
  sendClientMessage(display, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0}, DefaultRootWindow(display),
                    SubstructureRedirectMask | SubstructureNotifyMask);
  waitUntil([&] { return holdsInputFocus(display, window); }, "the keyboard on the program's window", deadline);
}

void Program::resize(unsigned long window, int width, int height) {
  Display* display = inputDisplay();
  // The width and height given, from a pager (source 2), the window's own
  // gravity kept.
  constexpr long kWidthAndHeightFromAPager = (1L << 10) | (1L << 11) | (2L << 12);
  sendClientMessage(display, window, "_NET_MOVERESIZE_WINDOW", {kWidthAndHeightFromAPager, 0, 0, width, height},
                    DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
}

void Program::closeWindow(unsigned long window) {
  Display* display = inputDisplay();
  sendClientMessage(display, window, "WM_PROTOCOLS",
                    {static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime}, window,
                    NoEventMask);
}

int Program::close(Deadline deadline) {
  const auto asked = std::chrono::steady_clock::now();
  // Newest first, each once the one above it has gone, as an author closes
  // a sheet before its window: a window under a modal sheet lets no close
  // through.
  for (std::vector<unsigned long> open = windows(); !open.empty() && running(); open = windows()) {
    const unsigned long top = open.back();
    closeWindow(top);
    Patience patience(pid_, deadline);
    while (running()) {
      const std::vector<unsigned long> now = windows();
      if (std::find(now.begin(), now.end(), top) == now.end()) break;
      if (patience.exhausted()) {
        throw DesktopError("a window of the program stayed open " + patience.spent() +
                           " after it was asked to close\n" + describeScreen());
      }
      std::this_thread::sleep_for(kPoll);
    }
  }
  const int status = waitForExit(deadline);
  timeToEnd_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  std::fprintf(stderr, "[ closed   ] the program ended %lld ms after its windows were asked to close\n",
               static_cast<long long>(timeToEnd_->count()));
  // How a program that did not end well ended, and what it wrote last: the
  // scratch home that holds its output goes with the test.
  if (status != 0) {
    const std::string how = endedBy_.empty() ? "with status " + std::to_string(status) : "by " + endedBy_;
    std::fprintf(stderr, "[ closed   ] it ended %s; it wrote:\n%s\n", how.c_str(), tail(output(), 4000).c_str());
  }
  return status;
}

void Program::kill() {
  if (!running()) return;
  ::kill(static_cast<pid_t>(pid_), SIGKILL);
  waitForExit();
}

int Program::waitForExit(Deadline deadline) {
  Patience patience(pid_, deadline);
  while (running()) {
    if (patience.exhausted()) {
      throw DesktopError("the program did not end within " + patience.spent() + "\n" + describeScreen());
    }
    std::this_thread::sleep_for(kPoll);
  }
  return *status_;
}

std::string Program::describeScreen() {
  std::ostringstream text;
  if (std::optional<Element> program = applicationOf(pid_)) {
    text << "the program shows:\n" << tail(program->dump(), 12000);
  } else {
    text << "the program is not on the accessibility bus";
  }
  text << "\nit wrote:\n" << tail(output(), 2000);
  return text.str();
}

ScratchHome::ScratchHome() {
  GError* error = nullptr;
  gchar* made = g_dir_make_tmp("tavro-desktop-home-XXXXXX", &error);
  if (made == nullptr) {
    std::string message = std::string("no scratch home: ") + error->message;
    g_error_free(error);
    throw DesktopError(message);
  }
  path_ = made;
  g_free(made);
}

ScratchHome::~ScratchHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> filesBelow(const std::string& folder, const std::string& ending) {
  std::vector<std::string> found;
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    if (entry->is_regular_file() && entry->path().string().ends_with(ending)) found.push_back(entry->path());
  }
  return found;
}

}  // namespace tavro::desktop
