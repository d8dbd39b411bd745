/*
 * Makes durations and spinners follow the state of the screen: a duration becomes zero when GTK's
 * animation setting is off, and a spinner runs only while mapped.
 */
#include "tavro_platform/ui/motion.hpp"

#include <gtkmm/settings.h>
#include <gtkmm/spinner.h>
#include <gtkmm/widget.h>

namespace tavro::platform::ui {

bool Motion::on(const Gtk::Widget& context) {
  GtkSettings* settings = gtk_widget_get_settings(const_cast<GtkWidget*>(context.gobj()));
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  return enabled;
}

std::chrono::milliseconds Motion::of(const Gtk::Widget& context, std::chrono::milliseconds duration) {
  return on(context) ? duration : std::chrono::milliseconds(0);
}

void spinWhileShown(Gtk::Spinner& spinner) {
  spinner.signal_map().connect([&spinner] { spinner.start(); });
  spinner.signal_unmap().connect([&spinner] { spinner.stop(); });
  // A spinner already mapped gets no map signal now, so it is started here.
  if (spinner.get_mapped()) spinner.start();
}

}  // namespace tavro::platform::ui
