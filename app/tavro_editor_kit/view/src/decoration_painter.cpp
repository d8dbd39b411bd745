/*
 * Draws underlines, overlines and coloured washes for the lines inside the current clip area. Both
 * entry points ask drawnLines for those lines and use forEachRow to split a range of characters
 * into display lines. Decorations are worked out from the buffer's tags on each drawing. Washes
 * are measured once into the caller's WashRows and drawn from there until the text's width changes
 * or the caller resets them. Places are found in buffer coordinates and turned into window
 * coordinates just before they are drawn.
 */
#include "decoration_painter.hpp"

#include <algorithm>

namespace tavro::editor_kit::view {
namespace {

Gdk::Rectangle locationOf(const Gtk::TextView& view, const Gtk::TextIter& iter) {
  Gdk::Rectangle location;
  view.get_iter_location(iter, location);
  return location;
}

// The stroke is centred on y, half its thickness on either side, so callers offset y to keep it
// inside the row.
void strokeLine(const Cairo::RefPtr<Cairo::Context>& cr, const Decoration& line, double x0, double x1, double y) {
  cr->set_source_rgba(line.color.red, line.color.green, line.color.blue, line.color.alpha);
  cr->set_line_width(line.thickness);
  if (line.style == LineStyle::dotted) {
    // Dashes grow with the line: a thickness of 2 gives 2 drawn and 3 left open.
    cr->set_dash(std::vector<double>{line.thickness, line.thickness * 1.5}, 0);
  } else {
    // The context keeps its dash between strokes, so a solid line after a dotted one must clear
    // it.
    cr->unset_dash();
  }
  cr->move_to(x0, y);
  cr->line_to(x1, y);
  cr->stroke();
}

// Calls paintRow with the first character's cell and the right edge of the
// range on each display line that the range covers. A line is measured at
// its two ends only: measuring every character costs a search of the line's
// layout each.
template <typename PaintRow>
void forEachRow(Gtk::TextView& view, Gtk::TextIter from, const Gtk::TextIter& to, PaintRow paintRow) {
  while (from < to) {
    Gtk::TextIter rowEnd = from;
    // A range ending mid-row cuts the row there: with to at character 8 and the row's end at 20,
    // the right edge is that of character 7.
    if (!view.forward_display_line_end(rowEnd) || rowEnd > to) rowEnd = to;
    Gtk::TextIter last = rowEnd;
    last.backward_char();
    const Gdk::Rectangle lastCell = locationOf(view, last < from ? from : last);
    paintRow(locationOf(view, from), lastCell.get_x() + lastCell.get_width());
    Gtk::TextIter next = from;
    // Without this check a move that makes no headway would loop forever inside a drawing.
    if (!view.forward_display_line(next) || next <= from) break;
    from = next;
  }
}

// One stroke per display line that the range covers.
void paintRange(Gtk::TextView& view, const TextStyle& style, const Gtk::TextIter& from, const Gtk::TextIter& to,
                const Cairo::RefPtr<Cairo::Context>& cr) {
  forEachRow(view, from, to, [&](const Gdk::Rectangle& first, int right) {
    int x0 = 0, y = 0, x1 = 0, unused = 0;
    view.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, first.get_x(), first.get_y(), x0, y);
    view.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, right, first.get_y(), x1, unused);
    const double height = first.get_height();
    // For a row at y 100, 20 high, a thickness of 2 puts the underline at 118 and the overline at
    // 102, each one pixel inside the row.
    if (style.underline) strokeLine(cr, *style.underline, x0, x1, y + height - style.underline->thickness / 2 - 1);
    if (style.overline) strokeLine(cr, *style.overline, x0, x1, y + style.overline->thickness / 2 + 1);
  });
}

// The start of the first and the end of the last line in the area being
// drawn, found from the lines' heights alone: laying lines out only to find
// them would push the caret's line out of the view's layout cache.
std::pair<Gtk::TextIter, Gtk::TextIter> drawnLines(Gtk::TextView& view, const Cairo::RefPtr<Cairo::Context>& cr) {
  double left = 0, top = 0, right = 0, bottom = 0;
  cr->get_clip_extents(left, top, right, bottom);
  int unused = 0, topY = 0, bottomY = 0;
  view.window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, 0, static_cast<int>(top), unused, topY);
  view.window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, 0, static_cast<int>(bottom), unused, bottomY);
  Gtk::TextIter it, end;
  int lineTop = 0;
  view.get_line_at_y(it, topY, lineTop);
  view.get_line_at_y(end, bottomY, lineTop);
  // An iterator already at its line's end would be moved on to the end of the next line.
  if (!end.ends_line()) end.forward_to_line_end();
  return {it, end};
}

}  // namespace

void paintDecorations(Gtk::TextView& view, const BufferMirror& mirror, const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!mirror.hasDecorations()) return;
  auto [it, end] = drawnLines(view, cr);
  while (it < end) {
    Gtk::TextIter next = it;
    // A null tag stops at a toggle of any tag, so the same tags hold from it to next.
    next.forward_to_tag_toggle(Glib::RefPtr<Gtk::TextTag>());
    if (next > end) next = end;
    for (const auto& tag : it.get_tags()) {
      const TextStyle* style = mirror.styleOfTag(tag);
      if (style != nullptr && (style->underline || style->overline)) paintRange(view, *style, it, next, cr);
    }
    if (next == it) break;
    it = next;
  }
}

void paintWashes(Gtk::TextView& view, const BufferMirror& mirror, const Document& document,
                 const std::vector<Wash>& washes, WashRows& measured, const Cairo::RefPtr<Cairo::Context>& cr) {
  if (washes.empty()) return;
  const int width = view.get_allocated_width() - view.get_left_margin() - view.get_right_margin();
  // Another width can wrap the text elsewhere, so every kept row is dropped; byNode does not
  // depend on width and stays.
  if (measured.width != width) {
    measured.rows.assign(washes.size(), std::nullopt);
    measured.width = width;
  }
  const auto [first, last] = drawnLines(view, cr);
  const std::size_t end =
      std::min({static_cast<std::size_t>(last.get_line()) + 1, mirror.shownNodes(), document.size()});
  for (auto line = static_cast<std::size_t>(first.get_line()); line < end; ++line) {
    const Node& node = document.nodeAt(line);
    const auto found = measured.byNode.find(node.id);
    if (found == measured.byNode.end()) continue;
    int lineTop = 0, lineHeight = 0;
    view.get_line_yrange(view.get_buffer()->get_iter_at_line(static_cast<int>(line)), lineTop, lineHeight);
    for (const std::size_t i : found->second) {
      const Wash& wash = washes[i];
      // An empty list counts as measured, so a wash with nothing to draw is not measured again.
      if (!measured.rows[i]) {
        std::vector<Gdk::Rectangle> rows;
        const int length = static_cast<int>(node.text.text().size());
        // With 10 units of text, a wash over 4 to 15 becomes 4 to 10, and one over 12 to 15
        // becomes empty.
        const int start = std::clamp(wash.start, 0, length);
        const int stop = std::clamp(wash.end, 0, length);
        if (start < stop) {
          forEachRow(view, mirror.iterAt(document, {wash.nodeId, start}), mirror.iterAt(document, {wash.nodeId, stop}),
                     [&](const Gdk::Rectangle& rowStart, int right) {
                       // Kept relative to the paragraph's top, a row at 520 in a paragraph at 500
                       // is stored as 20 and still fits once text above pushes the paragraph to
                       // 800.
                       rows.emplace_back(rowStart.get_x(), rowStart.get_y() - lineTop, right - rowStart.get_x(),
                                         rowStart.get_height());
                     });
        }
        measured.rows[i] = std::move(rows);
      }
      cr->set_source_rgba(wash.color.red, wash.color.green, wash.color.blue, wash.color.alpha);
      for (const Gdk::Rectangle& row : *measured.rows[i]) {
        int x = 0, y = 0;
        view.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, row.get_x(), lineTop + row.get_y(), x, y);
        cr->rectangle(x, y, row.get_width(), row.get_height());
      }
      // One fill for all of a wash's rows, so rows that overlap do not darken a translucent
      // colour; it also clears the path for the next wash.
      cr->fill();
    }
  }
}

}  // namespace tavro::editor_kit::view
