#include "tavro/ui/write/ai_marks_layer.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/adjustment.h>
#include <pangomm/fontdescription.h>
#include <algorithm>

namespace tavro::ui::write {

namespace {

// The sparkle stands in the margin just before the text, at least this far
// from the view's edge.
constexpr double kFromLayoutLeft = 4;
constexpr double kBeforeText = 20;
constexpr double kBelowLineTop = 3;
// An outlined four-pointed star.
constexpr const char* kSparkle = "\u2727";

}  // namespace

AiMarksLayer::AiMarksLayer(editor_kit::view::DocumentView& view)
    : Glib::ObjectBase(AccessibleDrawingArea::kTypeName), view_(view) {
  platform::ui::setKey(*this, "write.aiMarks");
  get_style_context()->add_class("ai-mark");
  set_can_focus(false);
  // A drawing area has an input window of its own, which would take every
  // click meant for the text beneath it (an overlay's pass-through leaves
  // the child's own window alone): without one, the layer draws on its
  // parent's window and the pointer goes through to the text.
  set_has_window(false);
  Gtk::TextView& text = view_.textView();
  connections_.push_back(view_.get_vadjustment()->signal_value_changed().connect([this] { place(); }));
  connections_.push_back(text.get_buffer()->signal_changed().connect([this] { place(); }));
  connections_.push_back(text.signal_size_allocate().connect([this](Gtk::Allocation&) { place(); }));
}

AiMarksLayer::~AiMarksLayer() {
  for (auto& connection : connections_) connection.disconnect();
}

void AiMarksLayer::setMarks(std::vector<MarkedNode> marks) {
  marks_ = std::move(marks);
  place();
}

void AiMarksLayer::place() {
  Gtk::TextView& text = view_.textView();
  std::vector<Placed> placed;
  const int lines = text.get_buffer()->get_line_count();
  for (const auto& [nodeId, line] : marks_) {
    // Lines still being loaded, or beyond the text, have no place yet.
    if (line >= static_cast<std::size_t>(lines)) continue;
    Gdk::Rectangle location;
    text.get_iter_location(text.get_buffer()->get_iter_at_line(static_cast<int>(line)), location);
    int x = 0;
    int y = 0;
    text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, location.get_x(), location.get_y(), x, y);
    int layerX = 0;
    int layerY = 0;
    if (!text.translate_coordinates(*this, x, y, layerX, layerY)) continue;
    if (layerY + location.get_height() < 0 || layerY > get_allocated_height()) continue;
    placed.push_back({nodeId, std::max(kFromLayoutLeft, layerX - kBeforeText), layerY + kBelowLineTop});
  }
  const auto sameMark = [](const Placed& a, const Placed& b) { return a.nodeId == b.nodeId; };
  const auto samePlace = [](const Placed& a, const Placed& b) {
    return a.nodeId == b.nodeId && a.x == b.x && a.y == b.y;
  };
  const bool sameMarks = std::ranges::equal(placed, placed_, sameMark);
  const bool samePlaces = sameMarks && std::ranges::equal(placed, placed_, samePlace);
  placed_ = std::move(placed);
  if (!sameMarks) {
    std::vector<DrawnItem> items;
    for (const Placed& mark : placed_) items.push_back({"write.aiMark." + mark.nodeId, "AI-written"});
    setDrawnItems(items);
  }
  // The layer lies over the whole text: drawing it again redraws every line
  // in sight, so it is drawn again only when a sparkle moved, came or went.
  if (!samePlaces) queue_draw();
}

bool AiMarksLayer::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (placed_.empty()) return true;
  const Gdk::RGBA colour = get_style_context()->get_color(get_state_flags());
  auto sparkle = create_pango_layout(kSparkle);
  Pango::FontDescription font;
  font.set_size(13 * PANGO_SCALE);
  sparkle->set_font_description(font);
  cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
  for (const Placed& mark : placed_) {
    cr->move_to(mark.x, mark.y);
    sparkle->show_in_cairo_context(cr);
  }
  return true;
}

}  // namespace tavro::ui::write
