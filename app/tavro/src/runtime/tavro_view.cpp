#include "tavro/runtime/tavro_view.h"

#include "tavro/app/tavro_app_main.h"

struct _TavroView {
  GtkBin parent_instance;
  TavroProject *project;
  TavroPluginRegistry *plugin_registry;
  GdkRGBA background;
  gboolean drawn;            // a first frame has been drawn
  guint first_frame_source;  // pending off-screen draw or announcement
  guint start_source;        // pending start of the application
  gboolean started;          // the application has been started
};

G_DEFINE_TYPE(TavroView, tavro_view, GTK_TYPE_BIN)

enum { SIGNAL_FIRST_FRAME, N_SIGNALS };
static guint signals[N_SIGNALS];

static gboolean announce_first_frame(gpointer data) {
  TavroView *self = TAVRO_VIEW(data);
  self->first_frame_source = 0;
  g_signal_emit(self, signals[SIGNAL_FIRST_FRAME], 0);
  return G_SOURCE_REMOVE;
}

static gboolean tavro_view_draw(GtkWidget *widget, cairo_t *cr) {
  TavroView *self = TAVRO_VIEW(widget);
  gdk_cairo_set_source_rgba(cr, &self->background);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  gboolean handled = GTK_WIDGET_CLASS(tavro_view_parent_class)->draw(widget, cr);
  if (!self->drawn) {
    self->drawn = TRUE;
    // Announced from the loop, once this frame is complete.
    g_clear_handle_id(&self->first_frame_source, g_source_remove);
    self->first_frame_source = g_idle_add(announce_first_frame, self);
  }
  return handled;
}

// The window stays hidden until the first frame, so that frame is drawn
// into an image the size of the view instead of on screen. GTK draws
// nothing in an unmapped window, so the view's own draw runs directly.
static gboolean draw_first_frame_off_screen(gpointer data) {
  TavroView *self = TAVRO_VIEW(data);
  self->first_frame_source = 0;
  if (self->drawn) {
    return G_SOURCE_REMOVE;
  }
  GtkWidget *widget = GTK_WIDGET(self);
  int width = MAX(gtk_widget_get_allocated_width(widget), 1);
  int height = MAX(gtk_widget_get_allocated_height(widget), 1);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *cr = cairo_create(surface);
  GTK_WIDGET_GET_CLASS(widget)->draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return G_SOURCE_REMOVE;
}

static void schedule_first_frame(TavroView *self) {
  if (!self->drawn && self->first_frame_source == 0) {
    self->first_frame_source = g_idle_add(draw_first_frame_off_screen, self);
  }
}

// Started from the loop, so the plugins that register right after the view
// is realised are there when the application looks for them.
static gboolean start_application(gpointer data) {
  TavroView *self = TAVRO_VIEW(data);
  self->start_source = 0;
  tavro_app_main(self);
  return G_SOURCE_REMOVE;
}

static void tavro_view_realize(GtkWidget *widget) {
  GTK_WIDGET_CLASS(tavro_view_parent_class)->realize(widget);
  TavroView *self = TAVRO_VIEW(widget);
  if (!tavro_project_has_application(self->project)) {
    schedule_first_frame(self);
  } else if (!self->started) {
    self->started = TRUE;
    self->start_source = g_idle_add(start_application, self);
  }
}

// The application's content arriving makes the first frame worth showing.
static void tavro_view_add(GtkContainer *container, GtkWidget *child) {
  GTK_CONTAINER_CLASS(tavro_view_parent_class)->add(container, child);
  TavroView *self = TAVRO_VIEW(container);
  if (gtk_widget_get_realized(GTK_WIDGET(self))) {
    schedule_first_frame(self);
  }
}

// The view only holds the application; focus goes to the first control of
// its content, so the keyboard reaches the application's own widgets.
// A control of the content that has it keeps it.
static void tavro_view_grab_focus(GtkWidget *widget) {
  GtkWidget *toplevel = gtk_widget_get_toplevel(widget);
  GtkWidget *focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
  if (focus != nullptr && gtk_widget_is_ancestor(focus, widget)) return;
  if (gtk_bin_get_child(GTK_BIN(widget)) != nullptr) gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD);
}

static void tavro_view_dispose(GObject *object) {
  TavroView *self = TAVRO_VIEW(object);
  g_clear_handle_id(&self->first_frame_source, g_source_remove);
  g_clear_handle_id(&self->start_source, g_source_remove);
  g_clear_object(&self->project);
  g_clear_object(&self->plugin_registry);
  G_OBJECT_CLASS(tavro_view_parent_class)->dispose(object);
}

static void tavro_view_class_init(TavroViewClass *klass) {
  G_OBJECT_CLASS(klass)->dispose = tavro_view_dispose;
  GTK_WIDGET_CLASS(klass)->draw = tavro_view_draw;
  GTK_WIDGET_CLASS(klass)->realize = tavro_view_realize;
  GTK_WIDGET_CLASS(klass)->grab_focus = tavro_view_grab_focus;
  GTK_CONTAINER_CLASS(klass)->add = tavro_view_add;
  signals[SIGNAL_FIRST_FRAME] = g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                                             nullptr, nullptr, G_TYPE_NONE, 0);
}

static void tavro_view_init(TavroView *self) {
  gtk_widget_set_app_paintable(GTK_WIDGET(self), TRUE);
  self->plugin_registry = tavro_plugin_registry_new();
}

TavroView *tavro_view_new(TavroProject *project) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(project), nullptr);
  auto *self = TAVRO_VIEW(g_object_new(TAVRO_TYPE_VIEW, nullptr));
  self->project = TAVRO_PROJECT(g_object_ref(project));
  return self;
}

TavroProject *tavro_view_get_project(TavroView *self) {
  g_return_val_if_fail(TAVRO_IS_VIEW(self), nullptr);
  return self->project;
}

void tavro_view_set_background_color(TavroView *self, const GdkRGBA *color) {
  g_return_if_fail(TAVRO_IS_VIEW(self));
  g_return_if_fail(color != nullptr);
  self->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(self));
}

TavroPluginRegistry *tavro_view_get_plugin_registry(TavroView *self) {
  g_return_val_if_fail(TAVRO_IS_VIEW(self), nullptr);
  return self->plugin_registry;
}
