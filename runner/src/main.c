#include <gtk/gtk.h>
#include <stdlib.h>

#include "my_application.h"

int main(int argc, char **argv) {
  // The on-device speech recogniser runs its runtime on one thread, leaving
  // the cores to the editor. Set here, before any thread exists: setenv is
  // not safe once other threads may read the environment.
  setenv("MOONSHINE_ORT_SINGLE_THREAD", "1", 1);
  // The window draws with cairo and nothing in it uses OpenGL, yet GDK on
  // X11 loads the system's GL driver (with a software one, a whole compiler)
  // as it opens the display, only to choose its visuals: about thirty
  // libraries before the first frame. GDK reads its GL setting once, as GTK
  // reads its settings, here; the variable is taken away again at once, so
  // that programs started from this one get the environment it was given.
  // A GL setting the user chose stands.
  const gboolean gl_chosen = getenv("GDK_GL") != NULL;
  if (!gl_chosen) setenv("GDK_GL", "disable", 1);
  gtk_parse_args(NULL, NULL);
  if (!gl_chosen) unsetenv("GDK_GL");
  MyApplication *app = my_application_new();
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
