/*
 * Draws a level from 0 to 1 as a rounded bar over a faint track of the same shape. A new level is
 * stored and a redraw queued; the drawing then reads the stored level and alarm, which turns the
 * bar red.
 */
#include "tavro/ui/shared/level_meter.hpp"

#include "tavro/ui/tavro_theme.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::ui {

LevelMeter::LevelMeter() {
  set_size_request(-1, 10);
  set_valign(Gtk::ALIGN_CENTER);
  set_hexpand(true);
  signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& context) { return draw(context); });
}

void LevelMeter::setLevel(double value, bool alarm) {
  // NaN counts as silence: clamp would let it through, and as it equals nothing, the check below
  // would never skip a redraw.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  if (clamped == value_ && alarm == alarm_) return;
  value_ = clamped;
  alarm_ = alarm;
  queue_draw();
}

bool LevelMeter::draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const TavroColors palette = colors(*this);
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const auto roundedBar = [&](double barWidth) {
    // At most half the shorter side, so the corners never overlap: a bar 6 wide and 10 high gets a
    // radius of 3.
    const double radius = std::min(4.0, std::min(barWidth, height) / 2);
    context->begin_new_sub_path();
    context->arc(barWidth - radius, radius, radius, -M_PI / 2, 0);
    context->arc(barWidth - radius, height - radius, radius, 0, M_PI / 2);
    context->arc(radius, height - radius, radius, M_PI / 2, M_PI);
    context->arc(radius, radius, radius, M_PI, 3 * M_PI / 2);
    context->close_path();
  };
  const auto use = [&](const Rgb& colour, double alpha) {
    context->set_source_rgba(colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, alpha);
  };
  use(palette.blue, 0.12);
  roundedBar(width);
  context->fill();
  // At zero only the track shows. On a meter 200 wide, 0.01 would come to 2 and is drawn 8 wide.
  if (value_ > 0) {
    use(alarm_ ? palette.red : palette.blue, 1.0);
    // Even the faintest sound shows a dot, not nothing.
    roundedBar(std::max(width * value_, std::min(width, 8.0)));
    context->fill();
  }
  return true;
}

}  // namespace tavro::ui
