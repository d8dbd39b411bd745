#ifndef TAVRO_RUNTIME_TAVRO_VIEW_H
#define TAVRO_RUNTIME_TAVRO_VIEW_H

#include <gtk/gtk.h>

#include "tavro/runtime/tavro_plugin_registry.h"
#include "tavro/runtime/tavro_project.h"

G_BEGIN_DECLS

/* The widget the application draws into. When its project holds the
 * application, realising the view starts it, and the first frame is the
 * one with the application's content in it; otherwise the first frame is
 * the empty root. That frame is drawn off screen if the window is still
 * hidden, and then the view emits "first-frame" (no arguments) exactly once. */
#define TAVRO_TYPE_VIEW (tavro_view_get_type())
G_DECLARE_FINAL_TYPE(TavroView, tavro_view, TAVRO, VIEW, GtkBin)

/* A view of project; the view keeps its own reference. */
TavroView *tavro_view_new(TavroProject *project);

TavroProject *tavro_view_get_project(TavroView *self);

/* The colour behind the application's content; transparent until set. */
void tavro_view_set_background_color(TavroView *self, const GdkRGBA *color);

/* The registry the platform plugins register with; owned by the view. */
TavroPluginRegistry *tavro_view_get_plugin_registry(TavroView *self);

G_END_DECLS

#endif
