/*
 * Hosts a view in a GTK window that stays hidden until a test shows it, and checks its first-frame
 * signal, background, registry and focus handling. The fixture connects to the signal before the
 * view is realized; the handler records the count and the window's visibility, and ends the main
 * loop if a test is waiting in it. Pixels are read by drawing the widget into a memory surface,
 * which needs the window shown first. The tests need a display that GTK can open.
 */
#include "tavro/runtime/tavro_view.h"

#include <gtest/gtest.h>

namespace {

// A view in a hidden window, as the runner sets it up, and a record of
// what the window looked like whenever "first-frame" was emitted.
class ViewInHiddenWindow : public ::testing::Test {
 protected:
  // Showing the view only marks it visible: its window stays hidden, so nothing is realized yet.
  // The window takes over the view's floating reference, while the fixture keeps its own reference
  // to the project.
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
    // Destroying the window takes the view with it, so the view is not released separately; the
    // project's reference is given up last.
    gtk_widget_destroy(window);
    g_object_unref(project);
  }

  static void on_first_frame(TavroView *, gpointer data) {
    auto *self = static_cast<ViewInHiddenWindow *>(data);
    ++self->first_frames;
    self->window_visible_at_first_frame = gtk_widget_get_visible(self->window);
    // The loop is null unless run_until_first_frame is waiting, so a signal that arrives during
    // run_until_idle is only counted.
    if (self->loop != nullptr) g_main_loop_quit(self->loop);
  }

  // Waits without a time limit, so the view must be realized first and the signal must still be to
  // come: one emitted before the loop exists would not end the wait.
  void run_until_first_frame() {
    loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    loop = nullptr;
  }

  static void run_until_idle() {
    // FALSE keeps an iteration from blocking; the loop ends when nothing was ready to dispatch.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  // The view's pixel at (x, y) as 0xAARRGGBB, drawn as on screen (GTK
  // draws only widgets of shown windows).
  guint32 pixel_at(int x, int y) {
    // The surface has the size of the view, so x and y must lie below its width and height; they
    // are not checked here.
    int width = gtk_widget_get_allocated_width(GTK_WIDGET(view));
    int height = gtk_widget_get_allocated_height(GTK_WIDGET(view));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cr = cairo_create(surface);
    gtk_widget_draw(GTK_WIDGET(view), cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // The stride counts bytes, the index x counts whole pixels. With a stride of 1280 for 320
    // pixels, (160, 100) begins at byte 100 * 1280 + 160 * 4 = 128640.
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
  // Called for the drawing alone; the pixel is not used.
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
  // Fatal checks, because the corner read below, (319, 199), depends on this size.
  ASSERT_EQ(width, 320) << "the view fills its window";
  ASSERT_EQ(height, 200);
  gtk_widget_show(window);
  // A new image surface is transparent, 0x00000000, so opaque black shows that the background
  // really was painted.
  EXPECT_EQ(pixel_at(0, 0), 0xff000000u);
  EXPECT_EQ(pixel_at(width / 2, height / 2), 0xff000000u);
  EXPECT_EQ(pixel_at(width - 1, height - 1), 0xff000000u);

  GdkRGBA red;
  ASSERT_TRUE(gdk_rgba_parse(&red, "#ff0000"));
  tavro_view_set_background_color(view, &red);
  // pixel_at draws by itself, so the new colour must show without a turn of the main loop.
  EXPECT_EQ(pixel_at(width / 2, height / 2), 0xffff0000u);
}

TEST_F(ViewInHiddenWindow, KeepsItsProjectAndARegistryOfItsOwn) {
  EXPECT_EQ(tavro_view_get_project(view), project);
  TavroPluginRegistry *registry = tavro_view_get_plugin_registry(view);
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(tavro_plugin_registry_get_url_opener(registry), nullptr);
}

}  // namespace

namespace {

// The view holds the application: asked for the focus, it passes it on to
// the content's first control, and Tab never stops on the view itself.
TEST_F(ViewInHiddenWindow, PassesTheFocusOnToItsContent) {
  GtkWidget *column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget *first = gtk_button_new_with_label("first");
  GtkWidget *second = gtk_button_new_with_label("second");
  gtk_box_pack_start(GTK_BOX(column), first, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), second, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(view), column);
  gtk_widget_show_all(window);
  run_until_idle();
  // The window has the keyboard, as the active window does.
  GdkEvent *focus_in = gdk_event_new(GDK_FOCUS_CHANGE);
  // gdk_event_free drops a reference to the event's window, so the event is given one of its own.
  focus_in->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  focus_in->focus_change.send_event = TRUE;
  focus_in->focus_change.in = TRUE;
  gtk_widget_event(window, focus_in);
  gdk_event_free(focus_in);

  EXPECT_FALSE(gtk_widget_get_can_focus(GTK_WIDGET(view)));
  // Cleared first, so that the focus found on the button can only come from the grab that follows.
  gtk_window_set_focus(GTK_WINDOW(window), nullptr);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), first);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), first) << "a control that has the focus keeps it";
  // This is the move a Tab key makes, starting from the control that has the focus.
  gtk_widget_child_focus(window, GTK_DIR_TAB_FORWARD);
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), second);
  gtk_widget_child_focus(window, GTK_DIR_TAB_FORWARD);
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), first) << "round again, past the view";
}

}  // namespace
