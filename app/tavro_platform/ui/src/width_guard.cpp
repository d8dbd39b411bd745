#include "tavro_platform/ui/width_guard.hpp"

#include <cairomm/context.h>

#include <algorithm>

namespace tavro::platform::ui {

namespace {

// The child's widths, none for a child that does not show.
void childWidths(const Gtk::Widget* child, int& minimum, int& natural) {
  minimum = 0;
  natural = 0;
  if (child && child->get_visible()) child->get_preferred_width(minimum, natural);
}

}  // namespace

WidthGuard::WidthGuard() { set_has_window(false); }

Gtk::SizeRequestMode WidthGuard::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void WidthGuard::get_preferred_width_vfunc(int& minimum, int& natural) const {
  childWidths(get_child(), minimum, natural);
  minimum = std::min(minimum, kGuardedWidth);
  natural = std::min(natural, kGuardedWidth);
}

void WidthGuard::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  const Gtk::Widget* child = get_child();
  if (child && child->get_visible()) child->get_preferred_height_for_width(width, minimum, natural);
}

void WidthGuard::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widest = 0;
  get_preferred_width_vfunc(widest, natural);
  get_preferred_height_for_width_vfunc(widest, minimum, natural);
}

void WidthGuard::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WidthGuard::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  // However wide the child asks to be, it is laid out at the guard's
  // width: X cannot make a surface of tens of thousands of pixels.
  child->size_allocate(allocation);
  // What lies past the guard's edge is neither drawn nor counted as drawn.
  set_clip(allocation);
}

bool WidthGuard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->save();
  cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
  cr->clip();
  const bool handled = Gtk::Bin::on_draw(cr);
  cr->restore();
  return handled;
}

}  // namespace tavro::platform::ui
