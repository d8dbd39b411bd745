/*
 * Keeps one flag per thread, set when a guarded call is stopped and left set until cleared.
 */
#include "zac/guard.h"

namespace tavro::zezuz {
namespace {

thread_local bool t_aborted = false;

}  // namespace

void zac_clear_abort() { t_aborted = false; }

bool zac_aborted() { return t_aborted; }

bool zac_guarded(void (*call)(void*), void* context) {
  if (run_guarded(call, context)) return true;
  t_aborted = true;
  return false;
}

}  // namespace tavro::zezuz
