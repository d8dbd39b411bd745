// A window whose one button ("late.button") reads one pixel wide and high,
// as a control just shown does until its window lays it out, for the first
// two seconds after the window has the keyboard, and is then laid out at
// 120 by 40: what the driver's waits for a place to click are tried on.
#include <gtk/gtk.h>

namespace {

constexpr guint kLaidOutAfterMs = 2000;

gboolean layOut(gpointer button) {
  gtk_widget_set_size_request(GTK_WIDGET(button), 120, 40);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "button { min-width: 0; min-height: 0; padding: 0; border-width: 0; margin: 0; }",
                                  -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Late layout");
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* place = gtk_fixed_new();
  GtkWidget* button = gtk_button_new();
  gtk_widget_set_size_request(button, 1, 1);
  atk_object_set_accessible_id(gtk_widget_get_accessible(button), "late.button");
  gtk_fixed_put(GTK_FIXED(place), button, 100, 100);
  gtk_container_add(GTK_CONTAINER(window), place);
  // Counted from the keyboard's arrival, once: a test waits on the button
  // from then on.
  g_signal_connect(window, "focus-in-event", G_CALLBACK(+[](GtkWidget* self, GdkEvent*, gpointer laid) -> gboolean {
                     g_signal_handlers_disconnect_matched(self, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, laid);
                     g_timeout_add(kLaidOutAfterMs, layOut, laid);
                     return FALSE;
                   }),
                   button);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
