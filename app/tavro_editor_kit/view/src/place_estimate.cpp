/*
 * Walks the buffer from its first line, measuring each in one reused Pango layout and adding up
 * heights until the offset is passed. The work grows with the number of lines above the offset.
 */
#include "place_estimate.hpp"

#include <pangomm/layout.h>

#include <algorithm>

namespace tavro::editor_kit::view {
namespace {

// What a line's tags change of its layout: later tags win, as in the view.
struct LineLook {
  Pango::FontDescription font;
  int above = 0;
  int below = 0;
  int insideWrap = 0;
  int left = 0;
  int right = 0;
};

LineLook lookOf(Gtk::TextView& text, const Gtk::TextIter& lineStart) {
  LineLook look{text.get_pango_context()->get_font_description(), text.get_pixels_above_lines(),
                text.get_pixels_below_lines(), text.get_pixels_inside_wrap(), text.get_left_margin(),
                text.get_right_margin()};
  // Only tags at the line's start count. GTK lists them by rising priority, so the last one set
  // wins.
  for (const auto& tag : lineStart.get_tags()) {
    look.font.merge(tag->property_font_desc().get_value(), true);
    if (tag->property_pixels_above_lines_set()) look.above = tag->property_pixels_above_lines();
    if (tag->property_pixels_below_lines_set()) look.below = tag->property_pixels_below_lines();
    if (tag->property_pixels_inside_wrap_set()) look.insideWrap = tag->property_pixels_inside_wrap();
    if (tag->property_left_margin_set()) look.left = tag->property_left_margin();
    if (tag->property_right_margin_set()) look.right = tag->property_right_margin();
  }
  return look;
}

}  // namespace

std::optional<Place> placeAtOffset(Gtk::TextView& text, int width, int offset) {
  const auto buffer = text.get_buffer();
  auto layout = Pango::Layout::create(text.get_pango_context());
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  int top = text.get_top_margin();
  for (Gtk::TextIter line = buffer->begin();;) {
    const LineLook look = lookOf(text, line);
    Gtk::TextIter end = line;
    // From an empty line's end this call would go on to the next line's end and measure both.
    if (!end.ends_line()) end.forward_to_line_end();
    layout->set_font_description(look.font);
    layout->set_spacing(look.insideWrap * PANGO_SCALE);
    // Pango takes a negative width as no wrapping, hence the least of one pixel.
    layout->set_width(std::max(1, width - look.left - look.right) * PANGO_SCALE);
    layout->set_text(buffer->get_text(line, end, false));
    int layoutWidth = 0, layoutHeight = 0;
    layout->get_pixel_size(layoutWidth, layoutHeight);
    const int height = look.above + layoutHeight + look.below;
    if (top + height > offset) return Place{line, std::max(0, offset - top)};
    top += height;
    if (!line.forward_line()) return std::nullopt;
  }
}

}  // namespace tavro::editor_kit::view
