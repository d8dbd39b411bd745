#include "tavro_platform/ui/keyboard_place.hpp"

#include "tavro_platform/ui/keyed.hpp"

#include <gtkmm/container.h>
#include <gtkmm/window.h>

#include <string>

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

bool takesKeyboard(GtkWidget* control) { return gtk_widget_get_mapped(control) && gtk_widget_is_sensitive(control); }

// The control shown under the key of one that has gone from the window.
GtkWidget* successorOf(GtkWindow* window, const std::string& key) {
  if (key.empty()) return nullptr;
  Gtk::Widget* found = findKeyedMapped(*Glib::wrap(window), key);
  return found && takesKeyboard(found->gobj()) ? found->gobj() : nullptr;
}

// A control that had the keyboard as it left its window, held until the
// window has been rebuilt.
struct LostKeyboard {
  GtkWindow* window;
  GtkWidget* control;
  std::string key;
};

gboolean findKeyboardPlace(gpointer data) {
  auto* lost = static_cast<LostKeyboard*>(data);
  GtkWindow* window = lost->window;
  GtkWidget* control = lost->control;
  const bool gone = gtk_widget_get_toplevel(control) != GTK_WIDGET(window) || !gtk_widget_get_mapped(control);
  // Unless the keyboard was taken away on purpose, or taken since.
  if (gone && gtk_widget_get_visible(GTK_WIDGET(window)) && !gtk_window_get_focus(window)) {
    if (GtkWidget* successor = successorOf(window, lost->key)) {
      gtk_widget_grab_focus(successor);
    } else {
      giveKeyboardToPlace(*Glib::wrap(GTK_WIDGET(window)));
    }
  }
  g_object_unref(control);
  g_object_unref(window);
  delete lost;
  return G_SOURCE_REMOVE;
}

// Runs as the window's keyboard moves, before it has moved.
gboolean noteKeyboardMoved(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* window = GTK_WINDOW(g_value_get_object(&values[0]));
  g_object_set_data(G_OBJECT(window), kActivated, nullptr);
  GtkWidget* from = gtk_window_get_focus(window);
  if (from && !g_value_get_object(&values[1])) {
    // After the rebuild that took the control away and the layout after it.
    g_idle_add(findKeyboardPlace, new LostKeyboard{GTK_WINDOW(g_object_ref(window)), GTK_WIDGET(g_object_ref(from)),
                                                   keyOf(*Glib::wrap(from))});
  }
  return TRUE;
}

}  // namespace

void setKeyboardPlace(Gtk::Widget& region, std::function<void()> takeKeyboard) {
  g_object_set_data_full(G_OBJECT(region.gobj()), kPlace, new std::function<void()>(std::move(takeKeyboard)),
                         [](gpointer held) { delete static_cast<std::function<void()>*>(held); });
}

void setKeyboardPlace(Gtk::Widget& region) {
  auto waiting = std::make_shared<sigc::connection>();
  setKeyboardPlace(region, [&region, waiting] {
    auto* window = dynamic_cast<Gtk::Window*>(region.get_toplevel());
    Gtk::Widget* focus = window ? window->get_focus() : nullptr;
    waiting->disconnect();
    if (!window || (focus && focus->is_ancestor(region)) || region.child_focus(Gtk::DIR_TAB_FORWARD)) return;
    // A region with no control yet (a list still loading) holds the
    // keyboard off the page's other controls, where a Space would press
    // one, until its first control is laid out, unless the keyboard moved.
    window->unset_focus();
    *waiting = region.signal_size_allocate().connect([&region, window, waiting](Gtk::Allocation&) {
      if (window->get_focus() || region.child_focus(Gtk::DIR_TAB_FORWARD)) waiting->disconnect();
    });
  });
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
  if (control) {
    control_ = std::shared_ptr<void>(g_object_ref(control), g_object_unref);
    key_ = keyOf(*Glib::wrap(control));
  }
  window_ = std::shared_ptr<void>(g_object_ref(window.gobj()), g_object_unref);
}

bool Opener::giveKeyboardBack() const {
  auto* control = static_cast<GtkWidget*>(control_.get());
  if (!control) return false;
  if (!takesKeyboard(control)) control = successorOf(static_cast<GtkWindow*>(window_.get()), key_);
  if (!control) return false;
  gtk_widget_grab_focus(control);
  return true;
}

void Opener::giveKeyboardBack(Gtk::Widget& beneath) const {
  if (!giveKeyboardBack()) giveKeyboardToPlace(beneath);
}

void Opener::giveKeyboardBackInWindow() const {
  if (window_) giveKeyboardBack(*Glib::wrap(static_cast<GtkWidget*>(window_.get())));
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
