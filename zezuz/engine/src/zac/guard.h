// The decoder's calls into ggml run under the abort guard; a caught abort is
// remembered for the calling thread so that the engine can tell it from an
// ordinary failure.
#pragma once

#include "abort_guard.h"

namespace tavro::zezuz {

// Clears the calling thread's record before a load or a decode call.
void zac_clear_abort();
// Whether ggml stopped inside a guarded call since the last clear.
bool zac_aborted();
// run_guarded that records a caught abort.
bool zac_guarded(void (*call)(void*), void* context);

}  // namespace tavro::zezuz
