#include "tavro_platform/ui/frame_wait.hpp"

#include <utility>

namespace tavro::platform::ui {

void endFrameWait(GdkFrameClock*& clock, gulong& painted) {
  if (!clock) return;
  if (g_signal_handler_is_connected(clock, painted)) g_signal_handler_disconnect(clock, painted);
  painted = 0;
  g_object_unref(std::exchange(clock, nullptr));
}

}  // namespace tavro::platform::ui
