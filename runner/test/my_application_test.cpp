/*
 * Checks the title bar decision from a table, then runs the whole application in this process and
 * examines the window it shows. The fixture installs its signal hook and log handler before a run,
 * and the callbacks fill one Observed record. Control passes from window-added to the window's
 * show signal, where the window is examined, and on to an idle callback that destroys it. Losing
 * its last window ends g_application_run, so the tests read the record after the run is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "my_application.h"
#include "tavro/runtime/tavro_view.h"

namespace {

struct TitleBarCase {
  const char *situation;
  MyApplicationScreenKind screen;
  const char *window_manager;
  bool header_bar;
};

// GDK reports "unknown" when it finds no window manager, so that row stands for a bare X server.
const TitleBarCase title_bar_cases[] = {
    {"no screen", MY_APPLICATION_SCREEN_NONE, nullptr, true},
    {"Wayland", MY_APPLICATION_SCREEN_OTHER, nullptr, true},
    {"X11 under GNOME Shell", MY_APPLICATION_SCREEN_X11, "GNOME Shell", true},
    {"X11 under another window manager", MY_APPLICATION_SCREEN_X11, "Openbox", false},
    {"X11 under a similar name", MY_APPLICATION_SCREEN_X11, "GNOME Shell Classic", false},
    {"X11 without a window manager", MY_APPLICATION_SCREEN_X11, "unknown", false},
    {"X11 with no name to read", MY_APPLICATION_SCREEN_X11, nullptr, false},
};

TEST(TitleBar, IsAHeaderBarExceptUnderAnX11WindowManagerOtherThanGnomeShell) {
  for (const TitleBarCase &c : title_bar_cases) {
    EXPECT_EQ(static_cast<bool>(my_application_wants_header_bar(c.screen, c.window_manager)), c.header_bar)
        << c.situation;
  }
}

// What the test saw of one run of the application in this process.
struct Observed {
  int status = -1;
  int windows_added = 0;
  int first_frames = 0;
  // The flags in this record start at the opposite of what the tests expect, so a callback that
  // did not run makes a check fail instead of pass.
  bool window_visible_at_first_frame = true;
  bool shown_after_first_frame = false;
  std::vector<std::string> entry_arguments;
  int default_width = 0, default_height = 0;
  std::string title;
  bool has_title_bar_of_its_own = true;
  bool view_took_focus = true;
  std::vector<guint32> view_pixels;
  std::vector<std::string> plugins;
  std::vector<std::string> providers;
  std::vector<std::string> warnings;
};

// Runs the application in this process on a private session bus, as
// g_application_run does in the program, and looks at its window when it
// is shown; then closes it.
class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    g_setenv("NO_AT_BRIDGE", "1", TRUE);  // no accessibility bus on the private bus
    // Copied before the bus starts, because the pointer from g_getenv may not survive changes to
    // the environment.
    std::string display = g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "";
    bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    g_setenv("DISPLAY", display.c_str(), TRUE);  // the private bus takes it away
    // A type's signals exist once its class is initialised; without this reference the lookup
    // below could find no signal to hook.
    g_type_class_ref(TAVRO_TYPE_VIEW);
    // An emission hook sees the signal from any view. The view is created deep inside activation,
    // where the test has no instance to connect to beforehand.
    hook = g_signal_add_emission_hook(g_signal_lookup("first-frame", TAVRO_TYPE_VIEW), 0, on_first_frame, &run,
                                      nullptr);
    log_handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, on_warning, &run);
  }

  // The hook and the log handler both point at run, a member of this fixture, so they have to go
  // before the fixture is destroyed.
  void TearDown() override {
    g_log_remove_handler(nullptr, log_handler);
    g_signal_remove_emission_hook(g_signal_lookup("first-frame", TAVRO_TYPE_VIEW), hook);
    g_test_dbus_down(bus);
    g_object_unref(bus);
  }

  void start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tavro_runner");
    start_with_vector(arguments);
  }

  // The vector as the process got it, program name included (or not).
  void start_with_vector(std::vector<std::string> arguments) {
    // Holds pointers into the strings of arguments, which must stay unchanged until the run
    // returns. For start({"a", "b"}) argv has four entries, the last one null, while the count
    // passed on is 3.
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    MyApplication *app = my_application_new();
    // Connected before the run, because the window is added during activation.
    g_signal_connect(app, "window-added", G_CALLBACK(on_window_added), &run);
    run.status = g_application_run(G_APPLICATION(app), static_cast<int>(arguments.size()), argv.data());
    g_object_unref(app);
  }

  static gboolean on_first_frame(GSignalInvocationHint *, guint, const GValue *values, gpointer data) {
    auto *run = static_cast<Observed *>(data);
    ++run->first_frames;
    GtkWidget *view = GTK_WIDGET(g_value_get_object(&values[0]));
    // GLib calls emission hooks ahead of ordinary handlers, so this reads the visibility before
    // first_frame_cb shows the window.
    run->window_visible_at_first_frame = gtk_widget_get_visible(gtk_widget_get_toplevel(view));
    // TRUE keeps the hook installed, so a repeated first-frame would be counted too.
    return TRUE;
  }

  static void on_warning(const gchar *, GLogLevelFlags, const gchar *message, gpointer data) {
    static_cast<Observed *>(data)->warnings.emplace_back(message);
  }

  static void on_window_added(GtkApplication *, GtkWindow *window, gpointer data) {
    ++static_cast<Observed *>(data)->windows_added;
    // The window has neither title nor view yet when it is added, so the examination waits until
    // it is shown.
    g_signal_connect_after(window, "show", G_CALLBACK(on_shown), data);
  }

  static void on_shown(GtkWidget *window, gpointer data) {
    auto *run = static_cast<Observed *>(data);
    // A window shown before its first frame would find the count at 0 and leave this false.
    run->shown_after_first_frame = run->first_frames == 1;
    gtk_window_get_default_size(GTK_WINDOW(window), &run->default_width, &run->default_height);
    run->title = gtk_window_get_title(GTK_WINDOW(window)) ? gtk_window_get_title(GTK_WINDOW(window)) : "";
    run->has_title_bar_of_its_own = gtk_window_get_titlebar(GTK_WINDOW(window)) != nullptr;

    TavroView *view = TAVRO_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    run->view_took_focus = gtk_window_get_focus(GTK_WINDOW(window)) == GTK_WIDGET(view);
    for (gchar **argument = tavro_project_get_entry_arguments(tavro_view_get_project(view)); *argument; ++argument) {
      run->entry_arguments.emplace_back(*argument);
    }
    TavroPluginRegistry *registry = tavro_view_get_plugin_registry(view);
    for (const gchar *const *name = tavro_plugin_registry_get_plugin_names(registry); *name; ++name) {
      run->plugins.emplace_back(*name);
    }
    for (const char *service : {"secret-store", "sqlite-library", "url-opener"}) {
      const gchar *provider = tavro_plugin_registry_get_provider(registry, service);
      // A service without a provider leaves a visible entry, so the other names keep their places
      // in the comparison.
      run->providers.emplace_back(provider ? provider : "(none)");
    }
    run->view_pixels = corner_and_centre_pixels(GTK_WIDGET(view));
    // Put off to an idle callback, because first_frame_cb is still inside gtk_widget_show for this
    // window.
    g_idle_add(close_window, window);
  }

  // Draws the view into an image in memory, so the result does not depend on what the screen
  // shows. For a view of 1280 by 720 it samples (0, 0), (640, 360) and (1279, 719).
  static std::vector<guint32> corner_and_centre_pixels(GtkWidget *view) {
    int width = gtk_widget_get_allocated_width(view);
    int height = gtk_widget_get_allocated_height(view);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cr = cairo_create(surface);
    gtk_widget_draw(view, cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(surface);
    std::vector<guint32> pixels;
    for (auto [x, y] : {std::pair{0, 0}, {width / 2, height / 2}, {width - 1, height - 1}}) {
      // The stride counts bytes, so the row is found through a byte pointer; each ARGB32 pixel in
      // it is then one 32-bit number in native byte order.
      const unsigned char *row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
      pixels.push_back(reinterpret_cast<const guint32 *>(row)[x]);
    }
    cairo_surface_destroy(surface);
    return pixels;
  }

  static gboolean close_window(gpointer window) {
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
  }

  GTestDBus *bus = nullptr;
  gulong hook = 0;
  guint log_handler = 0;
  Observed run;
};

TEST_F(Application, HandsTheArgumentsAfterTheProgramNameToTheApplication) {
  start({"a", "b"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.entry_arguments, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Application, HandsAnEmptyListWhenStartedWithoutArguments) {
  start({});
  EXPECT_EQ(run.status, 0);
  // An empty argument list is also the record's starting value; the window count shows that the
  // run got as far as activation.
  EXPECT_EQ(run.windows_added, 1);
  EXPECT_TRUE(run.entry_arguments.empty());
}

TEST_F(Application, ToleratesAVectorWithoutEvenTheProgramName) {
  // argv is then just the null terminator with a count of 0, and the handler must not step past
  // that terminator to look for arguments.
  start_with_vector({});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.entry_arguments.empty());
}

TEST_F(Application, ShowsItsWindowOnlyOnceTheFirstFrameIsDrawn) {
  start({});
  EXPECT_EQ(run.first_frames, 1);
  EXPECT_FALSE(run.window_visible_at_first_frame);
  EXPECT_TRUE(run.shown_after_first_frame);
}

TEST_F(Application, OpensABlack1280By720WindowTitledTavro) {
  start({});
  EXPECT_EQ(run.default_width, 1280);
  EXPECT_EQ(run.default_height, 720);
  EXPECT_EQ(run.title, "Tavro");
  EXPECT_FALSE(run.has_title_bar_of_its_own) << "the X server of the tests runs no GNOME Shell";
  // The view holds the application and passes the focus on to its
  // controls; taking it itself would keep every key from them.
  EXPECT_FALSE(run.view_took_focus);
  // Opaque black: alpha ff in the top byte, then zero for red, green and blue.
  EXPECT_EQ(run.view_pixels, (std::vector<guint32>{0xff000000u, 0xff000000u, 0xff000000u}));
}

TEST_F(Application, RegistersThePlatformPluginsInOrder) {
  start({});
  EXPECT_EQ(run.plugins, (std::vector<std::string>{"secret_store", "sqlite", "url_opener"}));
  EXPECT_EQ(run.providers, (std::vector<std::string>{"secret_store", "sqlite", "url_opener"}));
}

TEST_F(Application, EndsWithStatusOneAndNoWindowWhenItCannotRegister) {
  // Another application object of this process holds the identifier's
  // object path on the shared session bus connection, so registering again
  // on that connection fails.
  GApplication *holder = g_application_new(TAVRO_APPLICATION_ID, G_APPLICATION_NON_UNIQUE);
  GError *error = nullptr;
  ASSERT_TRUE(g_application_register(holder, nullptr, &error)) << error->message;

  start({"a"});
  EXPECT_EQ(run.status, 1);
  // Registration fails before activation is reached, so no window is built.
  EXPECT_EQ(run.windows_added, 0);
  EXPECT_EQ(run.first_frames, 0);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_TRUE(g_str_has_prefix(run.warnings[0].c_str(), "Failed to register: ")) << run.warnings[0];
  EXPECT_GT(run.warnings[0].size(), std::string("Failed to register: ").size()) << "with the bus's reason";
  g_object_unref(holder);
}

}  // namespace
