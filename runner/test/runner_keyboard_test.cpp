#include "runner_windows.hpp"

#include "tavro_desktop/patience.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

// Xlib last: its macros clash with the headers above.
#include <X11/Xutil.h>
#include <X11/extensions/sync.h>

namespace {

using namespace runner_test;

using Accessible = std::unique_ptr<AtspiAccessible, decltype(&g_object_unref)>;

// Walks the accessible objects at and below one, depth first, until visit
// says stop.
bool visit_accessibles(AtspiAccessible *accessible, const std::function<bool(AtspiAccessible *)> &visit) {
  if (visit(accessible)) return true;
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children; ++i) {
    AtspiAccessible *child = atspi_accessible_get_child_at_index(accessible, i, nullptr);
    if (child == nullptr) continue;
    bool stop = visit_accessibles(child, visit);
    g_object_unref(child);
    if (stop) return true;
  }
  return false;
}

bool has_state(AtspiAccessible *accessible, AtspiStateType state) {
  AtspiStateSet *states = atspi_accessible_get_state_set(accessible);
  bool has = states != nullptr && atspi_state_set_contains(states, state);
  if (states != nullptr) g_object_unref(states);
  return has;
}

std::string accessible_id(AtspiAccessible *accessible) {
  gchar *id = atspi_accessible_get_accessible_id(accessible, nullptr);
  std::string text = id != nullptr ? id : "";
  g_free(id);
  return text;
}

std::string accessible_name(AtspiAccessible *accessible) {
  gchar *name = atspi_accessible_get_name(accessible, nullptr);
  std::string text = name != nullptr ? name : "";
  g_free(name);
  return text;
}

// What the program shows, read through its accessibility tree as a screen
// reader reads it.
class ProgramTree {
 public:
  explicit ProgramTree(AtspiAccessible *program) : program_(program) {}

  // The key of the control that has the keyboard focus; "none" without
  // one, "(unkeyed <name>)" for a control without a key.
  std::string focus() const {
    std::string found = "none";
    fresh();
    visit_accessibles(program_, [&](AtspiAccessible *accessible) {
      if (!has_state(accessible, ATSPI_STATE_FOCUSED)) return false;
      std::string id = accessible_id(accessible);
      found = id.empty() ? "(unkeyed " + accessible_name(accessible) + ")" : id;
      return true;
    });
    return found;
  }

  bool shows_key(const std::string &key) const {
    return shows([&](AtspiAccessible *accessible) { return accessible_id(accessible) == key; });
  }

  bool shows_text(const std::string &text) const {
    return shows([&](AtspiAccessible *accessible) { return accessible_name(accessible) == text; });
  }

 private:
  bool shows(const std::function<bool(AtspiAccessible *)> &matches) const {
    fresh();
    return visit_accessibles(program_, [&](AtspiAccessible *accessible) {
      return matches(accessible) && has_state(accessible, ATSPI_STATE_SHOWING);
    });
  }
  // States change while the test waits; nothing may come from the cache.
  void fresh() const { atspi_accessible_clear_cache(program_); }

  AtspiAccessible *program_;
};

// The window as it shows on the screen, with any dialog above it, saved
// as a PNG to look at.
void save_picture(Display *display, Window window, const std::string &name) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  Window root = DefaultRootWindow(display), child;
  int x = 0, y = 0;
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  XImage *image = XGetImage(display, root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    ADD_FAILURE() << "no picture of the window for " << name;
    return;
  }
  GdkPixbuf *picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, attributes.width, attributes.height);
  guchar *pixels = gdk_pixbuf_get_pixels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      guchar *out = pixels + y * stride + x * 3;
      out[0] = static_cast<guchar>((pixel & image->red_mask) >> 16);
      out[1] = static_cast<guchar>((pixel & image->green_mask) >> 8);
      out[2] = static_cast<guchar>(pixel & image->blue_mask);
    }
  }
  XDestroyImage(image);
  std::filesystem::create_directories(TAVRO_TEST_PNG_DIR);
  std::string path = std::string(TAVRO_TEST_PNG_DIR) + "/" + name + ".png";
  GError *error = nullptr;
  if (!gdk_pixbuf_save(picture, path.c_str(), "png", &error, nullptr)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  g_object_unref(picture);
}

// Runs a program to its end; false when it could not run or failed.
bool run(const std::vector<std::string> &arguments) {
  std::vector<const gchar *> argv;
  for (const auto &argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  GError *error = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, const_cast<gchar **>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                    nullptr, nullptr, &status, &error)) {
    ADD_FAILURE() << arguments[0] << ": " << error->message;
    g_error_free(error);
    return false;
  }
  return g_spawn_check_wait_status(status, nullptr);
}

// The runner under a window manager (openbox, started for these tests), as
// a user has it: its window gets the keyboard focus, and the keys the test
// presses go to it through the X server.
class KeyboardWalk : public RunnerWindows {
 protected:
  static void SetUpTestSuite() {
    GError *error = nullptr;
    window_manager = g_subprocess_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE, &error, "openbox", "--sm-disable", nullptr);
    if (window_manager == nullptr) {
      missing = std::string("openbox cannot be started: ") + error->message;
      g_error_free(error);
      return;
    }
    // The manager is there once it names its check window on the root.
    Display *display = XOpenDisplay(nullptr);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (int tries = 0; tries < 500 && !has_property(display, check); ++tries) g_usleep(10000);
    if (!has_property(display, check)) missing = "openbox did not take the screen";
    XCloseDisplay(display);
  }

  static void TearDownTestSuite() {
    if (window_manager != nullptr) {
      g_subprocess_force_exit(window_manager);
      g_subprocess_wait(window_manager, nullptr, nullptr);
      g_clear_object(&window_manager);
    }
  }

  void SetUp() override {
    ASSERT_TRUE(missing.empty()) << missing;
    RunnerWindows::SetUp();
  }

  static bool has_property(Display *display, Atom property) {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    bool present = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, AnyPropertyType,
                                      &type, &format, &count, &remaining, &data) == Success &&
                   count > 0;
    if (data != nullptr) XFree(data);
    return present;
  }

  // Starts the runner and waits until its window has the keyboard and its
  // program is on the accessibility bus.
  Window start_with_keyboard(long &pid) {
    ended_before = exited.size();
    pid = start();
    watched = pid;
    wait_until([&] { return windows.count(pid) != 0; }, "the runner's window");
    Window window = windows[pid];
    run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
    program.reset(accessible_program(pid));
    EXPECT_NE(program, nullptr) << "the program is not on the accessibility bus";
    return window;
  }

  ProgramTree tree() const { return ProgramTree(program.get()); }

  // Runs the loop until the condition holds, looking again every 20 ms:
  // the program answers in its own time, but within the desktop driver's
  // deadline, which a busy machine lengthens by the time it kept the
  // program or the test from a processor.
  void wait_until(const std::function<bool()> &condition, const std::string &what) {
    tavro::desktop::Patience patience(watched, tavro::desktop::kDefaultDeadline);
    until = [&] { return condition() || exited.size() > ended_before || patience.exhausted(); };
    guint poll = g_timeout_add(20, on_poll, this);
    run_loop();
    g_source_remove(poll);
    ASSERT_EQ(exited.size(), ended_before) << "the runner ended while waiting for " << what;
    ASSERT_TRUE(condition()) << what << ", for " << patience.spent();
  }

  static gboolean on_poll(gpointer data) {
    auto *self = static_cast<KeyboardWalk *>(data);
    if (self->until()) g_main_loop_quit(self->loop);
    return G_SOURCE_CONTINUE;
  }

  void press(const std::string &keys) { ASSERT_TRUE(run({"xdotool", "key", "--clearmodifiers", keys})) << keys; }
  void type(const std::string &text) {
    ASSERT_TRUE(run({"xdotool", "type", "--delay", "20", text})) << text;
  }

  // Whether a document file of some project in the library holds the text.
  bool a_document_holds(const std::string &text) const {
    for (const auto &entry : std::filesystem::recursive_directory_iterator(home + "/Tavro")) {
      if (!entry.is_regular_file() || entry.path().extension() != ".md") continue;
      std::ifstream file(entry.path());
      const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (content.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // A key ending in "." stands for every key it begins ("row." for any row).
  static bool names(const std::string &key, const std::string &focus) {
    return key.ends_with('.') ? focus.starts_with(key) : focus == key;
  }
  void expect_focus(const std::string &key) {
    wait_until([&] { return names(key, tree().focus()); }, "the focus on " + key + "; it is on " + tree().focus());
  }
  void expect_shown(const std::string &key) {
    wait_until([&] { return tree().shows_key(key); }, key + " showing");
  }
  void expect_text(const std::string &text) {
    wait_until([&] { return tree().shows_text(text); }, "\"" + text + "\" showing");
  }

  // The counter on which GTK marks the frames it draws of a window (the
  // second of the window's _NET_WM_SYNC_REQUEST_COUNTER), or None.
  XSyncCounter frame_counter(Window window) const {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    XSyncCounter counter = None;
    if (XGetWindowProperty(screen.display(), window,
                           XInternAtom(screen.display(), "_NET_WM_SYNC_REQUEST_COUNTER", False), 0, 2, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 2) {
      counter = static_cast<XSyncCounter>(reinterpret_cast<long *>(data)[1]);
    }
    if (data != nullptr) XFree(data);
    return counter;
  }

  // A counter's value, or nothing once its window is gone.
  std::optional<std::int64_t> counter_value(XSyncCounter counter) const {
    XSyncValue value;
    if (!XSyncQueryCounter(screen.display(), counter, &value)) return std::nullopt;
    return (static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
  }

  // Returns once the X server has handled every request the program made
  // before now: the program answers its window's extents from the server.
  void fence_on_the_server() {
    Accessible frame(atspi_accessible_get_child_at_index(program.get(), 0, nullptr), g_object_unref);
    ASSERT_NE(frame, nullptr) << "the program shows no window";
    AtspiComponent *component = atspi_accessible_get_component_iface(frame.get());
    ASSERT_NE(component, nullptr) << "the program's window has no extents";
    GError *error = nullptr;
    AtspiRect *extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    if (extents == nullptr) {
      ADD_FAILURE() << "the program's window's extents: " << error->message;
      g_error_free(error);
      return;
    }
    g_free(extents);
  }

  // Whether some of a window shows on the screen: windows stacked above
  // it (a sheet the size of its window, say) may cover it all.
  bool shows_on_screen(Window window) const {
    Display *display = screen.display();
    const Window root = DefaultRootWindow(display);
    // The window's frame among the windows stacked on the root.
    Window top = window;
    for (;;) {
      Window at_root, parent, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(display, top, &at_root, &parent, &children, &count)) return false;
      if (children != nullptr) XFree(children);
      if (parent == root) break;
      top = parent;
    }
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
      return false;
    }
    Region shown = XCreateRegion();
    XRectangle own{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(attributes.width),
                   static_cast<unsigned short>(attributes.height)};
    XUnionRectWithRegion(&own, shown, shown);
    Window at_root, parent, *stacked = nullptr;
    unsigned int count = 0;
    XQueryTree(display, root, &at_root, &parent, &stacked, &count);
    // Bottom to top: what comes after the frame lies above it.
    bool above = false;
    for (unsigned int i = 0; i < count; ++i) {
      if (stacked[i] == top) {
        above = true;
        continue;
      }
      XWindowAttributes over;
      if (!above || !XGetWindowAttributes(display, stacked[i], &over) || over.map_state != IsViewable) continue;
      Region covered = XCreateRegion();
      XRectangle box{static_cast<short>(over.x), static_cast<short>(over.y),
                     static_cast<unsigned short>(over.width + 2 * over.border_width),
                     static_cast<unsigned short>(over.height + 2 * over.border_width)};
      XUnionRectWithRegion(&box, covered, covered);
      XSubtractRegion(shown, covered, shown);
      XDestroyRegion(covered);
    }
    if (stacked != nullptr) XFree(stacked);
    const bool shows = !XEmptyRegion(shown);
    XDestroyRegion(shown);
    return shows;
  }

  // A picture of the step, once the program has drawn it. GTK sets a
  // window's frame counter to an odd value as it begins a frame and to the
  // next even one once the frame is drawn. Once the server has handled all
  // the program drew before the step was seen, a frame the counter shows
  // begun, or the next one, holds all that the step showed; each window of
  // the program that shows on the screen is exposed, so that a next frame
  // comes (a window covered all over gets no exposure, and shows nothing).
  void picture(Window window, const std::string &name) {
    Display *display = screen.display();
    int events = 0, errors = 0, major = 0, minor = 0;
    ASSERT_TRUE(XSyncQueryExtension(display, &events, &errors) && XSyncInitialize(display, &major, &minor))
        << "the X server counts no frames";
    fence_on_the_server();
    const long pid = screen.pid_of(window);
    // Each counter and the value it reaches once that frame is drawn.
    std::vector<std::pair<XSyncCounter, std::int64_t>> frames;
    for (Window shown : screen.windows_within(DefaultRootWindow(display), 4)) {
      XWindowAttributes attributes;
      if (screen.pid_of(shown) != pid || !XGetWindowAttributes(display, shown, &attributes) ||
          attributes.map_state != IsViewable || !shows_on_screen(shown)) {
        continue;
      }
      const XSyncCounter counter = frame_counter(shown);
      const std::optional<std::int64_t> value = counter == None ? std::nullopt : counter_value(counter);
      if (!value) continue;
      frames.emplace_back(counter, *value + (*value % 2 == 0 ? 2 : 1));
      XClearArea(display, shown, 0, 0, 0, 0, True);
    }
    XFlush(display);
    ASSERT_FALSE(frames.empty()) << "no shown window of the program counts its frames";
    // A window gone since holds nothing more to wait for.
    const auto drawn = [&] {
      return std::all_of(frames.begin(), frames.end(), [&](const auto &frame) {
        const std::optional<std::int64_t> value = counter_value(frame.first);
        return !value || (*value % 2 == 0 && *value >= frame.second);
      });
    };
    wait_until(drawn, "a frame of each of the program's windows drawn after the step " + name);
    if (!drawn()) {
      for (const auto &[counter, target] : frames) {
        const std::optional<std::int64_t> value = counter_value(counter);
        ADD_FAILURE() << "frame counter " << counter << " at " << (value ? std::to_string(*value) : "none")
                      << ", awaited " << target;
      }
    }
    save_picture(display, window, "keyboard-" + name);
  }

  static inline GSubprocess *window_manager = nullptr;
  static inline std::string missing;
  Accessible program{nullptr, g_object_unref};
  std::size_t ended_before = 0;  // runners that had ended when the one watched started
  long watched = 0;              // the runner whose waits a busy machine lengthens
};

TEST_F(KeyboardWalk, TheFirstPageANewProjectAndTheFourTabsAnswerTheKeyboardAlone) {
  long pid = 0;
  Window window = start_with_keyboard(pid);
  ASSERT_NE(program, nullptr);
  expect_shown("onboarding.promise");
  picture(window, "01-first-page");

  // The window opens with the focus on the first control; Tab goes through
  // every control of the first page and round again, Shift+Tab goes back.
  const std::vector<std::string> controls{"onboarding.newProject", "onboarding.restore", "onboarding.scrivener"};
  expect_focus(controls[0]);
  for (std::size_t i = 1; i <= controls.size(); ++i) {
    press("Tab");
    expect_focus(controls[i % controls.size()]);
    picture(window, "02-tab-" + std::to_string(i));
  }
  press("shift+Tab");
  expect_focus(controls[2]);
  press("shift+Tab");
  expect_focus(controls[1]);

  // Return presses "Start a new project": the new-project sheet asks for a
  // title with the focus in its field, and Return creates the project,
  // which opens on the write tab.
  press("shift+Tab");
  expect_focus(controls[0]);
  press("Return");
  expect_shown("newProject.title");
  expect_focus("newProject.title");
  picture(window, "04-new-project-sheet");
  type("The Lighthouse");
  press("Return");
  expect_shown("shell.rail");
  // The new project's first document is open for writing, with the focus.
  expect_shown("write.editor");
  expect_focus("doc-1");
  // What is typed goes into the document and is saved when the window closes.
  type("Rain on the glass");
  expect_text("4 words");
  picture(window, "05-shell-write");

  // The tabs, from the keyboard: each shortcut shows its tab's page with
  // the keyboard at its place of work, Write's at its text (there Ctrl+Page
  // Up and Down step from scene to scene).
  struct Step {
    const char *keys;
    const char *focus;
    const char *page_key;
  };
  const Step steps[] = {
      {"alt+1", "manage.switch", "manage.screen"},
      {"ctrl+Next", "plan.empty.notes", "plan.screen"},
      {"ctrl+Next", "row.", "contents.screen"},
      {"ctrl+Next", "doc-1", "write.editor"},
      {"alt+3", "row.", "contents.screen"},
      {"ctrl+Prior", "plan.empty.notes", "plan.screen"},
      {"alt+4", "doc-1", "write.editor"},
      {"alt+2", "plan.empty.notes", "plan.screen"},
      {"alt+3", "row.", "contents.screen"},
  };
  int number = 6;
  for (const Step &step : steps) {
    press(step.keys);
    expect_focus(step.focus);
    expect_shown(step.page_key);
    picture(window, std::to_string(number++) + "-" + step.keys);
  }

  // Shift+Tab goes back from the page's work to the rail, at its last tab,
  // and Return presses the tab's button; Write's text takes the keyboard.
  for (int i = 0; i < 12 && !names("tab.", tree().focus()); ++i) {
    const std::string before = tree().focus();
    press("shift+Tab");
    wait_until([&] { return tree().focus() != before; }, "the focus to move on from " + before);
  }
  expect_focus("tab.write");
  press("Return");
  expect_shown("write.editor");
  expect_focus("doc-1");
  picture(window, std::to_string(number) + "-return-on-write");

  screen.close(window);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  EXPECT_TRUE(a_document_holds("Rain on the glass"));
}

// Whatever the preferences say, a start shows a page: the onboarding for
// an empty library, the shell once the library holds a project.
TEST_F(KeyboardWalk, EveryStartShowsAPageWithKeys) {
  const std::string preferences = support_folder() + "/preferences.json";
  std::filesystem::create_directories(support_folder());

  // Preferences that are not JSON, and no project yet.
  std::ofstream(preferences) << "{ not json";
  long pid = 0;
  Window window = start_with_keyboard(pid);
  ASSERT_NE(program, nullptr);
  expect_shown("onboarding.promise");
  picture(window, "start-1-unreadable-preferences-empty-library");
  expect_focus("onboarding.newProject");
  press("Return");
  expect_shown("newProject.title");
  type("Kept");
  press("Return");
  expect_shown("shell.rail");
  screen.close(window);
  wait_for_exits();

  // A project in the library, but no "onboardingDone": as after a kill in
  // the moment after Create.
  std::ofstream(preferences, std::ios::trunc) << "{}";
  start_with_keyboard(pid);
  ASSERT_NE(program, nullptr);
  expect_shown("shell.rail");
  picture(windows[pid], "start-2-no-onboarding-done-with-project");
  screen.close(windows[pid]);
  wait_for_exits();
  std::string stored((std::istreambuf_iterator<char>(std::ifstream(preferences).rdbuf())),
                     std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("\"onboardingDone\": true"), std::string::npos) << stored;

  // Preferences that are not JSON, with the project in the library.
  std::ofstream(preferences, std::ios::trunc) << "\x01\x02 not json";
  start_with_keyboard(pid);
  ASSERT_NE(program, nullptr);
  expect_shown("shell.rail");
  expect_shown("write.editor");
  picture(windows[pid], "start-3-unreadable-preferences-with-project");
  screen.close(windows[pid]);
  wait_for_exits();
  EXPECT_EQ(exit_statuses, (std::vector<int>{0, 0, 0}));
}

}  // namespace
