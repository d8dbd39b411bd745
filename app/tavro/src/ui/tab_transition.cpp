/*
 * Fades a child widget in and lets it rise a few pixels each time the index changes. setIndex ends
 * any running change and starts a new one, onTick moves the value on each frame, and applyValue
 * turns it into opacity and an offset. The offset is applied only in drawing, so the layout stays
 * still.
 */
#include "tavro/ui/tab_transition.hpp"

#include "tavro_platform/ui/motion.hpp"

#include <gdkmm/frameclock.h>

#include <algorithm>
#include <cmath>

namespace tavro::ui {

namespace {
constexpr double kStartValue = 0.35;
constexpr double kDurationMs = 220.0;
constexpr double kRise = 0.012;  // of the child's height
}  // namespace

double easeOutCubic(double t) { return 1.0 - std::pow(1.0 - t, 3.0); }

TabTransition::TabTransition(Gtk::Widget& child, int index) : child_(child), index_(index) {
  pack_start(child_, Gtk::PACK_EXPAND_WIDGET);
  child_.show();
}

void TabTransition::setIndex(int index) {
  // Setting the same index again neither restarts nor cuts short a running change.
  if (index == index_) return;
  index_ = index;
  stop();
  if (!platform::ui::Motion::on(*this)) return;
  value_ = kStartValue;
  // Zero means not started: the first tick stores its own frame time here, so a late first frame
  // skips nothing.
  startedAt_ = 0;
  applyValue();
  tickId_ = add_tick_callback(sigc::mem_fun(*this, &TabTransition::onTick));
}

bool TabTransition::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  gint64 now = clock->get_frame_time();
  if (startedAt_ == 0) startedAt_ = now;
  // The controller runs the remaining part of its range at its own pace.
  double elapsedMs = (now - startedAt_) / 1000.0;
  // Frame times are in microseconds. From 0.35 the value reaches 1 after 0.65 of 220 ms, or 143
  // ms.
  value_ = std::min(1.0, kStartValue + elapsedMs / kDurationMs);
  applyValue();
  if (value_ >= 1.0) {
    // Returning false removes the callback, so the id is forgotten first and stop() will not
    // remove it again.
    tickId_ = 0;
    return false;
  }
  return true;
}

void TabTransition::applyValue() {
  double curved = easeOutCubic(value_);
  child_.set_opacity(curved);
  // At a height of 800 the first offset is 0.012 * 0.275 * 800, about 2.6, so 3 pixels.
  const int rise = static_cast<int>(std::lround(kRise * (1.0 - curved) * child_.get_allocated_height()));
  if (rise == rise_) return;
  rise_ = rise;
  queue_draw();
}

bool TabTransition::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (rise_ == 0) return Gtk::Box::on_draw(cr);
  cr->save();
  cr->translate(0, rise_);
  const bool done = Gtk::Box::on_draw(cr);
  cr->restore();
  return done;
}

void TabTransition::stop() {
  if (tickId_ != 0) remove_tick_callback(tickId_);
  tickId_ = 0;
  value_ = 1.0;
  applyValue();
}

}  // namespace tavro::ui
