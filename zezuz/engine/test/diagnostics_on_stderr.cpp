// The tests of these programs read the engine's diagnostic lines from
// standard error, where a developer's run with TZ_DIAGNOSTICS set shows them.
#include <cstdlib>

namespace {
const bool shown = [] { return setenv("TZ_DIAGNOSTICS", "1", 1) == 0; }();
}  // namespace
