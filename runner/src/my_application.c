/*
 * Runs the program as a GtkApplication with one window holding a Tavro view. The local command
 * line handler stores the arguments, registers the application and activates it, in that order,
 * because activation reads the stored arguments. Activation builds the window and view but leaves
 * the window hidden; the view's first-frame signal shows it.
 */
#include "my_application.h"

#include <gdk/gdkx.h>

#include "generated_plugin_registrant.h"
#include "tavro/runtime/tavro_view.h"

#define WINDOW_TITLE "Tavro"

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned NULL-terminated copy without the program name; dispose frees it.
  gchar **entry_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

gboolean my_application_wants_header_bar(MyApplicationScreenKind screen, const gchar *window_manager_name) {
  // g_strcmp0 accepts NULL, so an X11 screen with no readable name gets no header bar. The whole
  // name must match: "GNOME Shell Classic" does not.
  return screen != MY_APPLICATION_SCREEN_X11 || g_strcmp0(window_manager_name, "GNOME Shell") == 0;
}

static MyApplicationScreenKind screen_kind(GdkScreen *screen) {
  if (screen == NULL) return MY_APPLICATION_SCREEN_NONE;
  return GDK_IS_X11_SCREEN(screen) ? MY_APPLICATION_SCREEN_X11 : MY_APPLICATION_SCREEN_OTHER;
}

static void set_up_title_bar(GtkWindow *window) {
  GdkScreen *screen = gtk_window_get_screen(window);
  MyApplicationScreenKind kind = screen_kind(screen);
  // The GDK call is valid for X11 screens alone, hence the NULL for other kinds.
  const gchar *window_manager = kind == MY_APPLICATION_SCREEN_X11 ? gdk_x11_screen_get_window_manager_name(screen) : NULL;
  if (!my_application_wants_header_bar(kind, window_manager)) {
    gtk_window_set_title(window, WINDOW_TITLE);
    return;
  }
  GtkHeaderBar *header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
  gtk_widget_show(GTK_WIDGET(header_bar));
  gtk_header_bar_set_title(header_bar, WINDOW_TITLE);
  gtk_header_bar_set_show_close_button(header_bar, TRUE);
  // GTK wants the title bar set before the window is realized, which happens when activation
  // realizes the view inside it.
  gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
}

// Shows the window once the application has drawn its first frame, so the
// user never sees an empty window.
static void first_frame_cb(MyApplication *self, TavroView *view) {
  (void)self;
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

static void my_application_activate(GApplication *application) {
  MyApplication *self = MY_APPLICATION(application);
  GtkWindow *window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  set_up_title_bar(window);
  gtk_window_set_default_size(window, 1280, 720);

  TavroProject *project = tavro_project_new();
  tavro_project_set_entry_arguments(project, self->entry_arguments);

  TavroView *view = tavro_view_new(project);
  GdkRGBA background;
  gdk_rgba_parse(&background, "#000000");
  tavro_view_set_background_color(view, &background);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Connected before realizing, so that the first frame cannot be missed.
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // The hidden window would not realize its view by itself, and it stays hidden until that view
  // reports a frame.
  gtk_widget_realize(GTK_WIDGET(view));

  tavro_register_plugins(tavro_view_get_plugin_registry(view));

  gtk_widget_grab_focus(GTK_WIDGET(view));
  g_object_unref(project);
}

// Replaces GLib's own option handling: {"tavro_runner", "a", "b"} is stored as {"a", "b"}.
// Returning TRUE, even on failure, tells GLib that the command line is dealt with and exit_status
// holds the result.
static gboolean my_application_local_command_line(GApplication *application, gchar ***arguments,
                                                  int *exit_status) {
  MyApplication *self = MY_APPLICATION(application);
  // Everything after the program name goes to the application.
  gchar **after_program_name = (*arguments)[0] != NULL ? *arguments + 1 : *arguments;
  self->entry_arguments = g_strdupv(after_program_name);

  g_autoptr(GError) error = NULL;
  if (!g_application_register(application, NULL, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void my_application_startup(GApplication *application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication *application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject *object) {
  MyApplication *self = MY_APPLICATION(object);
  // Dispose can run more than once; clearing the pointer prevents a second free.
  g_clear_pointer(&self->entry_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass *klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication *self) {
  (void)self;
}

// Non-unique, so a second start runs in its own process with its own arguments instead of
// activating the first.
MyApplication *my_application_new(void) {
  g_set_prgname(TAVRO_APPLICATION_ID);
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", TAVRO_APPLICATION_ID, "flags",
                                     G_APPLICATION_NON_UNIQUE, NULL));
}
