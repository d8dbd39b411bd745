#include "tavro_platform/ui/viewport.hpp"

#include <gtk/gtk-a11y.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

namespace tavro::platform::ui {

namespace {

AtkObjectClass* plainAccessibleClass = nullptr;

AtkStateSet* refStateSet(AtkObject* accessible) {
  AtkStateSet* states = plainAccessibleClass->ref_state_set(accessible);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (widget && gtk_widget_is_drawable(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  return states;
}

// A subclass of whatever accessible GTK gives a viewport.
GType accessibleType() {
  static const GType type = [] {
    GtkWidget* plain = g_object_ref_sink(gtk_viewport_new(nullptr, nullptr));
    const GType parent = G_OBJECT_TYPE(gtk_widget_get_accessible(plain));
    g_object_unref(plain);
    GTypeQuery sizes;
    g_type_query(parent, &sizes);
    return g_type_register_static_simple(
        parent, "TavroViewportAccessible", sizes.class_size,
        [](gpointer klass, gpointer) {
          plainAccessibleClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
          ATK_OBJECT_CLASS(klass)->ref_state_set = refStateSet;
        },
        sizes.instance_size, nullptr, GTypeFlags(0));
  }();
  return type;
}

GType viewportType() {
  static const GType type = [] {
    GTypeQuery sizes;
    g_type_query(GTK_TYPE_VIEWPORT, &sizes);
    return g_type_register_static_simple(
        GTK_TYPE_VIEWPORT, "TavroViewport", sizes.class_size,
        [](gpointer klass, gpointer) {
          gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), accessibleType());
        },
        sizes.instance_size, nullptr, GTypeFlags(0));
  }();
  return type;
}

}  // namespace

void addScrolled(Gtk::ScrolledWindow& scroller, Gtk::Widget& child) {
  Gtk::Viewport* viewport = Gtk::manage(Glib::wrap(GTK_VIEWPORT(g_object_new(viewportType(), nullptr))));
  viewport->add(child);
  scroller.add(*viewport);
  viewport->set_focus_hadjustment(viewport->get_hadjustment());
  viewport->set_focus_vadjustment(viewport->get_vadjustment());
  viewport->show();
}

}  // namespace tavro::platform::ui
