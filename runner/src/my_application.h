#ifndef MY_APPLICATION_H
#define MY_APPLICATION_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define MY_TYPE_APPLICATION (my_application_get_type())
G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

/* The application, one instance per start of the program. */
MyApplication *my_application_new(void);

/* The screen a window is on, as far as the title bar is concerned. */
typedef enum {
  MY_APPLICATION_SCREEN_NONE,
  MY_APPLICATION_SCREEN_X11,
  MY_APPLICATION_SCREEN_OTHER, /* Wayland, for one */
} MyApplicationScreenKind;

/* Whether the window draws its own header bar: everywhere except on an
 * X11 screen whose window manager is other than GNOME Shell, which gives
 * the window a title bar of its own. */
gboolean my_application_wants_header_bar(MyApplicationScreenKind screen, const gchar *window_manager_name);

G_END_DECLS

#endif
