// Turns a fatal error inside ggml on a guarded thread into an ordinary
// failure instead of the end of the process.
#pragma once

namespace tavro::zezuz {

// Installs the abort hook as ggml's abort callback, and the engine's
// diagnostics as ggml's log, once per process.
void install_abort_hook();

// Runs call(context) with the calling thread's abort guard set. False when
// ggml hit a fatal error inside it; abort_message() then says which.
//
// The guard returns by a jump that skips the frames in between without
// destroying anything, so call must be a plain function holding only
// trivially destructible objects that calls straight into ggml. Everything
// ggml could refuse is checked before, so this is the last resort only.
bool run_guarded(void (*call)(void*), void* context);

// The message of the calling thread's last caught abort.
const char* abort_message();

}  // namespace tavro::zezuz
