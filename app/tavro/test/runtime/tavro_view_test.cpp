#include "tavro/runtime/tavro_view.h"

#include <gtest/gtest.h>

namespace {

// A view in a hidden window, as the runner sets it up, and a record of
// what the window looked like whenever "first-frame" was emitted.
class ViewInHiddenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gtk_init(nullptr, nullptr);
    project = tavro_project_new_for_folder("/opt/tavro");
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
    view = tavro_view_new(project);
    gtk_widget_show(GTK_WIDGET(view));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(view, "first-frame", G_CALLBACK(on_first_frame), this);
  }

  void TearDown() override {
    gtk_widget_destroy(window);
    g_object_unref(project);
  }

  static void on_first_frame(TavroView *, gpointer data) {
    auto *self = static_cast<ViewInHiddenWindow *>(data);
    ++self->first_frames;
    self->window_visible_at_first_frame = gtk_widget_get_visible(self->window);
    if (self->loop != nullptr) g_main_loop_quit(self->loop);
  }

  void run_until_first_frame() {
    loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    loop = nullptr;
  }

  static void run_until_idle() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  // The view's pixel at (x, y) as 0xAARRGGBB, drawn as on screen (GTK
  // draws only widgets of shown windows).
  guint32 pixel_at(int x, int y) {
    int width = gtk_widget_get_allocated_width(GTK_WIDGET(view));
    int height = gtk_widget_get_allocated_height(GTK_WIDGET(view));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cr = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(view), cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char *row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    guint32 pixel = reinterpret_cast<const guint32 *>(row)[x];
    cairo_surface_destroy(surface);
    return pixel;
  }

  TavroProject *project = nullptr;
  GtkWidget *window = nullptr;
  TavroView *view = nullptr;
  GMainLoop *loop = nullptr;
  int first_frames = 0;
  gboolean window_visible_at_first_frame = FALSE;
};

TEST_F(ViewInHiddenWindow, DrawsItsFirstFrameWhileTheWindowIsHiddenAndSaysSoOnce) {
  gtk_widget_realize(GTK_WIDGET(view));
  run_until_first_frame();
  EXPECT_EQ(first_frames, 1);
  EXPECT_FALSE(window_visible_at_first_frame);

  gtk_widget_show(window);
  pixel_at(0, 0);  // drawn on screen this time
  run_until_idle();
  EXPECT_EQ(first_frames, 1) << "later frames are not first frames";
}

TEST_F(ViewInHiddenWindow, StaysQuietUntilRealised) {
  run_until_idle();
  EXPECT_EQ(first_frames, 0);
}

TEST_F(ViewInHiddenWindow, PaintsItsBackgroundColourBehindTheContent) {
  GdkRGBA black;
  ASSERT_TRUE(gdk_rgba_parse(&black, "#000000"));
  tavro_view_set_background_color(view, &black);
  gtk_widget_realize(GTK_WIDGET(view));
  run_until_first_frame();
  int width = gtk_widget_get_allocated_width(GTK_WIDGET(view));
  int height = gtk_widget_get_allocated_height(GTK_WIDGET(view));
  ASSERT_EQ(width, 320) << "the view fills its window";
  ASSERT_EQ(height, 200);
  gtk_widget_show(window);
  EXPECT_EQ(pixel_at(0, 0), 0xff000000u);
  EXPECT_EQ(pixel_at(width / 2, height / 2), 0xff000000u);
  EXPECT_EQ(pixel_at(width - 1, height - 1), 0xff000000u);

  GdkRGBA red;
  ASSERT_TRUE(gdk_rgba_parse(&red, "#ff0000"));
  tavro_view_set_background_color(view, &red);
  EXPECT_EQ(pixel_at(width / 2, height / 2), 0xffff0000u);
}

TEST_F(ViewInHiddenWindow, KeepsItsProjectAndARegistryOfItsOwn) {
  EXPECT_EQ(tavro_view_get_project(view), project);
  TavroPluginRegistry *registry = tavro_view_get_plugin_registry(view);
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry), nullptr);
}

}  // namespace
