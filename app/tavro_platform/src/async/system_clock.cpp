/*
 * Supplies the real clocks and one-shot timers served by GLib's default main context. A timer is
 * pending while its source id is nonzero; firing and cancel() both clear the id. Destroying a
 * timer cancels it.
 */
#include "tavro_platform/async/clock.hpp"

#include <glib.h>

#include <utility>

namespace tavro::platform {
namespace {

class GlibTimer final : public Timer {
 public:
  GlibTimer(Duration delay, std::function<void()> callback) : callback_(std::move(callback)) {
    // Rounded up, so 1.2 ms waits 2 rather than 1; a negative delay becomes 0, not a huge unsigned
    // count.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    sourceId_ = g_timeout_add(static_cast<guint>(ms < 0 ? 0 : ms), &GlibTimer::fire, this);
  }
  ~GlibTimer() override { cancel(); }

  void cancel() override {
    if (sourceId_ != 0) g_source_remove(sourceId_);
    sourceId_ = 0;
  }
  bool isActive() const override { return sourceId_ != 0; }

 private:
  static gboolean fire(gpointer data) {
    auto* self = static_cast<GlibTimer*>(data);
    // Cleared first, so a callback that destroys or cancels this timer does not remove the source,
    // which the return value ends.
    self->sourceId_ = 0;
    // The callback may drop this timer; copy it out first.
    auto callback = self->callback_;
    callback();
    return G_SOURCE_REMOVE;
  }

  std::function<void()> callback_;
  guint sourceId_ = 0;
};

}  // namespace

TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

std::chrono::system_clock::time_point SystemClock::wallNow() const { return std::chrono::system_clock::now(); }

std::unique_ptr<Timer> SystemClock::startTimer(Duration delay, std::function<void()> callback) {
  return std::make_unique<GlibTimer>(delay, std::move(callback));
}

Clock& systemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace tavro::platform
