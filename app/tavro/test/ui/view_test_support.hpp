#pragma once

#include <tavro/ui/tavro_colors.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtest/gtest.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Starting GTK, finding keyed widgets in every window, letting a window
// settle at a size, collecting widgets of a type, and saving a widget as a PNG to look at.
namespace tavro::ui::testing {

inline void ensureGtk() {
  static const bool started = [] {
    Gtk::Main::init_gtkmm_internals();
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display for the view tests");
    return true;
  }();
  (void)started;
}

// A fixture's first base, so that GTK starts before its window is made.
struct GtkStarted {
  GtkStarted() { ensureGtk(); }
};

// Searches every top-level window (dialogs included): the first widget of
// the key that is on the screen, else the first of the key. A page made
// ahead, hidden, may hold controls of the same keys as the page that shows.
inline Gtk::Widget* findInAnyWindow(const std::string& key) {
  const std::vector<Gtk::Window*> windows = Gtk::Window::list_toplevels();
  for (Gtk::Window* window : windows) {
    if (auto* found = platform::ui::findKeyedMapped(*window, key)) return found;
  }
  for (Gtk::Window* window : windows) {
    if (auto* found = platform::ui::findKeyed(*window, key)) return found;
  }
  return nullptr;
}

// The widget of that key inside root; a missing one fails the test with its key.
inline Gtk::Widget& keyedIn(Gtk::Widget& root, const std::string& key) {
  Gtk::Widget* widget = platform::ui::findKeyed(root, key);
  if (!widget) throw std::runtime_error("no widget " + key);
  return *widget;
}

// The widget of that key in any window; a missing one fails the test with its key.
inline Gtk::Widget& keyedInAnyWindow(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  if (!widget) throw std::runtime_error("no widget " + key);
  return *widget;
}

// The key in a window that shows; closed dialogs and sheets may linger hidden.
inline Gtk::Widget* shown(const std::string& key) {
  for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
    if (!open->get_mapped()) continue;
    if (Gtk::Widget* found = platform::ui::findKeyed(*open, key); found && found->get_mapped()) return found;
  }
  return nullptr;
}

// Shows the window at width x height and runs the loop until its layout
// has settled (layout changes that wait for the next idle included).
inline void settleAt(Gtk::Window& window, int width, int height) {
  window.set_default_size(width, height);
  window.resize(width, height);
  window.show_all();
  // The X server answers the resize later; wait for its configure event.
  // A window whose content needs more room than asked is given its minimum.
  platform::testing::waitUntil(
      [&] {
        Gtk::Requisition minimum, natural;
        window.get_preferred_size(minimum, natural);
        return window.get_allocated_width() == std::max(width, minimum.width) &&
               window.get_allocated_height() == std::max(height, minimum.height);
      },
      std::chrono::seconds(5));
  for (int round = 0; round < 5; ++round) {
    platform::testing::runUntilIdle();
    // Lay out now rather than at the next frame.
    window.check_resize();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}

// Gives the window the keyboard, as the window system does for the active
// window: only then do its controls hold the focus, and only then does Tab
// move it on from a button. Without a window manager the X server lets the
// keyboard follow the pointer, so a window that the pointer is not over, or
// that another window's coming and going under the pointer leaves, would
// lose it; the focus is set on the window itself instead. Every focus event
// the server sent before is handled first, so none arrives later to undo it.
inline void activate(Gtk::Window& window) {
  gdk_window_focus(window.get_window()->gobj(), GDK_CURRENT_TIME);
  gdk_display_sync(gdk_display_get_default());
  while (gtk_events_pending()) gtk_main_iteration_do(false);
  if (window.is_active()) return;
  // A server that refused the focus: the window is told it has it.
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

// Lays out the widget's window now. A size change is otherwise allocated at
// the window's next frame, which a loaded machine can delay past the point
// where a test reads the allocation, and a press aimed from a stale one
// lands beside the widget.
inline void layOutNow(Gtk::Widget& widget) {
  // The loop may replace the widget; its window stays, held while it runs.
  GtkWidget* top = gtk_widget_get_toplevel(widget.gobj());
  g_object_ref(top);
  for (int round = 0; round < 3; ++round) {
    platform::testing::runUntilIdle();
    if (GTK_IS_CONTAINER(top)) gtk_container_check_resize(GTK_CONTAINER(top));
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
  g_object_unref(top);
}

// Runs the loop until the widget's window has been laid out and painted
// once more, so that whatever the window was to restyle or lay out at its
// next frame is done: a pointer that left a widget, say, restyles it only
// then.
inline bool passAFrame(Gtk::Widget& widget, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget.gobj());
  if (!clock) return false;
  bool painted = false;
  const gulong handler =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* seen) { *seen = true; }), &painted);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
  const bool passed = platform::testing::waitUntil([&] { return painted; }, limit);
  g_signal_handler_disconnect(clock, handler);
  return passed;
}

// Every widget of type W at or below root, depth first.
template <typename W>
void collect(Gtk::Widget& root, std::vector<W*>& found) {
  if (auto* typed = dynamic_cast<W*>(&root)) found.push_back(typed);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collect(*child, found);
  }
}

// Draws the widget into a PNG file; returns the path. The window is laid
// out first: GTK draws nothing of a widget whose change (a new look, a
// line added) waits for its layout.
inline std::filesystem::path savePng(Gtk::Widget& widget, const std::string& name) {
  layOutNow(widget);
  auto folder = std::filesystem::path(TAVRO_TEST_PNG_DIR);
  std::filesystem::create_directories(folder);
  auto path = folder / (name + ".png");
  int width = widget.get_allocated_width();
  int height = widget.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto context = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), context->cobj());
  surface->write_to_png(path.string());
  return path;
}

// The pixel values of a saved picture of `top` where `part` lies, each with
// how many pixels have it (cairo's premultiplied ARGB, alpha on top).
inline std::map<std::uint32_t, int> pixelsIn(const std::filesystem::path& png, Gtk::Widget& top, Gtk::Widget& part) {
  int left = 0, upper = 0;
  if (!part.translate_coordinates(top, 0, 0, left, upper))
    throw std::runtime_error("the part is not inside the picture");
  auto picture = Cairo::ImageSurface::create_from_png(png.string());
  const int right = std::min(left + part.get_allocated_width(), picture->get_width());
  const int lower = std::min(upper + part.get_allocated_height(), picture->get_height());
  const auto pixelAt = [&](int x, int y) {
    return *reinterpret_cast<const std::uint32_t*>(picture->get_data() + y * picture->get_stride() + x * 4);
  };
  std::map<std::uint32_t, int> counts;
  for (int y = std::max(upper, 0); y < lower; ++y) {
    for (int x = std::max(left, 0); x < right; ++x) ++counts[pixelAt(x, y)];
  }
  return counts;
}

// The ink a saved picture of `top` has where `part` lies: how many pixels
// of that area stand clearly apart from the colour most of the area has
// (text, icons, edges). A blank or unpainted area has none.
inline int inkIn(const std::filesystem::path& png, Gtk::Widget& top, Gtk::Widget& part) {
  const std::map<std::uint32_t, int> counts = pixelsIn(png, top, part);
  if (counts.empty()) return 0;
  const std::uint32_t ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                               })->first;
  int ink = 0;
  for (const auto& [pixel, count] : counts) {
    for (int shift = 0; shift < 32; shift += 8) {
      if (std::abs(static_cast<int>((pixel >> shift) & 0xff) - static_cast<int>((ground >> shift) & 0xff)) > 48) {
        ink += count;
        break;
      }
    }
  }
  return ink;
}

// How many opaque pixels of the counts have the colour, each channel within
// the tolerance.
inline int pixelsOf(const std::map<std::uint32_t, int>& counts, Rgb colour, int tolerance = 16) {
  int matching = 0;
  for (const auto& [pixel, count] : counts) {
    const auto near = [&](int shift, std::uint8_t channel) {
      return std::abs(static_cast<int>((pixel >> shift) & 0xff) - static_cast<int>(channel)) <= tolerance;
    };
    if ((pixel >> 24) == 0xff && near(16, colour.red) && near(8, colour.green) && near(0, colour.blue))
      matching += count;
  }
  return matching;
}

// Whether a saved picture of `top` shows the look where `part` lies: text
// in the look's ink and, unless the part stands on a ground of the toolkit's
// own (a menu), most of the area in the look's page or raised colour.
inline ::testing::AssertionResult showsLook(const std::filesystem::path& png, Gtk::Widget& top, Gtk::Widget& part,
                                            const TavroColors& look, bool ownGround = true) {
  const std::map<std::uint32_t, int> counts = pixelsIn(png, top, part);
  const int area = part.get_allocated_width() * part.get_allocated_height();
  const int ink = pixelsOf(counts, look.ink);
  const int ground = pixelsOf(counts, look.page) + pixelsOf(counts, look.raised);
  if (ink < 20) return ::testing::AssertionFailure() << png << ": " << ink << " pixels of ink";
  if (ownGround && ground * 2 < area) {
    return ::testing::AssertionFailure() << png << ": " << ground << " of " << area << " pixels of the page";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavro::ui::testing
