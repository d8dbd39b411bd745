#include "tavro_platform/ui/keyboard_place.hpp"

#include <gtkmm/container.h>
#include <gtkmm/window.h>

namespace tavro::platform::ui {

namespace {

constexpr const char* kPlace = "tavro-keyboard-place";         // holds how the region takes the keyboard
constexpr const char* kActivated = "tavro-activated-control";  // a window's, since its keyboard last moved

std::function<void()>* placeOf(Gtk::Widget& widget) {
  return static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(widget.gobj()), kPlace));
}

gboolean noteActivated(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* control = GTK_WIDGET(g_value_get_object(&values[0]));
  GtkWidget* window = gtk_widget_get_toplevel(control);
  if (gtk_widget_get_focus_on_click(control) && GTK_IS_WINDOW(window)) {
    g_object_set_data_full(G_OBJECT(window), kActivated, g_object_ref(control), g_object_unref);
  }
  return TRUE;
}

gboolean noteKeyboardMoved(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  g_object_set_data(G_OBJECT(g_value_get_object(&values[0])), kActivated, nullptr);
  return TRUE;
}

}  // namespace

void setKeyboardPlace(Gtk::Widget& region, std::function<void()> takeKeyboard) {
  g_object_set_data_full(G_OBJECT(region.gobj()), kPlace, new std::function<void()>(std::move(takeKeyboard)),
                         [](gpointer held) { delete static_cast<std::function<void()>*>(held); });
}

bool giveKeyboardToPlace(Gtk::Widget& widget) {
  if (!widget.get_mapped()) return false;
  if (std::function<void()>* take = placeOf(widget)) {
    (*take)();
    return true;
  }
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (giveKeyboardToPlace(*child)) return true;
  }
  return false;
}

bool inKeyboardPlace(Gtk::Widget& widget) {
  for (Gtk::Widget* at = &widget; at != nullptr; at = at->get_parent()) {
    if (placeOf(*at)) return true;
  }
  return false;
}

Opener::Opener(Gtk::Window& window) {
  auto* activated = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window.gobj()), kActivated));
  GtkWidget* control = activated ? activated : gtk_window_get_focus(window.gobj());
  // Held, so that a control gone meanwhile is seen as gone.
  if (control) control_ = std::shared_ptr<void>(g_object_ref(control), g_object_unref);
}

bool Opener::giveKeyboardBack() const {
  auto* control = static_cast<GtkWidget*>(control_.get());
  if (!control || !gtk_widget_get_mapped(control) || !gtk_widget_is_sensitive(control)) return false;
  gtk_widget_grab_focus(control);
  return true;
}

void noteOpeners() {
  static const bool noting = [] {
    // Signals are looked up once their classes are made; kept for good.
    g_type_class_ref(GTK_TYPE_BUTTON);
    g_type_class_ref(GTK_TYPE_WINDOW);
    g_signal_add_emission_hook(g_signal_lookup("clicked", GTK_TYPE_BUTTON), 0, noteActivated, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("set-focus", GTK_TYPE_WINDOW), 0, noteKeyboardMoved, nullptr, nullptr);
    return true;
  }();
  (void)noting;
}

}  // namespace tavro::platform::ui
