/*
 * Draws a widget into an image of its allocated size and can write that image to a PNG file. A
 * widget not drawable or without size throws logic_error before anything is drawn, a failed write
 * runtime_error.
 */
#include "tavro_platform/ui/snapshot.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/widget.h>

#include <stdexcept>

namespace tavro::platform::ui {

Cairo::RefPtr<Cairo::ImageSurface> snapshot(Gtk::Widget& widget) {
  if (!widget.get_is_drawable()) {
    throw std::logic_error("Only a widget shown in a mapped window can be pictured.");
  }
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  if (width <= 0 || height <= 0) {
    throw std::logic_error("The widget has no size to picture yet.");
  }
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto context = Cairo::Context::create(surface);
  // Draws with the widget's top left corner at the image's origin, wherever it sits in its window.
  gtk_widget_draw(widget.gobj(), context->cobj());
  // Finishes pending drawing, so a caller may read the pixels directly.
  surface->flush();
  return surface;
}

void saveSnapshotPng(Gtk::Widget& widget, const std::string& path) {
  auto surface = snapshot(widget);
  // The C call, for a status to report instead of cairomm's own exception.
  cairo_status_t status = cairo_surface_write_to_png(surface->cobj(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("The picture could not be written to " + path + ": " + cairo_status_to_string(status) +
                             ".");
  }
}

}  // namespace tavro::platform::ui
