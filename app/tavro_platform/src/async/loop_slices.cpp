#include "tavro_platform/async/loop_slices.hpp"

#include "tavro_platform/async/completer.hpp"

#include <glib.h>

namespace tavro::platform {

Task<void> LoopSlices::next() {
  // Below the priority of input and of drawing a frame, which then go first.
  auto* resumed = new Completer<void>();
  Task<void> later = resumed->task();
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        static_cast<Completer<void>*>(data)->complete();
        return G_SOURCE_REMOVE;
      },
      resumed, [](gpointer data) { delete static_cast<Completer<void>*>(data); });
  co_await later;
  started_ = std::chrono::steady_clock::now();
}

}  // namespace tavro::platform
