#pragma once

namespace tavro::testing {

// From here on, a critical that GLib or a library on it logs (a failed
// check of a call's arguments), or a warning of GObject's (an object used
// once it was freed, a handler disconnected twice), fails the test it
// happens in, with its message, and is printed as before. Outside a test it
// fails the program. The test goes on: what follows may say more.
void failTestsOnGlibFaults();

}  // namespace tavro::testing
