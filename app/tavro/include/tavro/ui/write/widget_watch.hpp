#pragma once

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

// Knows whether a widget still exists, and shows, without keeping it alive:
// for work that outlives the view that started it.
namespace tavro::ui::write {

class WidgetWatch {
 public:
  explicit WidgetWatch(Gtk::Widget& widget) : widget_(widget.gobj()) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  ~WidgetWatch() {
    if (widget_) g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  WidgetWatch(const WidgetWatch&) = delete;
  WidgetWatch& operator=(const WidgetWatch&) = delete;

  bool alive() const { return widget_ != nullptr; }
  bool shown() const { return widget_ && gtk_widget_get_mapped(widget_); }
  // The widget while it shows; null once it left the screen.
  Gtk::Widget* shownWidget() const { return shown() ? Glib::wrap(widget_) : nullptr; }
  // Its window while it shows; null once it left the screen.
  Gtk::Window* shownWindow() const {
    if (!shown()) return nullptr;
    GtkWidget* top = gtk_widget_get_toplevel(widget_);
    return GTK_IS_WINDOW(top) ? Glib::wrap(GTK_WINDOW(top)) : nullptr;
  }

 private:
  GtkWidget* widget_;
};

}  // namespace tavro::ui::write
