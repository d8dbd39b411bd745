#include "tavro_platform/ui/viewport.hpp"

#include "tavro_platform/ui/frame_wait.hpp"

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

// GTK scrolls a viewport to the widget that takes the keyboard from where
// that widget was last laid out. One that takes it before the layout that
// places it (a row a list has only just shown, with the End key pressed
// ahead of the frame) is then scrolled to from a stale place and left out of
// view, where pressing End again changes nothing. So the viewport scrolls to
// it once more when the frame it took the keyboard in lays it out.
struct FocusInFrame {
  int footRoom = 0;  // the view kept below the widget with the keyboard
  int roomNow = 0;   // footRoom, or none for a focus a press gave
  bool moved = false;
  GdkFrameClock* clock = nullptr;
  gulong painted = 0;

  void forget() {
    moved = false;
    endFrameWait(clock, painted);
  }
};

// The view brought round the widget that has the keyboard, as GTK brings it
// when the widget takes it, with footRoom below it.
void scrollToFocus(GtkContainer* viewport, int footRoom) {
  GtkWidget* child = gtk_container_get_focus_child(viewport);
  if (!child) return;
  GtkWidget* focus = child;
  while (GTK_IS_CONTAINER(focus) && gtk_container_get_focus_child(GTK_CONTAINER(focus))) {
    focus = gtk_container_get_focus_child(GTK_CONTAINER(focus));
  }
  int x = 0;
  int y = 0;
  if (!gtk_widget_translate_coordinates(focus, child, 0, 0, &x, &y)) return;
  GtkAllocation box;
  gtk_widget_get_allocation(child, &box);
  x += box.x;
  y += box.y;
  gtk_widget_get_allocation(focus, &box);
  if (GtkAdjustment* vertical = gtk_container_get_focus_vadjustment(viewport)) {
    gtk_adjustment_clamp_page(vertical, y, y + box.height + footRoom);
  }
  if (GtkAdjustment* horizontal = gtk_container_get_focus_hadjustment(viewport)) {
    gtk_adjustment_clamp_page(horizontal, x, x + box.width);
  }
}

// Whether the event being handled is a press of the pointer or a touch.
bool byPointer() {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return false;
  const GdkEventType type = event->type;
  gdk_event_free(event);
  return type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS ||
         type == GDK_BUTTON_RELEASE || type == GDK_TOUCH_BEGIN || type == GDK_TOUCH_END;
}

void followFocusThroughItsFrame(GtkWidget* viewport, int footRoom) {
  auto* state = new FocusInFrame;
  state->footRoom = footRoom;
  g_object_set_data_full(G_OBJECT(viewport), "tavro-focus-in-frame", state, [](gpointer data) {
    auto* focusInFrame = static_cast<FocusInFrame*>(data);
    focusInFrame->forget();
    delete focusInFrame;
  });
  g_signal_connect_after(viewport, "set-focus-child",
                         G_CALLBACK(+[](GtkWidget* self, GtkWidget* child, FocusInFrame* state) {
                           // GTK has scrolled to it without the room below. A
                           // press that gave the keyboard keeps the view still:
                           // moved under the pointer, its release would miss.
                           state->roomNow = byPointer() ? 0 : state->footRoom;
                           if (child && state->roomNow > 0) scrollToFocus(GTK_CONTAINER(self), state->roomNow);
                           if (!child || state->moved) return;
                           GdkFrameClock* clock = gtk_widget_get_frame_clock(self);
                           if (!clock) return;
                           state->moved = true;
                           state->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
                           state->painted = g_signal_connect_swapped(
                               clock, "after-paint", G_CALLBACK(+[](FocusInFrame* done) { done->forget(); }), state);
                         }),
                         state);
  g_signal_connect_after(viewport, "size-allocate",
                         G_CALLBACK(+[](GtkWidget* self, GdkRectangle*, FocusInFrame* state) {
                           if (state->moved) scrollToFocus(GTK_CONTAINER(self), state->roomNow);
                         }),
                         state);
}

}  // namespace

void addScrolled(Gtk::ScrolledWindow& scroller, Gtk::Widget& child, int footRoom) {
  Gtk::Viewport* viewport = Gtk::manage(Glib::wrap(GTK_VIEWPORT(g_object_new(viewportType(), nullptr))));
  viewport->add(child);
  scroller.add(*viewport);
  viewport->set_focus_hadjustment(viewport->get_hadjustment());
  viewport->set_focus_vadjustment(viewport->get_vadjustment());
  followFocusThroughItsFrame(GTK_WIDGET(viewport->gobj()), footRoom);
  viewport->show();
}

}  // namespace tavro::platform::ui
