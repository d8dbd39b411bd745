/*
 * Lets a fatal error inside ggml end one call instead of the process. run_guarded leaves a jump
 * target in a thread-local pointer. The abort callback, which install_abort_hook must have
 * registered first, saves ggml's message and jumps back to that target.
 */
#include "abort_guard.h"

#include "diagnostics.h"

#include <ggml.h>

#include <csetjmp>
#include <cstring>
#include <mutex>

namespace tavro::zezuz {
namespace {

constexpr size_t kMessageSize = 1024;
thread_local sigjmp_buf* t_guard = nullptr;
thread_local char t_message[kMessageSize] = "";

void on_ggml_abort(const char* message) {
  sigjmp_buf* guard = t_guard;
  if (!guard) return;  // unguarded thread: ggml ends the process
  std::strncpy(t_message, message ? message : "ggml abort", kMessageSize - 1);
  t_message[kMessageSize - 1] = '\0';
  t_guard = nullptr;
  siglongjmp(*guard, 1);
}

// ggml's own log lines join the engine's diagnostics instead of standard error.
void on_ggml_log(ggml_log_level, const char* text, void*) {
  if (text && *text && std::strcmp(text, "\n") != 0) diagnose("%s", text);
}

}  // namespace

void install_abort_hook() {
  static std::once_flag once;
  std::call_once(once, [] {
    ggml_set_abort_callback(on_ggml_abort);
    ggml_log_set(on_ggml_log, nullptr);
  });
}

bool run_guarded(void (*call)(void*), void* context) {
  sigjmp_buf target;
  sigjmp_buf* const outer = t_guard;
  if (sigsetjmp(target, 1) != 0) {
    // The jump's second return from sigsetjmp lands here; outer was set before it and never
    // changes, so it still holds its value, and a guard around this one works again.
    t_guard = outer;
    return false;
  }
  t_guard = &target;
  call(context);
  t_guard = outer;
  return true;
}

const char* abort_message() { return t_message; }

}  // namespace tavro::zezuz
