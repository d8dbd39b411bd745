#include "tavro/ui/contents/contents_list.hpp"

#include <gtkmm/listboxrow.h>

#include <algorithm>

namespace tavro::ui::contents {

bool ContentsList::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  const Glib::RefPtr<Gtk::StyleContext> style = get_style_context();
  style->render_background(cr, 0, 0, width, height);
  style->render_frame(cr, 0, 0, width, height);
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  cr->get_clip_extents(left, top, right, bottom);
  // The list finds the first row by a search over its rows' places; the
  // rows it leaves out (none drawn) take no height there.
  Gtk::ListBoxRow* row = get_row_at_y(static_cast<int>(std::max(0.0, top)));
  if (!row) return false;
  for (int index = row->get_index(); (row = get_row_at_index(index)); ++index) {
    if (!row->get_child_visible() || !row->get_visible()) continue;
    if (row->get_allocation().get_y() >= bottom) break;
    propagate_draw(*row, cr);
  }
  return false;
}

}  // namespace tavro::ui::contents
