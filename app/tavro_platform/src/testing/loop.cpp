#include "tavro_platform/testing/loop.hpp"

#include <glib.h>

namespace tavro::platform::testing {

void runUntilIdle() {
  while (g_main_context_iteration(g_main_context_default(), FALSE)) {
  }
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  bool expired = false;
  const guint guard = g_timeout_add(
      static_cast<guint>(limit.count()),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  // Other threads change the condition without waking the loop: look often.
  const guint poll = g_timeout_add(
      2, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // Asked once a turn and its last answer kept: a condition that runs the
  // loop itself (a layout, say) could answer otherwise when asked again.
  bool met = condition();
  while (!met && !expired) {
    g_main_context_iteration(g_main_context_default(), TRUE);
    met = condition();
  }
  g_source_remove(poll);
  if (!expired) g_source_remove(guard);
  return met;
}

}  // namespace tavro::platform::testing
