#include "tavro_platform/testing/loop.hpp"

#include <glib.h>

namespace tavro::platform::testing {

void runUntilIdle() {
  while (g_main_context_iteration(g_main_context_default(), FALSE)) {
  }
}

}  // namespace tavro::platform::testing
