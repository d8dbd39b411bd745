#include "tavro/ui/max_width_bin.hpp"

#include <algorithm>

namespace tavro::ui {

MaxWidthBin::MaxWidthBin(int maxWidth) : maxWidth_(maxWidth) { set_has_window(false); }

void MaxWidthBin::setMaxWidth(int maxWidth) {
  if (maxWidth == maxWidth_) return;
  maxWidth_ = maxWidth;
  queue_resize();
}

void MaxWidthBin::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  int width = maxWidth_ > 0 ? std::min(allocation.get_width(), maxWidth_) : allocation.get_width();
  Gtk::Allocation inner(allocation.get_x() + (allocation.get_width() - width) / 2, allocation.get_y(), width,
                        allocation.get_height());
  child->size_allocate(inner);
}

}  // namespace tavro::ui
